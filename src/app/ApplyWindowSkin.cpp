#include "app/ApplyWindowSkin.h"

#include "store/DataFolder.h"
#include "store/SkinTheme.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

void ApplyWindowSkin(QWidget *window)
{
    ApplyWindowSkin(window, DataFolder::current());
}

void ApplyWindowSkin(QWidget *window, const QString &dataFolder)
{
    const QString name = SkinTheme::currentName(dataFolder);
    ApplySkinTheme(window, SkinTheme::load(dataFolder, name), name);
}

void ApplySkinTheme(QWidget *window, const SkinTheme &theme, const QString &themeName)
{
    if (!window)
        return;
    // Every text is drawn in a colour that reads on its background: where a
    // theme file's own pair falls short, black or white takes its place (the
    // file stays as it is).
    SkinTheme t = theme;
    t.windowText = SkinTheme::readableText(t.windowText, t.window);
    t.panelText = SkinTheme::readableText(t.panelText, t.panel);
    t.buttonText = SkinTheme::readableText(t.buttonText, t.button);
    t.baseText = SkinTheme::readableText(t.baseText, t.base);
    t.titleText = SkinTheme::readableText(t.titleText, t.title);
    t.highlightText = SkinTheme::readableText(t.highlightText, t.highlight);

    // Every other row of a list a shade towards its text, as long as the
    // text still reads on it.
    QColor alternate = t.base;
    for (const double towardsText : { 0.08, 0.04 }) {
        const QColor c = QColor::fromRgbF(t.base.redF() + (t.baseText.redF() - t.base.redF()) * towardsText,
            t.base.greenF() + (t.baseText.greenF() - t.base.greenF()) * towardsText,
            t.base.blueF() + (t.baseText.blueF() - t.base.blueF()) * towardsText);
        if (SkinTheme::contrast(t.baseText, c) >= SkinTheme::ReadableContrast) {
            alternate = c;
            break;
        }
    }

    // A style sheet already set keeps its palette against setPalette():
    // a window skinned again (the main window, on a new theme) drops it first.
    window->setStyleSheet(QString());
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, t.window);
    pal.setColor(QPalette::WindowText, t.windowText);
    pal.setColor(QPalette::Button, t.button);
    pal.setColor(QPalette::ButtonText, t.buttonText);
    pal.setColor(QPalette::Base, t.base);
    pal.setColor(QPalette::Text, t.baseText);
    pal.setColor(QPalette::AlternateBase, alternate);
    pal.setColor(QPalette::Highlight, t.highlight);
    pal.setColor(QPalette::HighlightedText, t.highlightText);
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    // Frames named as panels and the skinned labels take the panel and title
    // colours, and the captions inside a panel the panel's text colour; a
    // frame that fills itself in the window's colour (over other controls)
    // takes that one; everything else follows the palette.
    const QString sheet
        = QStringLiteral(
            "QLabel, QCheckBox, QRadioButton, QGroupBox { color: %13; }"
            "QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
            " border-radius: 4px; padding: 2px 6px; }"
            "QPushButton:hover { background-color: %4; color: %5; }"
            "QPushButton:disabled { color: %6; }"
            "QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QListWidget, QTableView {"
            " background-color: %7; color: %8; alternate-background-color: %14; }"
            "QFrame[skinWindowFill=\"true\"] { background-color: %15; }"
            "QGroupBox[skinPanel=\"true\"], QFrame[skinPanel=\"true\"] { background-color: %9; color: %10; }"
            "*[skinPanel=\"true\"] QLabel, *[skinPanel=\"true\"] QCheckBox, *[skinPanel=\"true\"] QRadioButton,"
            " *[skinPanel=\"true\"] QGroupBox { color: %10; }"
            "QLabel[skinLabel=\"true\"], *[skinPanel=\"true\"] QLabel[skinLabel=\"true\"] {"
            " background-color: %11; color: %12; }")
              .arg(t.button.name(), t.buttonText.name(), t.button.darker(140).name(), t.highlight.name(),
                  t.highlightText.name(), t.buttonText.name() + QStringLiteral("80"), t.base.name(), t.baseText.name(),
                  t.panel.name())
              .arg(t.panelText.name(), t.title.name(), t.titleText.name(), t.windowText.name(), alternate.name(),
                  t.window.name());
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("SkinLabel")))
            label->setProperty("skinLabel", true);
    window->setStyleSheet(sheet);
    window->setProperty("skinName", themeName);
}
