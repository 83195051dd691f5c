/*
 * Qt Test cases for the Frmp answer sheet. A subject code is typed into Text4, and the subject's
 * stored answers are shown as checked ChoiceButtons over four pages. Changes are written to Answer
 * (items up to 100 and the practice columns A, B and C) and to Answer2. Item changes are counted
 * as pending in Text13 and written on a page turn, on Command1, or when another subject is chosen;
 * practice changes are written only by Command1, and leaving with unwritten changes asks first.
 * Each case gets a fresh folder with subject 12, a PromptRecorder and a shown sheet, and the last
 * cases delete the recorder to drive real dialogs and typed keys.
 */
#include "capture/ChoiceButton.h"
#include "capture/Frmp.h"
#include "store/AnswerValue.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace
{
// Saved is the notice expected after each successful write, so counting it counts writes.
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString Saved = QStringLiteral("تغييرات با موفقيت ذخيره گرديد");
} // namespace

class TestFrmp : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void refusedSubjects_data();
    void refusedSubjects();
    void chosenSubjectShowsStoredAnswers();
    void pageNumberIsClamped_data();
    void pageNumberIsClamped();
    void clickThenNextPageWritesOnce();
    void doubleClickClearsAnswer();
    void practiceChangesAreWrittenBySaveOnly();
    void subjectWithoutAnswerRows();
    void failedSaveIsShownAndKept_data();
    void failedSaveIsShownAndKept();
    void exitDiscardsUnwrittenChanges();
    void leavingWithUnwrittenChangesAsks_data();
    void leavingWithUnwrittenChangesAsks();
    void leavingDrivenByKeys();
    void keyboardEntry();
    void choosingAnotherSubjectKeepsTypedAnswers();
    void fastTypingAcrossPageTurns();

private:
    // Return in Text4 is what makes the sheet choose the typed code.
    void choose(const QString &code);
    // Builds names such as Opt2(150): the three answers of an item are numbered 1 to 3.
    ChoiceButton *opt(int choice, int item) const;
    // The column is taken by name, so the practice columns A, B and C use the same helper as
    // numbered items.
    QString stored(const QString &table, const QString &column, const QString &code = QStringLiteral("12")) const;
    // Like the free helper in the other test, it stops the run with qFatal when the child is
    // missing.
    template <class T> T *child(const QString &name) const
    {
        T *c = m_sheet->findChild<T *>(name);
        if (!c)
            qFatal("no child %s", qPrintable(name));
        return c;
    }

    TestDataFolder *m_folder = nullptr;
    PromptRecorder *m_prompts = nullptr;
    Frmp *m_sheet = nullptr;
};

void TestFrmp::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->addSubject(QStringLiteral("12")));
    m_prompts = new PromptRecorder;
    m_sheet = new Frmp;
    m_sheet->show();
}

void TestFrmp::cleanup()
{
    delete m_sheet;
    delete m_prompts;
    delete m_folder;
}

void TestFrmp::choose(const QString &code)
{
    auto *field = child<QLineEdit>("Text4");
    field->setText(code);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
}

ChoiceButton *TestFrmp::opt(int choice, int item) const
{
    return child<ChoiceButton>(QStringLiteral("Opt%1(%2)").arg(choice).arg(item));
}

QString TestFrmp::stored(const QString &table, const QString &column, const QString &code) const
{
    return m_folder->scalar(
        Schema::MainFile, QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Code = '%3'").arg(column, table, code));
}

void TestFrmp::refusedSubjects_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("notice");
    QTest::newRow("empty") << "" << NeedCode;
    QTest::newRow("unknown") << "99" << NoSubject;
}

void TestFrmp::refusedSubjects()
{
    QFETCH(QString, code);
    QFETCH(QString, notice);
    // Saving (Command1) is disabled until a subject is chosen.
    QVERIFY(m_sheet->findChild<QPushButton *>("Command1")->isEnabled() == false);
    // A subject was shown before the failed choice.
    choose(QStringLiteral("12"));
    m_sheet->nextPage();
    QCOMPARE(m_sheet->shownPage(), 2);
    m_prompts->clear();
    choose(code);
    QCOMPARE(m_prompts->notices, QStringList { notice });
    if (code.isEmpty())
        return; // nothing else changes
    // An unknown code clears the sheet to page 0 and disables saving and both page buttons.
    QCOMPARE(m_sheet->shownPage(), 0);
    for (const char *name : { "Command1", "Cmdnext", "Cmdback" })
        QVERIFY(!child<QPushButton>(name)->isEnabled());
}

void TestFrmp::chosenSubjectShowsStoredAnswers()
{
    // The stored texts map to marks: '3' marks the first choice, ' ج ' with blanks marks the
    // third, and '9' marks none; for practice C, '0' checks OptC(2).
    QVERIFY(m_folder->exec(Schema::MainFile,
        "UPDATE Answer SET \"1\" = '3', \"2\" = ' ج ', \"40\" = '2', \"100\" = '1', \"7\" = '9', C = '0' "
        "WHERE Code = '12'"));
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer2 SET \"101\" = '2', \"187\" = '3' WHERE Code = '12'"));
    choose(QStringLiteral("12"));
    QVERIFY(m_prompts->notices.isEmpty());
    QCOMPARE(child<QLineEdit>("Text10")->text(), QStringLiteral("نام نام خانوادگي"));
    QCOMPARE(child<QLineEdit>("Text3")->text(), QStringLiteral("1"));
    QCOMPARE(child<QLineEdit>("Text13")->text(), QStringLiteral("0"));
    // A chosen subject opens on page 1 with no pending changes.
    QCOMPARE(m_sheet->shownPage(), 1);
    QVERIFY(child<QPushButton>("Command1")->isEnabled());
    struct Mark {
        int item, choice; // choice 0 = none
    };
    for (const Mark &m : { Mark { 1, 1 }, Mark { 2, 3 }, Mark { 3, 0 }, Mark { 7, 0 }, Mark { 40, 2 }, Mark { 100, 3 },
             Mark { 101, 2 }, Mark { 187, 1 } }) {
        const QList<ChoiceButton *> row = { opt(1, m.item), opt(2, m.item), opt(3, m.item) };
        // marked() returns -1 when no button of the row is checked, hence the +1 to compare with
        // choice 0.
        QCOMPARE(ChoiceButton::marked(row) + 1, m.choice);
    }
    QVERIFY(child<ChoiceButton>("OptC(2)")->isChecked());
    QVERIFY(!child<ChoiceButton>("OptA(0)")->isChecked());
    // Items 100 and 101 sit on pages 2 and 3.
    QCOMPARE(opt(1, 100)->parentWidget()->parentWidget()->objectName(), QStringLiteral("Frame5"));
    QCOMPARE(opt(1, 101)->parentWidget()->parentWidget()->objectName(), QStringLiteral("Frame6"));
}

// Text3 is set to 2 and then to the typed text. 7 is clamped to 4, while 0, letters and empty all
// become 1, and the field is rewritten to the page actually shown. No notice appears, because
// nothing was pending.
void TestFrmp::pageNumberIsClamped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::newRow("7") << "7"
                       << "4" << 4;
    QTest::newRow("0") << "0"
                       << "1" << 1;
    QTest::newRow("letters") << "abc"
                             << "1" << 1;
    QTest::newRow("empty") << ""
                           << "1" << 1;
    QTest::newRow("3") << "3"
                       << "3" << 3;
}

void TestFrmp::pageNumberIsClamped()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, page);
    choose(QStringLiteral("12"));
    child<QLineEdit>("Text3")->setText(QStringLiteral("2"));
    child<QLineEdit>("Text3")->setText(typed);
    QCOMPARE(child<QLineEdit>("Text3")->text(), text);
    QCOMPARE(m_sheet->shownPage(), page);
    QVERIFY(m_prompts->notices.isEmpty());
}

// A click marks choice 2 of item 150 and Text13 counts one pending change, but nothing is stored
// until the page turn. The turn stores 2, shows Saved once and resets the count; later turns with
// nothing pending show no further notice.
void TestFrmp::clickThenNextPageWritesOnce()
{
    choose(QStringLiteral("12"));
    child<QLineEdit>("Text3")->setText(QStringLiteral("3"));
    QTest::mouseClick(opt(2, 150), Qt::LeftButton);
    QVERIFY(opt(2, 150)->isChecked());
    QCOMPARE(child<QLineEdit>("Text13")->text(), QStringLiteral("1"));
    QVERIFY(stored("Answer2", "150").isEmpty()); // not before the page turn
    child<QPushButton>("Cmdnext")->click();
    QCOMPARE(m_sheet->shownPage(), 4);
    QCOMPARE(stored("Answer2", "150"), QStringLiteral("2"));
    QCOMPARE(m_prompts->notices, QStringList { Saved });
    QCOMPARE(child<QLineEdit>("Text13")->text(), QStringLiteral("0"));
    child<QPushButton>("Cmdnext")->click();
    child<QPushButton>("Cmdback")->click();
    QCOMPARE(m_prompts->notices.size(), 1);
    QCOMPARE(m_sheet->shownPage(), 3);
}

// A double click clears the item's row instead of marking it. The cleared answer stays pending
// until Command1 writes an empty value.
void TestFrmp::doubleClickClearsAnswer()
{
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET \"5\" = '3' WHERE Code = '12'"));
    choose(QStringLiteral("12"));
    QVERIFY(opt(1, 5)->isChecked());
    QTest::mouseDClick(opt(2, 5), Qt::LeftButton);
    QCOMPARE(ChoiceButton::marked({ opt(1, 5), opt(2, 5), opt(3, 5) }), -1);
    QCOMPARE(stored("Answer", "5"), QStringLiteral("3"));
    child<QPushButton>("Command1")->click();
    QVERIFY(stored("Answer", "5").isEmpty());
    QCOMPARE(m_prompts->notices, QStringList { Saved });
}

// A practice click is not counted in Text13 and a page turn does not write it; only Command1
// stores it, as 2 for OptB(0).
void TestFrmp::practiceChangesAreWrittenBySaveOnly()
{
    choose(QStringLiteral("12"));
    QTest::mouseClick(child<ChoiceButton>("OptB(0)"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("Text13")->text(), QStringLiteral("0"));
    child<QPushButton>("Cmdnext")->click();
    QVERIFY(m_prompts->notices.isEmpty());
    QVERIFY(stored("Answer", "B").isEmpty());
    child<QPushButton>("Command1")->click();
    QCOMPARE(stored("Answer", "B"), QStringLiteral("2"));
    QCOMPARE(m_prompts->notices, QStringList { Saved });
}

// Subject 20 has no answer rows, so the sheet opens empty. Choice 3 of item 3 is stored as 1 and
// choice 1 of item 120 as 3. The first save creates one row per table, and the second only updates
// them.
void TestFrmp::subjectWithoutAnswerRows()
{
    QVERIFY(m_folder->exec(Schema::MainFile, "INSERT INTO IDE (Code, FName, LName) VALUES ('20', 'a', 'b')"));
    choose(QStringLiteral("20"));
    QVERIFY(m_prompts->notices.isEmpty());
    QCOMPARE(m_sheet->shownPage(), 1);
    QCOMPARE(ChoiceButton::marked({ opt(1, 3), opt(2, 3), opt(3, 3) }), -1);
    QTest::mouseClick(opt(3, 3), Qt::LeftButton);
    child<QLineEdit>("Text3")->setText(QStringLiteral("3"));
    QTest::mouseClick(opt(1, 120), Qt::LeftButton);
    child<QPushButton>("Command1")->click();
    QCOMPARE(m_prompts->notices, QStringList { Saved });
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(stored("Answer", "3", "20"), QStringLiteral("1"));
    QCOMPARE(stored("Answer2", "120", "20"), QStringLiteral("3"));
    // Saving again updates the new rows instead of adding more.
    QTest::mouseClick(opt(2, 120), Qt::LeftButton);
    child<QPushButton>("Command1")->click();
    QCOMPARE(stored("Answer2", "120", "20"), QStringLiteral("2"));
    for (const char *table : { "Answer", "Answer2" })
        QCOMPARE(
            m_folder->scalar(Schema::MainFile, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = '20'").arg(table)),
            QStringLiteral("1"));
}

// Either half of the answers failing to be written stores nothing of the
// sheet (a crash between the two writes must not leave half of it stored);
// everything typed stays on the sheet and is stored by the next save.
void TestFrmp::failedSaveIsShownAndKept_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("items 101-187 fail") << "Answer2";
    QTest::newRow("items 1-100 fail") << "Answer";
}

void TestFrmp::failedSaveIsShownAndKept()
{
    QFETCH(QString, failing);
    choose(QStringLiteral("12"));
    // Writes to the given table fail until the trigger fail_upd_<table> is dropped below. The page
    // turn must then store nothing in either table, warn once and keep every mark on the sheet.
    QVERIFY(m_folder->failWrites(Schema::MainFile, failing));
    QTest::mouseClick(opt(1, 5), Qt::LeftButton);
    QTest::mouseClick(child<ChoiceButton>("OptB(2)"), Qt::LeftButton);
    child<QLineEdit>("Text3")->setText(QStringLiteral("3"));
    QTest::mouseClick(opt(3, 120), Qt::LeftButton);
    child<QPushButton>("Cmdnext")->click();
    QVERIFY(m_prompts->notices.isEmpty());
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].icon, QMessageBox::Warning);
    QVERIFY(stored("Answer2", "120").isEmpty());
    QVERIFY(stored("Answer", "5").isEmpty());
    QVERIFY(stored("Answer", "B").isEmpty());
    QCOMPARE(child<QLineEdit>("Text13")->text(), QStringLiteral("1")); // the next turn tries again
    QVERIFY(opt(3, 120)->isChecked());
    QVERIFY(opt(1, 5)->isChecked());

    // Once the store takes writes again nothing typed has been lost.
    QVERIFY(m_folder->exec(Schema::MainFile, QStringLiteral("DROP TRIGGER fail_upd_%1").arg(failing)));
    child<QPushButton>("Command1")->click();
    QCOMPARE(m_prompts->notices, QStringList { Saved });
    QCOMPARE(stored("Answer2", "120"), QStringLiteral("1"));
    QCOMPARE(stored("Answer", "5"), QStringLiteral("3"));
    // Choice 1 of item 5 is stored as 3, choice 3 of item 120 as 1, and practice OptB(2) as 0.
    QCOMPARE(stored("Answer", "B"), QStringLiteral("0"));
}

void TestFrmp::exitDiscardsUnwrittenChanges()
{
    // For each subject an item and a practice answer are clicked, and the question on Command2 is
    // answered No. The sheet closes as Rejected, nothing is written, and subject 20 gets no answer
    // rows at all.
    QVERIFY(m_folder->exec(Schema::MainFile, "INSERT INTO IDE (Code, FName, LName) VALUES ('20', 'a', 'b')"));
    for (const char *code : { "12", "20" }) {
        choose(QString::fromLatin1(code));
        QTest::mouseClick(opt(1, 9), Qt::LeftButton);
        QTest::mouseClick(child<ChoiceButton>("OptA(0)"), Qt::LeftButton);
        m_prompts->answers.enqueue(QMessageBox::No);
        child<QPushButton>("Command2")->click();
        QCOMPARE(m_sheet->result(), int(QDialog::Rejected));
        QVERIFY(!m_sheet->isVisible());
        m_sheet->show();
    }
    QCOMPARE(m_prompts->messages.size(), 2);
    QVERIFY(stored("Answer", "9").isEmpty());
    QVERIFY(stored("Answer", "A").isEmpty());
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer WHERE Code = '20'"), QStringLiteral("0"));
    QVERIFY(m_prompts->notices.isEmpty());
}

// Leaving with answers typed and not written asks first; without changes
// the sheet closes at once.
void TestFrmp::leavingWithUnwrittenChangesAsks_data()
{
    QTest::addColumn<int>("how"); // 0 "خروج", 1 Esc, 2 the close box
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("exit, yes") << 0 << int(QMessageBox::Yes) << true << "2";
    QTest::newRow("exit, no") << 0 << int(QMessageBox::No) << true << "";
    QTest::newRow("exit, cancel") << 0 << int(QMessageBox::Cancel) << false << "";
    QTest::newRow("esc, yes") << 1 << int(QMessageBox::Yes) << true << "2";
    QTest::newRow("esc, cancel") << 1 << int(QMessageBox::Cancel) << false << "";
    QTest::newRow("close box, no") << 2 << int(QMessageBox::No) << true << "";
    QTest::newRow("close box, cancel") << 2 << int(QMessageBox::Cancel) << false << "";
}

void TestFrmp::leavingWithUnwrittenChangesAsks()
{
    QFETCH(int, how);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    // Esc is sent to the focused widget when there is one, since that is where a user's key would
    // arrive.
    auto leave = [&] {
        if (how == 0)
            child<QPushButton>("Command2")->click();
        else if (how == 1)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_sheet, Qt::Key_Escape);
        else
            m_sheet->close();
    };
    m_sheet->activateWindow();
    choose(QStringLiteral("12"));
    leave(); // nothing changed: closes without a question
    QVERIFY(!m_sheet->isVisible());
    QVERIFY(m_prompts->messages.isEmpty());

    m_sheet->show();
    m_sheet->activateWindow();
    choose(QStringLiteral("12"));
    QTest::mouseClick(opt(2, 30), Qt::LeftButton);
    m_prompts->answers.enqueue(QMessageBox::StandardButton(answer));
    leave();
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].icon, QMessageBox::Question);
    QCOMPARE(!m_sheet->isVisible(), closed);
    // this-> is needed because the fetched QString stored hides the member function.
    QCOMPARE(this->stored("Answer", "30"), stored);
    if (!closed) // the answer is still on the sheet, to be saved
        QVERIFY(opt(2, 30)->isChecked());
}

// A person with the real question: Esc from the items, a key typed on
// while the question shows, Esc in the question (stay), then Esc and Enter
// (save and leave).
void TestFrmp::leavingDrivenByKeys()
{
    // Without the recorder the question is a real QMessageBox. The handler types 3 while it shows,
    // then presses Esc, which keeps the sheet open with item 1's mark and nothing stored.
    delete m_prompts;
    m_prompts = nullptr;
    m_sheet->activateWindow();
    QTRY_VERIFY(m_sheet->isActiveWindow());
    choose(QStringLiteral("12"));
    QWidget *row1 = child<QWidget>("Frame1(1)");
    // After a subject is chosen, focus lands on item 1's row, and typing 2 there marks its second
    // choice.
    QTRY_COMPARE(QApplication::focusWidget(), row1);
    GuiTest::typeText(row1, QStringLiteral("2"));
    QVERIFY(opt(2, 1)->isChecked());

    QString asked;
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        GuiTest::typeText(box, QStringLiteral("3"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY2(asked.contains(QStringLiteral("ذخيره شود")), qPrintable(asked));
    QVERIFY(m_sheet->isVisible());
    QVERIFY(opt(2, 1)->isChecked());
    // The key typed at the question landed nowhere on the sheet.
    QCOMPARE(ChoiceButton::marked({ opt(1, 2), opt(2, 2), opt(3, 2) }), -1);
    QVERIFY(stored("Answer", "1").isEmpty());

    asked.clear();
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Enter on the second question saves and closes, storing item 1 as 2 while item 2 stays empty.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_sheet, Qt::Key_Escape);
    QVERIFY(!asked.isEmpty());
    QTRY_VERIFY(!m_sheet->isVisible());
    QCOMPARE(stored("Answer", "1"), QStringLiteral("2"));
    QVERIFY(stored("Answer", "2").isEmpty());
}

void TestFrmp::keyboardEntry()
{
    // The keys 1, ب and ۳ mark choices 1, 2 and 3 of items 1 to 3, with focus moving one item on
    // after each. Up returns to item 3, and Delete clears it without moving.
    choose(QStringLiteral("12"));
    QWidget *row1 = child<QWidget>("Frame1(1)");
    QTRY_COMPARE(QApplication::focusWidget(), row1);
    GuiTest::typeText(row1, QStringLiteral("1"));
    GuiTest::typeText(QApplication::focusWidget(), QStringLiteral("ب"));
    GuiTest::typeText(QApplication::focusWidget(), QStringLiteral("۳"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Frame1(4)"));
    QVERIFY(opt(1, 1)->isChecked());
    QVERIFY(opt(2, 2)->isChecked());
    QVERIFY(opt(3, 3)->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QCOMPARE(ChoiceButton::marked({ opt(1, 3), opt(2, 3), opt(3, 3) }), -1);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Frame1(3)"));
    // Left moves one column on (right to left); answering item 40 moves to
    // item 41 on page 2, and the page turn writes what was typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    // Left from item 3 lands on item 23, one column on.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Frame1(23)"));
    child<QWidget>("Frame1(40)")->setFocus();
    GuiTest::typeText(child<QWidget>("Frame1(40)"), QStringLiteral("2"));
    // Answering item 40 turns to page 2 with focus on item 41 and writes the pending answers: item
    // 1 as 3, item 2 as 2 and item 40 as 2.
    QCOMPARE(m_sheet->shownPage(), 2);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>("Frame1(41)"));
    QCOMPARE(m_prompts->notices, QStringList { Saved });
    QCOMPARE(stored("Answer", "1"), QStringLiteral("3"));
    QCOMPARE(stored("Answer", "2"), QStringLiteral("2"));
    QVERIFY(stored("Answer", "3").isEmpty());
    QCOMPARE(stored("Answer", "40"), QStringLiteral("2"));
    QVERIFY(!child<QWidget>("Frame3")->toolTip().isEmpty());

    // The first key of الف, and ج; the key help names the letters first,
    // then the sheet's digits, in the template's words.
    child<QWidget>("Frame1(41)")->setFocus();
    GuiTest::typeText(child<QWidget>("Frame1(41)"), QStringLiteral("ا"));
    GuiTest::typeText(QApplication::focusWidget(), QStringLiteral("ج"));
    QVERIFY(opt(1, 41)->isChecked());
    QVERIFY(opt(3, 42)->isChecked());
    const QStringList help = child<QLabel>("KeyHelp")->text().split('\n');
    for (int choice = 0; choice < 3; ++choice)
        QCOMPARE(help.value(1 + choice), AnswerValue::keyLine(choice, AnswerValue::Digits::Sheet));
    QCOMPARE(help.value(1), QStringLiteral("گزينه الف: الف يا 1"));
}

void TestFrmp::choosingAnotherSubjectKeepsTypedAnswers()
{
    QVERIFY(m_folder->addSubject(QStringLiteral("13")));
    // Choosing subject 13 first writes 12's pending answer with the Saved notice, then shows 13
    // with item 8 unmarked.
    choose(QStringLiteral("12"));
    QTest::mouseClick(opt(2, 8), Qt::LeftButton);
    choose(QStringLiteral("13"));
    QCOMPARE(stored("Answer", "8"), QStringLiteral("2"));
    QVERIFY(stored("Answer", "8", "13").isEmpty());
    QCOMPARE(ChoiceButton::marked({ opt(1, 8), opt(2, 8), opt(3, 8) }), -1);
    QCOMPARE(m_prompts->notices, QStringList { Saved });
}

// A clerk copying a paper sheet types the 187 answers without looking up,
// with real notices (no stand-in answers them): every key must land on its
// item, also the keys typed while the page-turn notice shows.
void TestFrmp::fastTypingAcrossPageTurns()
{
    delete m_prompts;
    m_prompts = nullptr;
    m_sheet->activateWindow();
    QTRY_VERIFY(m_sheet->isActiveWindow());
    auto *code = child<QLineEdit>("Text4");
    code->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), code);

    // Practice rows come first on the sheet: Down moves past them.
    QString answers;
    // The answers follow a fixed pattern: item 1 gives (7 + 0) % 3 = 1, so key 2; item 13 gives
    // (91 + 1) % 3 = 2, so key 3.
    for (int i = 1; i <= Schema::ItemCount; ++i)
        answers += QChar(u'1' + (i * 7 + i / 13) % 3);
    // The strokes are the code 12, Return, then the 187 answer keys, all sent without waiting for
    // notices to close.
    QList<GuiTest::Typist::Stroke> strokes = GuiTest::Typist::strokes(QStringLiteral("12"));
    strokes << GuiTest::Typist::Stroke { Qt::Key_Return, QStringLiteral("\r") };
    strokes << GuiTest::Typist::strokes(answers);
    GuiTest::Typist typist(strokes);
    int duringNotice = 0;
    // Runs before each stroke and counts the strokes sent while the page-turn notice is visible.
    // The check below requires at least one, so the case really types through a notice.
    typist.beforeStroke = [&] {
        if (QWidget *n = m_sheet->findChild<QWidget *>(QStringLiteral("PassingNotice")); n && n->isVisible())
            ++duringNotice;
    };
    typist.start();
    QTRY_VERIFY_WITH_TIMEOUT(typist.done(), 20000);
    QCOMPARE(typist.unfocused(), 0);
    QVERIFY2(duringNotice > 0, "no key arrived while a page-turn notice showed");
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>("Frame1(187)"));
    QTRY_VERIFY(m_sheet->isActiveWindow());
    child<QPushButton>("Command1")->click();
    // The store is read only after no modal box remains active.
    QTRY_VERIFY(!QApplication::activeModalWidget());

    int wrong = 0;
    for (int i = 1; i <= Schema::ItemCount; ++i) {
        const Schema::ItemPlace place = Schema::itemPlace(i);
        // answers[i - 1] minus '1' gives the choice index 0 to 2, which answerText turns into the
        // stored text. Every mismatch is counted, but only the first five are logged.
        const QString expected = Schema::answerText(answers[i - 1].unicode() - u'1');
        if (stored(place.table, place.column) != expected && ++wrong <= 5)
            qWarning("item %d: stored \"%s\", typed \"%s\"", i, qPrintable(stored(place.table, place.column)),
                qPrintable(expected));
    }
    QCOMPARE(wrong, 0);
}

PALLORA_GUI_TEST_MAIN(TestFrmp)
#include "tst_frmp.moc"
