// Cost of showing an item and of storing a click in the test session, and of
// choosing a subject on the answer sheet, with few and with many subjects in
// the database: the costs must not grow with the number of subjects.
// Run: QT_QPA_PLATFORM=offscreen build/bench/capture/bench_capture
#include "capture/ChoiceButton.h"
#include "capture/FrmTest.h"
#include "capture/Frmp.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QLineEdit>
#include <QPushButton>

class BenchCapture : public QObject
{
    Q_OBJECT
private slots:
    void showItem_data() { subjects(); }
    void showItem();
    void storeClick_data() { subjects(); }
    void storeClick();
    void chooseOnSheet_data() { subjects(); }
    void chooseOnSheet();

private:
    // Shared by all three benchmarks, so each one is measured on a small and a large database.
    static void subjects()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("10 subjects") << 10;
        QTest::newRow("20000 subjects") << 20000;
    }
};

// The setup fills count subjects, queues count / 2 for the input prompt and clicks Command1 and
// Command3 before timing. Only the Text6 rewrite is timed, cycling items 1..ItemCount.
void BenchCapture::showItem()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    PromptRecorder prompts;
    prompts.inputs.enqueue(QString::number(count / 2));
    auto *w = new FrmTest;
    QVERIFY(w->StartTestSession());
    w->findChild<QPushButton *>("Command1")->click();
    w->findChild<QPushButton *>("Command3")->click();
    auto *number = w->findChild<QLineEdit *>("Text6");
    int item = 1;
    QBENCHMARK
    {
        item = item % Schema::ItemCount + 1;
        number->setText(QString::number(item));
    }
    delete w;
}

// Item 150 is fixed and each round clicks Opt1 or Opt2 in turn, so consecutive clicks choose
// different options; the empty message list shows no click raised a message.
void BenchCapture::storeClick()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    PromptRecorder prompts;
    prompts.inputs.enqueue(QString::number(count / 2));
    auto *w = new FrmTest;
    QVERIFY(w->StartTestSession());
    w->findChild<QPushButton *>("Command1")->click();
    w->findChild<QPushButton *>("Command3")->click();
    w->findChild<QLineEdit *>("Text6")->setText(QStringLiteral("150"));
    const QList<ChoiceButton *> opts = { w->findChild<ChoiceButton *>("Opt1"), w->findChild<ChoiceButton *>("Opt2") };
    int i = 0;
    QBENCHMARK
    {
        opts[++i % 2]->click();
    }
    QVERIFY(prompts.messages.isEmpty());
    delete w;
}

// Text4 cycles through the codes: with count 10, i = 1 gives 2, i = 9 gives 10, i = 10 gives 1. No
// notice may be recorded across all the choices.
void BenchCapture::chooseOnSheet()
{
    QFETCH(int, count);
    TestDataFolder folder;
    QVERIFY(folder.addSubjects(count));
    PromptRecorder prompts;
    Frmp sheet;
    auto *code = sheet.findChild<QLineEdit *>("Text4");
    int i = 0;
    QBENCHMARK
    {
        code->setText(QString::number(++i % count + 1));
        sheet.ChooseSheetSubject();
    }
    QVERIFY(prompts.notices.isEmpty());
}

PALLORA_GUI_TEST_MAIN(BenchCapture)
#include "bench_capture.moc"
