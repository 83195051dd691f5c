#include "support/GuiTest.h"

#include "app/UiSetup.h"

#include <QApplication>
#include <QWidget>

namespace GuiTest
{

void setUp(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("PalloraTest"));
    UiSetup::apply(app);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, c, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, c, Qt::NoModifier);
    }
}

} // namespace GuiTest
