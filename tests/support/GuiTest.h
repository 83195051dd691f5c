#pragma once

#include <QtTest>

class QWidget;

// GUI tests run offscreen, right to left, with a fixed locale and font.
namespace GuiTest
{
void setUp(QApplication &app);

// Types text into the focused widget one key event per character
// (QTest::keyClicks cannot send Persian characters).
void typeText(QWidget *widget, const QString &text);
} // namespace GuiTest

#define PALLORA_GUI_TEST_MAIN(TestObject)                                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        GuiTest::setUp(app);                                                                                           \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
