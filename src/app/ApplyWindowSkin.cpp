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

void ApplySkinTheme(QWidget *window, const SkinTheme &t, const QString &themeName)
{
    if (!window)
        return;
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
    pal.setColor(QPalette::Highlight, t.highlight);
    pal.setColor(QPalette::HighlightedText, t.highlightText);
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    // Frames named as panels and the skinned labels take the panel and title
    // colours; everything else follows the palette.
    const QString sheet
        = QStringLiteral(
            "QLabel, QCheckBox, QRadioButton, QGroupBox { color: %13; }"
            "QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
            " border-radius: 4px; padding: 2px 6px; }"
            "QPushButton:hover { background-color: %4; color: %5; }"
            "QPushButton:disabled { color: %6; }"
            "QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QListWidget, QTableView {"
            " background-color: %7; color: %8; }"
            "QGroupBox[skinPanel=\"true\"], QFrame[skinPanel=\"true\"] { background-color: %9; color: %10; }"
            "QLabel[skinLabel=\"true\"] { background-color: %11; color: %12; }")
              .arg(t.button.name(), t.buttonText.name(), t.button.darker(140).name(), t.highlight.name(),
                  t.highlightText.name(), t.buttonText.name() + QStringLiteral("80"), t.base.name(), t.baseText.name(),
                  t.panel.name())
              .arg(t.panelText.name(), t.title.name(), t.titleText.name(), t.windowText.name());
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->objectName().startsWith(QLatin1String("SkinLabel")))
            label->setProperty("skinLabel", true);
    window->setStyleSheet(sheet);
    window->setProperty("skinName", themeName);
}
