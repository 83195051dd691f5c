/*
 * Drives FrmTest, the answering window, against a temporary data folder that holds subject "12",
 * and checks both what the window shows and what is committed to the main file. Before each test,
 * init builds a fresh folder and a PromptRecorder; the recorder answers input prompts from its
 * queue and records titles, notices and messages. startSession queues a code and calls
 * StartTestSession, and startAnswering then clicks through to item 1. stored reads a column back
 * over its own connection, so only written values are seen. Each data-driven test takes its rows
 * from its _data method through QFETCH.
 */
#include "capture/ChoiceButton.h"
#include "capture/FrmTest.h"
#include "store/Schema.h"
#include "store/Twips.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

namespace
{
// Expected notice when the code is cancelled, empty or only blanks.
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
// Expected notice for a code with no IDE row, and for a code with an IDE row but no answer row.
const QString NoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
// Expected notice when a key that is not a digit is typed into Text6.
const QString DigitsOnly = QStringLiteral("شما بايد عدد وارد كنيد");
} // namespace

class TestFrmTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusedCodes_data();
    void refusedCodes();
    void acceptedCodes_data();
    void acceptedCodes();
    void codeTypedInTheRealBoxes();
    void practiceAnswersGoToPracticeColumns();
    void clickIsCommittedBeforeHandlerReturns_data();
    void clickIsCommittedBeforeHandlerReturns();
    void resumedSessionShowsStoredAnswers();
    void everyPressAnswers();
    void itemTextIsNeverMarkup();
    void typingDrivesTheItemShown();
    void pastLastItemAndBackBeforeFirst();
    void thirdChoiceHeight_data();
    void thirdChoiceHeight();
    void digitFilter_data();
    void digitFilter();
    void failedWriteIsReportedAndNotShown_data();
    void failedWriteIsReportedAndNotShown();
    void missingSecondAnswerRowIsCreated();
    void exitKeepsSexAndShowsMainWindow();
    void subjectPanelShowsWholeValues();

private:
    // Queues the code before the window exists, because StartTestSession asks for it at once.
    FrmTest *startSession(const QString &code = QStringLiteral("12"));
    // Goes on from the start screen to item 1.
    FrmTest *startAnswering(const QString &code = QStringLiteral("12"));
    // Reads one cell for a subject, by default subject 12.
    QString stored(const QString &table, const QString &column, const QString &code = QStringLiteral("12")) const;
    // Stops the whole run with qFatal when the child is missing, so callers never dereference
    // null.
    template <class T> static T *child(QWidget *w, const QString &name)
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no child %s", qPrintable(name));
        return c;
    }

    // Owned here, rebuilt by init and deleted by cleanup for every test.
    TestDataFolder *m_folder = nullptr;
    PromptRecorder *m_prompts = nullptr;
    // A QPointer becomes null when the window deletes itself or dies with a stack-local parent, so
    // cleanup's delete then does nothing.
    QPointer<FrmTest> m_window;
};

void TestFrmTest::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    // Every test starts with subject 12 registered.
    QVERIFY(m_folder->addSubject(QStringLiteral("12")));
    m_prompts = new PromptRecorder;
}

void TestFrmTest::cleanup()
{
    // Deleted first: the window is the only one of the three that may already be gone, and the
    // QPointer covers that case.
    delete m_window;
    delete m_prompts;
    delete m_folder;
}

FrmTest *TestFrmTest::startSession(const QString &code)
{
    m_prompts->inputs.enqueue(code);
    m_window = new FrmTest;
    // Only warns, so the caller still gets the window and fails on its own checks.
    if (!m_window->StartTestSession())
        qWarning("session not started");
    return m_window;
}

FrmTest *TestFrmTest::startAnswering(const QString &code)
{
    FrmTest *w = startSession(code);
    // Command1 leaves the start screen for the practice frame.
    child<QPushButton>(w, QStringLiteral("Command1"))->click();
    // Command3 leaves practice for item 1.
    child<QPushButton>(w, QStringLiteral("Command3"))->click();
    return w;
}

// With the defaults, stored("Answer", "5") reads column "5" of Answer for Code '12'.
QString TestFrmTest::stored(const QString &table, const QString &column, const QString &code) const
{
    // A connection of its own: only what is committed to the file is seen.
    return m_folder->scalar(
        Schema::MainFile, QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Code = '%3'").arg(column, table, code));
}

void TestFrmTest::refusedCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("notice");
    // The null QString is the cancelled box; the next row is an empty entry that was confirmed.
    QTest::newRow("cancelled") << QString() << NeedCode;
    QTest::newRow("empty") << "" << NeedCode;
    QTest::newRow("blanks") << "   " << NeedCode;
    QTest::newRow("unknown") << "99" << NoSubject;
    // Code 13 gets only the IDE row inserted below, so it is known but has no answer row.
    QTest::newRow("registered without answer row") << "13" << NoSubject;
}

void TestFrmTest::refusedCodes()
{
    QFETCH(QString, code);
    QFETCH(QString, notice);
    // Runs for every row, but only the last row depends on it.
    QVERIFY(m_folder->exec(Schema::MainFile, "INSERT INTO IDE (Code, FName) VALUES ('13', 'x')"));
    QWidget mainWindow;
    mainWindow.show();
    m_prompts->inputs.enqueue(code);
    m_window = new FrmTest(&mainWindow);
    // Counts handovers, so a refusal is shown never to reach the main window.
    QSignalSpy handover(m_window.data(), &FrmTest::handover);
    QVERIFY(!m_window->StartTestSession());
    // One prompt with this title and one notice: a refusal does not ask again.
    QCOMPARE(m_prompts->inputTitles, QStringList { "Enter Code " });
    QCOMPARE(m_prompts->notices, QStringList { notice });
    QCOMPARE(handover.count(), 0);
    QVERIFY(!m_window->isVisible());
    QVERIFY(mainWindow.isVisible());
}

void TestFrmTest::acceptedCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("as stored") << "12";
    // Persian digits must resolve to the stored Latin code "12".
    QTest::newRow("persian digits") << "۱۲";
    // Surrounding blanks are trimmed before the lookup.
    QTest::newRow("blanks around") << " 12 ";
}

void TestFrmTest::acceptedCodes()
{
    QFETCH(QString, typed);
    QWidget mainWindow;
    mainWindow.show();
    m_prompts->inputs.enqueue(typed);
    m_window = new FrmTest(&mainWindow);
    // Does what the main window does on handover, so its visibility can be checked.
    connect(m_window.data(), &FrmTest::handover, &mainWindow, &QWidget::hide);
    QVERIFY(m_window->StartTestSession());
    QCOMPARE(m_window->code(), QStringLiteral("12"));
    QVERIFY(m_prompts->notices.isEmpty());
    QVERIFY(!mainWindow.isVisible());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("صفحه اجراي تست"));
    // The start screen.
    QVERIFY(child<QLabel>(m_window, "SkinLabel3")->isVisible());
    QVERIFY(child<QPushButton>(m_window, "Command1")->isVisible());
    QVERIFY(!child<QPushButton>(m_window, "CmdNext")->isVisible());
    QVERIFY(!child<QPushButton>(m_window, "CmdBack")->isVisible());
    QVERIFY(!child<QWidget>(m_window, "Frame1")->isVisible());
    // Text6 is the item counter; it reads 0 on the start screen.
    QCOMPARE(child<QLineEdit>(m_window, "Text6")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(m_window, "SubjectText11")->text(), QStringLiteral("12"));
}

// A person with the real input box and notice: an unknown code typed in
// Persian digits and Enter, Enter on the notice, then the right code.
void TestFrmTest::codeTypedInTheRealBoxes()
{
    // Without the recorder, StartTestSession opens a real QInputDialog and QMessageBox, which the
    // lambdas below answer with keystrokes.
    delete m_prompts;
    m_prompts = nullptr;
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    m_window = new FrmTest(&mainWindow);
    auto typeCode = [](const QString &code, QString *told) {
        // Armed before StartTestSession is called, because the box is modal and the call does not
        // return until the box closes.
        GuiTest::whenShown<QInputDialog>([code, told](QInputDialog *box) {
            auto *field = box->findChild<QLineEdit *>();
            GuiTest::typeText(field, code);
            if (told)
                GuiTest::whenShown<QMessageBox>([told](QMessageBox *notice) {
                    *told = notice->text();
                    QTest::keyClick(notice, Qt::Key_Return);
                });
            QTest::keyClick(field, Qt::Key_Return);
        });
    };
    QString told;
    typeCode(QStringLiteral("۹۹"), &told);
    QVERIFY(!m_window->StartTestSession());
    QCOMPARE(told, NoSubject);
    QVERIFY(!m_window->isVisible());
    QVERIFY(mainWindow.isVisible());

    // No notice handler, because the right code raises no notice.
    typeCode(QStringLiteral("۱۲"), nullptr);
    QVERIFY(m_window->StartTestSession());
    QCOMPARE(m_window->code(), QStringLiteral("12"));
    QVERIFY(m_window->isVisible());
    QCOMPARE(child<QLineEdit>(m_window, "SubjectText11")->text(), QStringLiteral("12"));
}

void TestFrmTest::practiceAnswersGoToPracticeColumns()
{
    // A stored practice value of '0' would mark OptA(2) if the screen were filled from earlier
    // answers; the check below shows it is not.
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET A = '0' WHERE Code = '12'"));
    FrmTest *w = startSession();
    child<QPushButton>(w, "Command1")->click();
    QVERIFY(child<QWidget>(w, "Frame2")->isVisible());
    QVERIFY(child<QWidget>(w, "Frame1")->isVisible());
    QCOMPARE(child<QLineEdit>(w, "Text6")->text(), QStringLiteral("1"));
    // Never marked from earlier answers.
    QVERIFY(!child<ChoiceButton>(w, "OptA(2)")->isChecked());

    // Practice value is 2 minus the choice index: OptA(0) stores "2", OptB(1) stores "1", OptC(2)
    // stores "0".
    QTest::mouseClick(child<ChoiceButton>(w, "OptA(0)"), Qt::LeftButton);
    QTest::mouseClick(child<ChoiceButton>(w, "OptB(1)"), Qt::LeftButton);
    QTest::mouseClick(child<ChoiceButton>(w, "OptC(2)"), Qt::LeftButton);
    QCOMPARE(stored("Answer", "A"), QStringLiteral("2"));
    QCOMPARE(stored("Answer", "B"), QStringLiteral("1"));
    QCOMPARE(stored("Answer", "C"), QStringLiteral("0"));
    QVERIFY(child<ChoiceButton>(w, "OptC(2)")->isChecked());
    // Column "1" stays empty, so practice never writes item 1.
    QVERIFY(stored("Answer", "1").isEmpty());

    // Back below item 1 shows the instructions again; practice answers still
    // go to A, B, C and never to an item column.
    child<QPushButton>(w, "Command3")->click();
    QVERIFY(!child<QWidget>(w, "Frame2")->isVisible());
    // Back from item 1 returns to the practice frame with the item options hidden and the counter
    // still at 1.
    child<QPushButton>(w, "CmdBack")->click();
    QVERIFY(child<QWidget>(w, "Frame2")->isVisible());
    QVERIFY(!child<ChoiceButton>(w, "Opt1")->isVisible());
    QCOMPARE(child<QLineEdit>(w, "Text6")->text(), QStringLiteral("1"));
    // OptA(1) stores 2 - 1 = "1" into A.
    QTest::mouseClick(child<ChoiceButton>(w, "OptA(1)"), Qt::LeftButton);
    QCOMPARE(stored("Answer", "A"), QStringLiteral("1"));
    QVERIFY(stored("Answer", "1").isEmpty());
}

void TestFrmTest::clickIsCommittedBeforeHandlerReturns_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    // Items 1 to 100 live in Answer and 101 to 187 in Answer2, and the stored value is 3 minus the
    // choice index, so choice 0 stores "3" and choice 2 stores "1".
    QTest::newRow("item 1, a") << "1" << 0 << "Answer"
                               << "1"
                               << "3";
    QTest::newRow("item 100, c") << "100" << 2 << "Answer"
                                 << "100"
                                 << "1";
    QTest::newRow("item 101, b") << "101" << 1 << "Answer2"
                                 << "101"
                                 << "2";
    QTest::newRow("item 187, a") << "187" << 0 << "Answer2"
                                 << "187"
                                 << "3";
    // "05" must resolve to column 5.
    QTest::newRow("leading zero 05") << "05" << 1 << "Answer"
                                     << "5"
                                     << "2";
}

void TestFrmTest::clickIsCommittedBeforeHandlerReturns()
{
    QFETCH(QString, item);
    QFETCH(int, choice);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    FrmTest *w = startAnswering();
    child<QLineEdit>(w, "Text6")->setText(item);
    // Setting the text alone moves the item shown; "05" gives 5.
    QCOMPARE(w->shownItem(), column.toInt());
    auto *button = child<ChoiceButton>(w, QStringLiteral("Opt%1").arg(choice + 1));
    // Read back from inside the click, before control returns to the event
    // loop: the answer must already be in the file.
    QString seenDuringClick;
    // Runs synchronously inside the click's signal emission, so an answer written only later from
    // the event loop would read as empty here.
    connect(button, &ChoiceButton::clicked, this, [&] { seenDuringClick = stored(table, column); });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(seenDuringClick, value);
    QVERIFY(button->isChecked());
    // The other half must get nothing: no row of it may have a non-empty value in its first column
    // (1 or 101).
    const QString other = table == QLatin1String("Answer") ? QStringLiteral("Answer2") : QStringLiteral("Answer");
    QCOMPARE(m_folder->scalar(Schema::MainFile,
                 QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE Code='12' AND "
                                "\"%2\" IS NOT NULL AND \"%2\" <> ''")
                     .arg(other, other == "Answer" ? "1" : "101")),
        QStringLiteral("0"));
}

void TestFrmTest::resumedSessionShowsStoredAnswers()
{
    // Item 1 holds '1' (Opt3, index 2), item 3 holds '7' (no choice), item 95 holds '3' (Opt1,
    // index 0), and item 150 in Answer2 holds '2' (Opt2, index 1).
    QVERIFY(
        m_folder->exec(Schema::MainFile, "UPDATE Answer SET \"1\" = '1', \"3\" = '7', \"95\" = '3' WHERE Code = '12'"));
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer2 SET \"150\" = '2' WHERE Code = '12'"));
    FrmTest *w = startAnswering();
    auto *number = child<QLineEdit>(w, "Text6");
    const QList<ChoiceButton *> opts
        = { child<ChoiceButton>(w, "Opt1"), child<ChoiceButton>(w, "Opt2"), child<ChoiceButton>(w, "Opt3") };
    struct Case {
        const char *item;
        int marked;
    };
    // Item 3 holds a value that is no answer: nothing is marked (not the
    // mark left from item 1).
    for (const Case &c : { Case { "1", 2 }, Case { "2", -1 }, Case { "1", 2 }, Case { "3", -1 }, Case { "95", 0 },
             Case { "150", 1 }, Case { "151", -1 } }) {
        // A marked value of -1 means no option is checked; item 1 is visited twice to show its
        // mark comes back.
        number->setText(QString::fromLatin1(c.item));
        QCOMPARE(ChoiceButton::marked(opts), c.marked);
    }
}

// An examinee at a quick pace: a click, Enter, and a click on the same
// place a moment later, which the system takes for a double-click.  Every
// press answers the item shown; none is lost.
void TestFrmTest::everyPressAnswers()
{
    FrmTest *w = startAnswering();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    QWindow *window = w->windowHandle();
    // Clicks as the system delivers them, 150 ms apart (the double-click
    // interval is longer).
    int time = QTest::lastMouseTimestamp + 10000;
    // Sends press and release straight to the window 40 ms apart at the button's centre, then
    // advances 150 ms, so consecutive clicks on one button fall inside the double-click interval.
    auto click = [&](const char *name) {
        const QPoint at = child<ChoiceButton>(w, QLatin1String(name))->geometry().center();
        const QPointF global = window->mapToGlobal(QPointF(at));
        qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, time);
        qt_handleMouseEvent(
            window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, time + 40);
        QApplication::processEvents();
        time += 150;
    };
    // Each item gets Opt1, which stores "3", and Return moves on to the next item.
    for (int item = 1; item <= 8; ++item) {
        QCOMPARE(w->shownItem(), item);
        click("Opt1");
        QVERIFY2(
            stored(Schema::Answer, QString::number(item)) == QLatin1String("3"), qPrintable(QString::number(item)));
        QTest::keyClick(w, Qt::Key_Return);
    }
    // Changing one's mind quickly: the second of two quick presses counts.
    click("Opt2");
    click("Opt3");
    QCOMPARE(stored(Schema::Answer, "9"), QStringLiteral("1"));
    // A third, quick press on Opt3 keeps "1" and the mark.
    click("Opt3");
    QCOMPARE(stored(Schema::Answer, "9"), QStringLiteral("1"));
    QVERIFY(child<ChoiceButton>(w, QStringLiteral("Opt3"))->isChecked());
    // Moves QTest's clock past the synthetic times, so later QTest clicks are not paired with
    // these into double-clicks.
    QTest::lastMouseTimestamp = time + 1000;
    // No warning was raised by any write.
    QVERIFY(m_prompts->messages.isEmpty());
}

// An item text is shown as the text it is: a heading and a local picture
// written into it appear as characters, not as a heading and a picture.
void TestFrmTest::itemTextIsNeverMarkup()
{
    // Builds text holding a heading and a picture from the data folder, then stores it as item 1.
    const QString markup = GuiTest::markupText(m_folder->path());
    QVERIFY(m_folder->exec(Schema::MainFile, QStringLiteral("UPDATE Qu SET QUS = '%1' WHERE ID = 1").arg(markup)));
    FrmTest *w = startAnswering();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *text = child<QLabel>(w, QStringLiteral("SkinLbl5"));
    // The label holds the raw text, character for character.
    QCOMPARE(text->text(), markup);
    QVERIFY(!GuiTest::showsMarkupPicture(w));
}

void TestFrmTest::typingDrivesTheItemShown()
{
    FrmTest *w = startAnswering();
    auto *number = child<QLineEdit>(w, "Text6");
    // Starts from 7; selectAll makes the first keystroke replace it.
    number->setText(QStringLiteral("7"));
    QList<int> shown;
    connect(number, &QLineEdit::textChanged, this, [&] { shown << w->shownItem(); });
    number->setFocus();
    number->selectAll();
    GuiTest::typeText(number, QStringLiteral("150"));
    // Each keystroke changes the item at once: "1" shows 1, "15" shows 15, "150" shows 150.
    QCOMPARE(shown, (QList<int> { 1, 15, 150 }));
    QVERIFY(child<QLabel>(w, "SkinLbl5")->text().contains(QStringLiteral("150")));

    // Enter presses next; Esc saves and closes.
    QTest::keyClick(number, Qt::Key_Return);
    // Return advances the counter from 150 to 151.
    QCOMPARE(number->text(), QStringLiteral("151"));
    QCOMPARE(w->shownItem(), 151);
    QSignalSpy finished(w, &FrmTest::finished);
    // Esc emits finished exactly once.
    QTest::keyClick(number, Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    // The window deletes itself later, so QTRY waits until the QPointer clears.
    QTRY_VERIFY(m_window.isNull()); // deletes itself once closed
}

void TestFrmTest::pastLastItemAndBackBeforeFirst()
{
    FrmTest *w = startAnswering();
    auto *number = child<QLineEdit>(w, "Text6");
    number->setText(QStringLiteral("187"));
    // Next on the last item, 187, gives one end notice and stays on 187.
    child<QPushButton>(w, "CmdNext")->click();
    QCOMPARE(m_prompts->notices, QStringList { QStringLiteral("پايان") });
    QCOMPARE(number->text(), QStringLiteral("187"));
    QCOMPARE(w->shownItem(), 187);
    QVERIFY(child<ChoiceButton>(w, "Opt1")->isVisible());

    number->setText(QStringLiteral("1"));
    // Back on item 1 returns to the practice frame and hides all three options.
    child<QPushButton>(w, "CmdBack")->click();
    QCOMPARE(number->text(), QStringLiteral("1"));
    QVERIFY(child<QWidget>(w, "Frame2")->isVisible());
    for (const char *name : { "Opt1", "Opt2", "Opt3" })
        QVERIFY(!child<ChoiceButton>(w, name)->isVisible());
    // Command3 brings item 1 back with its options.
    child<QPushButton>(w, "Command3")->click();
    QVERIFY(child<ChoiceButton>(w, "Opt3")->isVisible());
    QCOMPARE(w->shownItem(), 1);
}

void TestFrmTest::thirdChoiceHeight_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("twips");
    // Only item 95 gets a taller third choice; heights are given in twips and converted with
    // Twips::toPx.
    QTest::newRow("94") << "94" << 435;
    QTest::newRow("95") << "95" << 990;
    QTest::newRow("96") << "96" << 435;
}

void TestFrmTest::thirdChoiceHeight()
{
    QFETCH(QString, item);
    QFETCH(int, twips);
    FrmTest *w = startAnswering();
    child<QLineEdit>(w, "Text6")->setText(item);
    QCOMPARE(child<ChoiceButton>(w, "Opt3")->height(), Twips::toPx(twips));
}

void TestFrmTest::digitFilter_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << "5" << true;
    QTest::newRow("persian digit") << "۵" << true;
    QTest::newRow("letter") << "a" << false;
    QTest::newRow("persian letter") << "ب" << false;
    QTest::newRow("minus") << "-" << false;
    QTest::newRow("blank") << " " << false;
}

void TestFrmTest::digitFilter()
{
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    FrmTest *w = startAnswering();
    auto *number = child<QLineEdit>(w, "Text6");
    // The counter holds "1" with the cursor at its end, so an accepted digit makes "15".
    number->setText(QStringLiteral("1"));
    number->setFocus();
    number->end(false);
    GuiTest::typeText(number, key);
    if (accepted) {
        QVERIFY(m_prompts->notices.isEmpty());
        QCOMPARE(w->shownItem(), 15);
    } else {
        // A refused key raises one DigitsOnly notice and leaves the text and the item at 1.
        QCOMPARE(m_prompts->notices, QStringList { DigitsOnly });
        QCOMPARE(number->text(), QStringLiteral("1"));
        QCOMPARE(w->shownItem(), 1);
    }
}

void TestFrmTest::failedWriteIsReportedAndNotShown_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("table");
    QTest::newRow("first half") << "3"
                                << "Answer";
    QTest::newRow("second half") << "120"
                                 << "Answer2";
}

void TestFrmTest::failedWriteIsReportedAndNotShown()
{
    QFETCH(QString, item);
    QFETCH(QString, table);
    // Stores '1' beforehand, which is Opt3's value (3 - 2), so the stored mark can be told apart
    // from the clicked one.
    QVERIFY(m_folder->exec(
        Schema::MainFile, QStringLiteral("UPDATE \"%1\" SET \"%2\" = '1' WHERE Code = '12'").arg(table, item)));
    FrmTest *w = startAnswering();
    // Writes fail only after the session has loaded, so the stored answer is still read at start.
    QVERIFY(m_folder->failWrites(Schema::MainFile, table));
    child<QLineEdit>(w, "Text6")->setText(item);
    auto *opt1 = child<ChoiceButton>(w, "Opt1");
    QTest::mouseClick(opt1, Qt::LeftButton);
    // One warning message, and the failed click leaves no mark on Opt1.
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].icon, QMessageBox::Warning);
    QVERIFY(!opt1->isChecked());
    QVERIFY(child<ChoiceButton>(w, "Opt3")->isChecked()); // still what is stored
    QCOMPARE(stored(table, item), QStringLiteral("1"));

    // Moving on and back shows the stored answer, and closing writes nothing.
    child<QPushButton>(w, "CmdNext")->click();
    child<QPushButton>(w, "CmdBack")->click();
    QVERIFY(child<ChoiceButton>(w, "Opt3")->isChecked());
    // Closing must not write the refused choice either.
    w->close();
    QCOMPARE(stored(table, item), QStringLiteral("1"));
}

void TestFrmTest::missingSecondAnswerRowIsCreated()
{
    // Removes subject 12's Answer2 row, so the first answer above 100 has no row to update.
    QVERIFY(m_folder->exec(Schema::MainFile, "DELETE FROM Answer2 WHERE Code = '12'"));
    FrmTest *w = startAnswering();
    child<QLineEdit>(w, "Text6")->setText(QStringLiteral("130"));
    QTest::mouseClick(child<ChoiceButton>(w, "Opt2"), Qt::LeftButton);
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(stored("Answer2", "130"), QStringLiteral("2"));
    child<QLineEdit>(w, "Text6")->setText(QStringLiteral("131"));
    QTest::mouseClick(child<ChoiceButton>(w, "Opt1"), Qt::LeftButton);
    // A second answer updates the created row instead of adding one.
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer2 WHERE Code = '12'"), QStringLiteral("1"));
    QCOMPARE(stored("Answer2", "131"), QStringLiteral("3"));
}

void TestFrmTest::exitKeepsSexAndShowsMainWindow()
{
    QWidget mainWindow;
    mainWindow.show();
    m_prompts->inputs.enqueue(QStringLiteral("12"));
    m_window = new FrmTest(&mainWindow);
    connect(m_window.data(), &FrmTest::handover, &mainWindow, &QWidget::hide);
    QVERIFY(m_window->StartTestSession());
    QSignalSpy finished(m_window.data(), &FrmTest::finished);
    child<QPushButton>(m_window, "Command1")->click();
    // Combo2 is switched from its starting value to the other one before leaving practice.
    auto *sex = child<QComboBox>(m_window, "Combo2");
    QCOMPARE(sex->currentText(), QStringLiteral("مرد"));
    sex->setCurrentIndex(sex->findText(QStringLiteral("زن")));
    child<QPushButton>(m_window, "Command3")->click();
    // Command5 ends the session: the choice goes to IDE.Jens, finished is emitted, and the main
    // window that handover hid is shown again.
    child<QPushButton>(m_window, "Command5")->click();
    QCOMPARE(stored("IDE", "Jens"), QStringLiteral("زن"));
    QCOMPARE(finished.count(), 1);
    QVERIFY(mainWindow.isVisible());
    QVERIFY(m_prompts->messages.isEmpty());
}

// Every value of the subject panel stands against its caption on the right
// and shows from its beginning; realistic long values fit whole.
void TestFrmTest::subjectPanelShowsWholeValues()
{
    // Gives every IDE field a long realistic value.
    QVERIFY(m_folder->exec(Schema::MainFile,
        "UPDATE IDE SET FName = 'سارا', LName = 'احمدي نژاد', Sen = '34', Taahol = 'متأهل', "
        "Tahsil = 'كارشناسي ارشد', Date = '1403/11/27', Time = '10:45:12' WHERE Code = '12'"));
    startSession();
    for (const char *name : { "SubjectText11", "SubjectText6", "SubjectText5", "SubjectText7", "SubjectText15",
             "SubjectText8", "SubjectText99", "SubjectText9" }) {
        auto *edit = child<QLineEdit>(m_window, QString::fromLatin1(name));
        QVERIFY2(!edit->text().isEmpty(), name);
        // AlignAbsolute with AlignRight keeps the text on the right in either layout direction.
        QCOMPARE(edit->alignment() & (Qt::AlignRight | Qt::AlignAbsolute), Qt::AlignRight | Qt::AlignAbsolute);
        // Cursor at 0 shows the value from its beginning.
        QCOMPARE(edit->cursorPosition(), 0);
        // The tooltip carries the whole value.
        QCOMPARE(edit->toolTip(), edit->text());
        // The text with the frame's margins fits the field.
        const int room = edit->contentsRect().width() - 8;
        QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room, name);
    }
}

PALLORA_GUI_TEST_MAIN(TestFrmTest)
#include "tst_frmtest.moc"
