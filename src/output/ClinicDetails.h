#pragma once

#include <QImage>
#include <QString>

// What the printed reports say about the clinic: the settings row of Theme
// (name, address, contact lines, logo flag) and the logo picture file.
struct ClinicDetails {
    QString name;
    QString address;
    QString contacts; // non-empty T1 … T6, each followed by CR LF
    bool showLogo = false; // the logo flag of the settings row
    QImage logo; // the logo file's picture (null when missing or unreadable)

    // The logo as the reports print it: null unless the flag is on.
    QImage printedLogo() const { return showLogo ? logo : QImage(); }

    // Reads the settings row of the current data folder and the logo file.
    // A missing row or file leaves its parts empty; error tells why the
    // settings could not be read (empty when they were).
    static ClinicDetails load(QString *error = nullptr);

    // Whether a stored logo flag means "show the logo": "True", "1" or "-1"
    // (any case, blanks around allowed); anything else means no.
    static bool isTicked(const QString &stored);

    // The picture in a file, its format told by the content, not the name.
    static QImage readLogo(const QString &path);
    static QString logoPath(); // PalloraLogo.jpg in the data folder
};
