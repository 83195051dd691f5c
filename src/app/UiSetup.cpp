#include "app/UiSetup.h"

#include "app/PopupEscape.h"
#include "app/ScreenFit.h"
#include "store/Fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>

namespace UiSetup
{

namespace
{
// A mnemonic's underline breaks the joining of Persian letters ("بـله" for
// "&بله", as Qt's own Persian words have it): no underline is drawn, and
// Alt with the letter still presses the button.
class NoMnemonicUnderline : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        if (hint == SH_UnderlineShortcut)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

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
    QApplication::setStyle(new NoMnemonicUnderline(QApplication::style()->name()));
    ScreenFit::install(app);
    PopupEscape::install(app);
}

} // namespace UiSetup
