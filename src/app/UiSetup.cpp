#include "app/UiSetup.h"

#include "app/PopupEscape.h"
#include "app/ScreenFit.h"
#include "store/Fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace UiSetup
{

void apply(QApplication &app)
{
    Fonts::install();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // Qt's own words (the buttons of questions, the file dialog, the print
    // preview) in Persian, from Qt's translations when they are installed.
    auto *qtWords = new QTranslator(&app);
    if (qtWords->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtWords);
    else
        delete qtWords;
    app.setFont(Fonts::nazanin(11, false));
    ScreenFit::install(app);
    PopupEscape::install(app);
}

} // namespace UiSetup
