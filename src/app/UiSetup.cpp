#include "app/UiSetup.h"

#include "app/ScreenFit.h"
#include "store/Fonts.h"

#include <QApplication>
#include <QLocale>

namespace UiSetup
{

void apply(QApplication &app)
{
    Fonts::install();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    app.setFont(Fonts::nazanin(11, false));
    ScreenFit::install(app);
}

} // namespace UiSetup
