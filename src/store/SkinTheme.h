#pragma once

#include <QColor>
#include <QString>

// A colour theme ("skin").  Stored as a small key=value text file
// skin/<n>.skn; the current theme number is the first field of skin/skin.txt.
struct SkinTheme {
    QString name;
    QColor window, windowText; // window background and its text
    QColor panel, panelText; // menu panel and frames
    QColor button, buttonText;
    QColor base, baseText; // edit fields and lists
    QColor title, titleText; // skinned labels (title lines)
    QColor highlight, highlightText;

    static constexpr int Count = 48;
    static constexpr int DefaultNumber = 1;

    // The built-in theme n (1..48); any other n gives theme 1.
    static SkinTheme builtIn(int n);

    QString toText() const;
    // Parses a file's text; false when a colour is missing or invalid.
    static bool parse(const QString &text, SkinTheme *out);

    // The theme number of skin/skin.txt in a data folder: its first field,
    // blanks and quotes removed.  Empty when the file is missing or empty.
    static QString currentName(const QString &dataFolder);
    // The theme a window should use: skin/<name>.skn when it exists and
    // parses, else the default theme.
    static SkinTheme load(const QString &dataFolder, const QString &name);

    // Replaces skin/skin.txt ("n\r\n") as a whole (see DurableFile).
    static bool writeCurrent(const QString &dataFolder, int number, QString *error = nullptr);

    // WCAG contrast ratio of two colours (1..21).
    static double contrast(const QColor &a, const QColor &b);
    // The contrast every text needs against its background.
    static constexpr double ReadableContrast = 4.5;
    // text when it reaches ReadableContrast on background, else black or
    // white, whichever reads better there.
    static QColor readableText(const QColor &text, const QColor &background);
};
