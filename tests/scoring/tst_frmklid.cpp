/*
 * Tests the scoring window against a temporary data folder, with prompts that are scripted and
 * recorded. Each test writes subjects straight into the IDE, Answer and Answer2 tables. It queues
 * a code as the reply to the next input prompt and clicks Command5 to select that subject. It then
 * reads the window's boxes by object name and compares them with FactorScores::compute run on the
 * same answers. Chart commands are checked by installing a factory that hands out fakeChart
 * widgets and records each name asked for. init must build the folder and recorder before the
 * window, and cleanup deletes the window before the charts, the main widget and the folder.
 */
#include "scoring/FactorScores.h"
#include "scoring/FrmkLID.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace
{

const QString NotFound = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString AskCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString Male = QStringLiteral("مرد");
const QString Female = QStringLiteral("زن");

// A chart window as the scoring window sees it: controls by name only.
QWidget *fakeChart(const QString &name)
{
    // The widget has no parent, so the test owns it and cleanup deletes it. It carries 18 labels
    // Lbl8(0..17), 32 line edits Text2(0..31), and five second-order labels LblA..LblE, each in a
    // plain, "(0)" and "(1)" form. The scoring window finds these only by name, so the names must
    // match exactly.
    auto *w = new QWidget;
    w->setObjectName(name);
    for (int i = 0; i <= 17; ++i)
        (new QLabel(w))->setObjectName(QStringLiteral("Lbl8(%1)").arg(i));
    for (int i = 0; i <= 31; ++i)
        (new QLineEdit(w))->setObjectName(QStringLiteral("Text2(%1)").arg(i));
    for (const char *l : { "LblA", "LblB", "LblC", "LblD", "LblE" }) {
        (new QLabel(w))->setObjectName(QString::fromLatin1(l));
        (new QLabel(w))->setObjectName(QStringLiteral("%1(0)").arg(QLatin1String(l)));
        (new QLabel(w))->setObjectName(QStringLiteral("%1(1)").arg(QLatin1String(l)));
    }
    return w;
}

// Looks the child up by name and reads it as a label, a line edit or a combo box. If there is no
// such child, or its type is none of these, the result is "<no name>", so a failed comparison
// prints the missing name.
QString text(QWidget *window, const QString &name)
{
    QWidget *w = window->findChild<QWidget *>(name);
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return QStringLiteral("<no %1>").arg(name);
}

} // namespace

// Tests each command of the FrmkLID scoring window, using a fresh data folder, prompt recorder and
// main widget for every test function.
class TestFrmkLID : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingState();
    void selectionRefused_data();
    void selectionRefused();
    void selectScoresAndWarns();
    void codeInAnyDigits_data();
    void codeInAnyDigits();
    void storedValuesThatAreNoAnswer();
    void subjectWithoutAnswerRows();
    void failedSelectionHidesResults();
    void sexNeitherKeepsSecondOrder();
    void sexChangeAndHiddenCommands();
    void saveChanges();
    void chartCommands_data();
    void chartCommands();
    void pairedChart();
    void pairedChartAsksAgainAndStops();
    void closeShowsMainWindow();
    void printNeedsComputation();
    void screenshots();

private:
    // A subject whose items all hold `answer` except the empty ones.
    void addSubject(const QString &code, const QString &jens, const QString &answer, const QList<int> &empty = {});
    // Returns one entry per item from 1 to Schema::ItemCount, so index n-1 holds item n. Items
    // listed in `empty` get a null string and all others get `answer`.
    static QStringList answersOf(const QString &answer, const QList<int> &empty);
    void select(const QString &code);
    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QString box(const QString &name) { return text(m_window, name); }
    void compareScores(const FactorScores &s, bool withSecondOrder = true);

    TestDataFolder *m_folder = nullptr;
    PromptRecorder *m_prompts = nullptr;
    QWidget *m_main = nullptr;
    // A guarded pointer, because the window can delete itself on close. closeShowsMainWindow waits
    // for it to turn null, and cleanup's delete then does nothing.
    QPointer<FrmkLID> m_window;
    // Chart widgets made by the factory lambdas, one per requested name. They have no parent and
    // are deleted in cleanup.
    QHash<QString, QWidget *> m_charts;
    // Every name passed to the chart factory, in call order, duplicates kept, so a test can tell
    // how many times a chart was asked for.
    QStringList m_chartRequests;
};

void TestFrmkLID::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    m_prompts = new PromptRecorder;
    m_main = new QWidget;
    // The window is a child of m_main, which closeShowsMainWindow needs in order to see the main
    // widget shown again.
    m_window = new FrmkLID(m_main);
    m_window->show();
    // Visibility checks such as isVisible() on frames only hold once the window is actually shown
    // on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestFrmkLID::cleanup()
{
    // The window goes first, while the main widget and folder still exist. If it already closed
    // itself, the pointer is null and nothing is deleted.
    delete m_window;
    qDeleteAll(m_charts);
    m_charts.clear();
    m_chartRequests.clear();
    delete m_main;
    delete m_prompts;
    delete m_folder;
}

QStringList TestFrmkLID::answersOf(const QString &answer, const QList<int> &empty)
{
    QStringList a;
    for (int n = 1; n <= Schema::ItemCount; ++n)
        a << (empty.contains(n) ? QString() : answer);
    return a;
}

void TestFrmkLID::addSubject(const QString &code, const QString &jens, const QString &answer, const QList<int> &empty)
{
    // The folder's own addSubject makes the IDE row and the answer rows. The UPDATE that follows
    // fills the fields that the chart tests later read back, such as marital status, education and
    // time.
    QVERIFY(m_folder->addSubject(code, jens));
    QVERIFY(m_folder->exec(Schema::MainFile,
        QStringLiteral("UPDATE IDE SET FName = 'نام %1', Taahol = 'متأهل', Tahsil = 'ديپلم', "
                       "Time = '10:30:00' WHERE Code = '%1'")
            .arg(code)));
    // Items are split between Answer and Answer2 according to Schema::itemPlace. Each table
    // therefore gets one UPDATE that sets only its own item columns, named by the quoted item
    // number. Items in `empty` are stored as an empty string.
    for (const QString &table : { Schema::Answer, Schema::Answer2 }) {
        QStringList sets;
        for (int n = 1; n <= Schema::ItemCount; ++n)
            if (Schema::itemPlace(n).table == table)
                sets << QStringLiteral("\"%1\" = '%2'").arg(n).arg(empty.contains(n) ? QString() : answer);
        QVERIFY(m_folder->exec(
            Schema::MainFile, QStringLiteral("UPDATE %1 SET %2 WHERE Code = '%3'").arg(table, sets.join(','), code)));
    }
}

void TestFrmkLID::select(const QString &code)
{
    // The reply must be queued before the click, because the window asks for the code during the
    // click. The "cancelled" row of selectionRefused passes a null string here.
    m_prompts->inputs.enqueue(code);
    button("Command5")->click();
}

void TestFrmkLID::compareScores(const FactorScores &s, bool withSecondOrder)
{
    // Iranian stens sit in Txthir(0..15) and foreign stens are mirrored into Txthir(31-f). For
    // example, factor index 2 is Iranian at Txthir(2) and foreign at Txthir(29). A raw box shows
    // nothing when the raw score is 0.
    for (int f = 0; f < 16; ++f) {
        QCOMPARE(box(QStringLiteral("Txthir(%1)").arg(f)), QString::number(s.iranian[f]));
        QCOMPARE(box(QStringLiteral("Txthir(%1)").arg(31 - f)), QString::number(s.foreign[f]));
        QCOMPARE(box("Text" + Factor::name(f)), s.raw[f] ? QString::number(s.raw[f]) : QString());
    }
    // Second-order value i is in Txthir(39-i), so index 0 is at Txthir(39) and index 7 at
    // Txthir(32). Callers pass false when the scores have no second-order part to dereference.
    if (withSecondOrder)
        for (int i = 0; i < 8; ++i)
            QCOMPARE(box(QStringLiteral("Txthir(%1)").arg(39 - i)), QString::number((*s.secondOrder)[i]));
}

void TestFrmkLID::openingState()
{
    QCOMPARE(m_window->windowTitle(), QString("کليد گذاري"));
    // Before any subject is chosen, only Frame4 is shown and the commands that need scores are
    // disabled. Command2 and Command11 exist but are hidden.
    for (const char *f : { "Frame1", "Frame2", "Frame3", "Frame5", "Frame6" })
        QVERIFY2(!m_window->findChild<QGroupBox *>(f)->isVisible(), f);
    QVERIFY(m_window->findChild<QGroupBox *>("Frame4")->isVisible());
    for (const char *b : { "Command1", "Command6", "Command7", "Command8", "Command9" })
        QVERIFY2(!button(b)->isEnabled(), b);
    for (const char *b : { "Command5", "Command10", "Command4" })
        QVERIFY2(button(b)->isEnabled() && button(b)->isVisible(), b);
    QVERIFY(!button("Command2")->isVisible());
    QVERIFY(!button("Command11")->isVisible());
    QCOMPARE(box("Labelno"), QString("0"));
    QCOMPARE(box("Text5"), QString());
    QCOMPARE(box("SkinLabel21(65)"), QString("عوامل"));
    // The item boxes Txt3(n) show stored answers and cannot be typed into, while TextQ4 stays
    // editable.
    for (int n : { 1, 100, 101, 187 })
        QVERIFY(m_window->findChild<QLineEdit *>(QStringLiteral("Txt3(%1)").arg(n))->isReadOnly());
    QVERIFY(!m_window->findChild<QLineEdit *>("TextQ4")->isReadOnly());
    QCOMPARE(m_window->size(), QSize(699, 569));
}

void TestFrmkLID::selectionRefused_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("notice");
    // A null string and an empty string both lead to the AskCode notice. A code that is not stored
    // leads to NotFound.
    QTest::newRow("cancelled") << QString() << AskCode;
    QTest::newRow("empty") << QString("") << AskCode;
    QTest::newRow("unknown") << QString("99") << NotFound;
    // A code holding quotes and an OR clause must match no subject, so the typed code has to be
    // compared as a value.
    QTest::newRow("quote") << QString("7' OR '1'='1") << NotFound;
    // "77" must not find the stored subject "7", so matching is on the whole code.
    QTest::newRow("another code") << QString("77") << NotFound;
}

void TestFrmkLID::selectionRefused()
{
    QFETCH(QString, input);
    QFETCH(QString, notice);
    addSubject("7", Male, "2");
    select(input);
    // Exactly one prompt is shown, with the title "Enter Code " including its trailing blank.
    QCOMPARE(m_prompts->inputTitles, QStringList { "Enter Code " });
    QCOMPARE(m_prompts->notices, QStringList { notice });
    QVERIFY(m_prompts->messages.isEmpty());
    QVERIFY(!m_window->findChild<QGroupBox *>("Frame3")->isVisible());
    QVERIFY(!button("Command1")->isEnabled());
    QCOMPARE(box("Labelno"), QString("0"));
    QCOMPARE(box("Text5"), QString());
    // No row is written to TafSave for a refused selection.
    QCOMPARE(m_folder->scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), QString("0"));
}

void TestFrmkLID::selectScoresAndWarns()
{
    // Subject 6 is stored first, so selecting 7 shows that the lookup goes by code and does not
    // just take the first row.
    addSubject("6", Female, "3");
    addSubject("7", Male, "2", { 5, 17 });
    select("7");
    QVERIFY(m_prompts->notices.isEmpty());
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].title, QString("پيام"));
    QCOMPARE(m_prompts->messages[0].icon, QMessageBox::Warning);
    // Each unanswered item number is written as " n  " after two newlines, which gives " 5  "
    // followed by " 17  ".
    QCOMPARE(m_prompts->messages[0].text, QString("شما به سوالات زير پاسخ نداده ايد\n\n 5   17  "));
    // Labelno shows how many items this subject left unanswered.
    QCOMPARE(box("Labelno"), QString("2"));

    for (const char *f : { "Frame1", "Frame2", "Frame3", "Frame5", "Frame6" })
        QVERIFY2(m_window->findChild<QGroupBox *>(f)->isVisible(), f);
    for (const char *b : { "Command1", "Command6", "Command7", "Command8", "Command9" })
        QVERIFY2(button(b)->isEnabled(), b);
    QCOMPARE(box("Text3(0)"), QString("7"));
    QCOMPARE(box("Text3(16)"), QString("7"));
    QCOMPARE(box("Text3(17)"), QString("نام 7"));
    QCOMPARE(box("Combo2"), Male);
    QCOMPARE(box("Combo1"), QString("متأهل"));
    QCOMPARE(box("Combo3"), QString("A"));
    QCOMPARE(box("Text3(23)"), QString("1403/01/17"));
    QCOMPARE(box("Txt3(4)"), QString("2"));
    QCOMPARE(box("Txt3(5)"), QString());
    QCOMPARE(box("Txt3(187)"), QString("2"));
    QCOMPARE(box("SkinLabel21(65)"), Male);
    // Text5 holds "1" once scores have been computed, and is empty before that, as openingState
    // checks.
    QCOMPARE(box("Text5"), QString("1"));

    // Items 5 (C) and 17 (N) earn nothing; the rest as for all "2".
    QCOMPARE(box("TextA"), QString("10"));
    QCOMPARE(box("TextB"), QString("6"));
    QCOMPARE(box("TextC"), QString("12"));
    QCOMPARE(box("TextN"), QString("9"));
    QCOMPARE(box("Txthir(2)"), QString("4")); // Iranian C 11-12
    QCOMPARE(box("Txthir(29)"), QString("2")); // foreign C 11-12
    compareScores(FactorScores::compute(answersOf("2", { 5, 17 }), Male));

    // The saved-interpretation row is made once.
    QCOMPARE(m_folder->scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave WHERE Code = '7'"), QString("1"));
    // Selecting the same subject again still warns but adds no second TafSave row.
    m_prompts->clear();
    select("7");
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(box("Labelno"), QString("2")); // the subject's own count, not a running total
    QCOMPARE(m_folder->scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), QString("1"));

    // A fully answered subject: no warning, and none unanswered.
    m_prompts->clear();
    // A fully answered woman with every answer "3", to check that the boxes are overwritten by the
    // new subject's scores.
    select("6");
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(box("Labelno"), QString("0"));
    compareScores(FactorScores::compute(answersOf("3", {}), Female));
}

// A code is found however its digits were typed, and however they were
// stored (only files edited outside the program hold Persian digits).
void TestFrmkLID::codeInAnyDigits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Persian typed") << "12"
                                   << "۱۲";
    QTest::newRow("Arabic-Indic typed") << "12"
                                        << "١٢";
    QTest::newRow("blanks around") << "12"
                                   << " 12 ";
    QTest::newRow("Persian stored") << "۱۲"
                                    << "12";
    QTest::newRow("mixed typed") << "12"
                                 << "1۲";
}

void TestFrmkLID::codeInAnyDigits()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    // Subject "121" is stored first, so a typed "12" must match the whole code after its digits
    // are normalised, not a prefix of it.
    addSubject("121", Male, "3");
    addSubject(stored, Female, "2", { 9 });
    select(typed);
    QVERIFY(m_prompts->notices.isEmpty());
    // The box shows the code in the form it was stored in, not as it was typed.
    QCOMPARE(box("Text3(0)"), stored);
    QCOMPARE(box("Labelno"), QString("1"));
    compareScores(FactorScores::compute(answersOf("2", { 9 }), Female));
    // The saved-interpretation row goes under the code as stored.
    QCOMPARE(m_folder->scalar(Schema::ThemeBFile, "SELECT Code FROM TafSave"), stored);
}

// A value stored by hand or by an older import that is no answer ("x",
// "4", "TRUE") is unanswered: listed, counted and scored as such; blanks
// around an answer and the letters are answers.
void TestFrmkLID::storedValuesThatAreNoAnswer()
{
    addSubject("7", Male, "2");
    // Item 30 is stored as " 3 " and is expected to count as answer "3" after trimming. Item 150
    // holds a letter and the test expects it to score as "3".
    QVERIFY(m_folder->exec(
        Schema::MainFile, "UPDATE Answer SET \"5\" = 'x', \"9\" = '4', \"30\" = ' 3 ' WHERE Code = '7'"));
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer2 SET \"120\" = 'TRUE', \"150\" = 'الف' WHERE Code = '7'"));
    select("7");
    QCOMPARE(m_prompts->messages.size(), 1);
    // Only the values "x", "4" and "TRUE" are listed, in item order.
    QCOMPARE(m_prompts->messages[0].text, QString("شما به سوالات زير پاسخ نداده ايد\n\n 5   9   120  "));
    QCOMPARE(box("Labelno"), QString("3"));
    QStringList answers = answersOf("2", { 5, 9, 120 });
    // Indices 29 and 149 are items 30 and 150, which are scored as answer "3".
    answers[29] = answers[149] = QStringLiteral("3");
    compareScores(FactorScores::compute(answers, Male));
}

void TestFrmkLID::subjectWithoutAnswerRows()
{
    // Only an IDE row is written, so the subject has no answer rows at all, and every item from 1
    // to 187 must count as unanswered.
    QVERIFY(m_folder->exec(Schema::MainFile, "INSERT INTO IDE (Code, Jens) VALUES ('12', 'زن')"));
    select("12");
    QCOMPARE(m_prompts->messages.size(), 1);
    QString list;
    for (int n = 1; n <= 187; ++n)
        list += QStringLiteral(" %1  ").arg(n);
    QCOMPARE(m_prompts->messages[0].text, QString("شما به سوالات زير پاسخ نداده ايد\n\n") + list);
    QCOMPARE(box("Labelno"), QString("187"));
    for (int f = 0; f < 16; ++f)
        QCOMPARE(box("Text" + Factor::name(f)), QString());
    for (int i = 0; i < 32; ++i)
        QCOMPARE(box(QStringLiteral("Txthir(%1)").arg(i)), QString("1"));
    QCOMPARE(box("Txthir(39)"), QString("2")); // Extraversion, sum 24
}

void TestFrmkLID::failedSelectionHidesResults()
{
    addSubject("7", Male, "2");
    select("7");
    QVERIFY(m_window->findChild<QGroupBox *>("Frame1")->isVisible());
    m_prompts->clear();
    // Code 8 does not exist, so the selection fails after a successful one.
    select("8");
    QCOMPARE(m_prompts->notices, QStringList { NotFound });
    for (const char *f : { "Frame1", "Frame2", "Frame3", "Frame5", "Frame6" })
        QVERIFY2(!m_window->findChild<QGroupBox *>(f)->isVisible(), f);
    for (const char *b : { "Command1", "Command6", "Command7", "Command8", "Command9" })
        QVERIFY2(!button(b)->isEnabled(), b);
    // Only selection and the paired-chart command stay usable after a failed selection.
    QVERIFY(button("Command10")->isEnabled());
    QVERIFY(button("Command5")->isEnabled());
    // The boxes keep their values, and the computed flag stays.
    QCOMPARE(box("TextA"), QString("10"));
    QCOMPARE(box("Txthir(0)"), QString("7"));
    QCOMPARE(box("Text5"), QString("1"));
}

void TestFrmkLID::sexNeitherKeepsSecondOrder()
{
    addSubject("7", Male, "2");
    // Subject 9 has a null sex, so no second-order scores can be computed for it.
    addSubject("9", QString(), "3");
    select("7");
    QStringList before;
    for (int i = 32; i <= 39; ++i)
        before << box(QStringLiteral("Txthir(%1)").arg(i));
    select("9");
    QCOMPARE(box("Combo2"), QString());
    // The sex label keeps the previous subject's value when the new one has none.
    QCOMPARE(box("SkinLabel21(65)"), Male);
    QStringList after;
    for (int i = 32; i <= 39; ++i)
        after << box(QStringLiteral("Txthir(%1)").arg(i));
    // The second-order boxes Txthir(32..39) keep subject 7's values, because nothing replaces
    // them.
    QCOMPARE(after, before);
    compareScores(FactorScores::compute(answersOf("3", {}), QString()), false);
}

void TestFrmkLID::sexChangeAndHiddenCommands()
{
    addSubject("7", Male, "2");
    select("7");
    // Txthir(34) holds second-order index 5. Its value is kept to show that changing the sex combo
    // does not recompute anything.
    const QString adjustment = box("Txthir(34)");
    auto *combo = m_window->findChild<QComboBox *>("Combo2");
    combo->setCurrentText(Female);
    QCOMPARE(box("SkinLabel21(65)"), Female);
    QCOMPARE(box("Txthir(34)"), adjustment); // nothing recomputed

    // The hidden compute command takes the sex shown.
    button("Command2")->click();
    compareScores(FactorScores::compute(answersOf("2", {}), Female));

    // Stens only, from the raw boxes as they stand.
    m_window->findChild<QLineEdit *>("TextA")->setText("20");
    m_window->findChild<QLineEdit *>("TextB")->setText("");
    button("Command11")->click();
    // Raw A of 20 gives sten 10 under both norms, at Txthir(0) and its mirror Txthir(31). Raw B of
    // 0 gives sten 1.
    QCOMPARE(box("Txthir(0)"), QString("10"));
    QCOMPARE(box("Txthir(31)"), QString("10"));
    QCOMPARE(box("Txthir(1)"), QString("1"));
    QCOMPARE(box("TextA"), QString("20"));
    FactorValues raw = FactorScores::compute(answersOf("2", {}), Female).raw;
    raw[0] = 20;
    raw[1] = 0;
    compareScores(FactorScores::fromRaw(raw, Female), true);
}

void TestFrmkLID::saveChanges()
{
    addSubject("7", Male, "2");
    addSubject("8", Female, "1");
    select("7");
    // Text3(17) is the box for the FName column, as the check against IDE.FName shows.
    auto *fname = m_window->findChild<QLineEdit *>("Text3(17)");
    fname->setFocus();
    fname->selectAll();
    GuiTest::typeText(fname, "رضا");
    m_prompts->clear();
    // Command3 writes the edited fields back to IDE. On success it shows no message, and the
    // scores stay as they were.
    button("Command3")->click();
    QVERIFY(m_prompts->messages.isEmpty());
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT FName FROM IDE WHERE Code = '7'"), QString("رضا"));
    QCOMPARE(box("Txthir(0)"), QString("7")); // scores untouched

    // A write that fails is reported, and nothing is stored.
    QVERIFY(m_folder->failWrites(Schema::MainFile, Schema::IDE));
    fname->selectAll();
    GuiTest::typeText(fname, "علي");
    button("Command3")->click();
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].icon, QMessageBox::Critical);
    QVERIFY(m_prompts->messages[0].text.startsWith("تغييرات ذخيره نشد"));
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT FName FROM IDE WHERE Code = '7'"), QString("رضا"));

    // Selecting again still works; the unsaved edit is dropped.
    m_prompts->clear();
    // After a failed save, selecting another subject still fills the window, and the unsaved edit
    // is not written.
    select("8");
    QCOMPARE(box("Text3(0)"), QString("8"));
    QVERIFY(m_window->findChild<QGroupBox *>("Frame1")->isVisible());
}

void TestFrmkLID::chartCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("iranian");
    QTest::addColumn<bool>("secondOrder");
    // Each row gives the command, the exact chart window name it must request (case matters,
    // "Frm2" against "frm3"), which norms it shows, and whether it fills the second-order labels.
    QTest::newRow("bar iranian") << "Command1"
                                 << "Frm2" << true << false;
    QTest::newRow("bar foreign") << "Command7"
                                 << "Frm2" << false << false;
    QTest::newRow("line iranian") << "Command8"
                                  << "frm3" << true << true;
    QTest::newRow("line foreign") << "Command9"
                                  << "frm3" << false << true;
}

void TestFrmkLID::chartCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(bool, iranian);
    QFETCH(bool, secondOrder);
    addSubject("7", Male, "2", { 5 });
    select("7");

    // Without chart windows the command does nothing.
    button(command.toLatin1())->click();

    // The factory is installed only after the first click, which must not fail without it. The
    // factory hands back the same widget for a name on every call.
    m_window->setChartWindowFactory([this](const QString &name) {
        m_chartRequests << name;
        if (!m_charts.contains(name))
            m_charts.insert(name, fakeChart(name));
        return m_charts.value(name);
    });
    button(command.toLatin1())->click();
    // One click asks the factory exactly once, for this command's window.
    QCOMPARE(m_chartRequests, QStringList { window });
    QWidget *chart = m_charts.value(window);
    QVERIFY(chart->isVisible());
    QVERIFY(m_window->isVisible());

    // Lbl8(0..9) carry the subject's fields in this order: code, first name, last name, sex, age,
    // marital status, education, date, time and group. The last name and age come from the
    // folder's addSubject.
    const QStringList subject { "7", "نام 7", "نام خانوادگي", Male, "30", "متأهل", "ديپلم", "1403/01/17", "10:30:00",
        "A" };
    for (int i = 0; i < 10; ++i)
        QCOMPARE(text(chart, QStringLiteral("Lbl8(%1)").arg(i)), subject[i]);
    // Lbl8(10) states which norms the chart uses.
    QCOMPARE(text(chart, "Lbl8(10)"), iranian ? QString("نمودار با هنجار ايراني") : QString("نمودار با هنجار خارجي"));
    const FactorScores s = FactorScores::compute(answersOf("2", { 5 }), Male);
    for (int k = 0; k < 16; ++k)
        QCOMPARE(text(chart, QStringLiteral("Text2(%1)").arg(k)),
            QString::number(s.stens(iranian ? NormSet::Iranian : NormSet::Foreign)[k]));
    const QStringList lbl { "LblA", "LblB", "LblC", "LblD", "LblE" };
    for (int i = 0; i < 5; ++i)
        QCOMPARE(text(chart, lbl[i]), secondOrder ? QString::number((*s.secondOrder)[i]) : QString());
    QCOMPARE(text(chart, "Text2(16)"), QString()); // the paired chart's half is not touched
}

void TestFrmkLID::pairedChart()
{
    addSubject("7", Male, "2", { 5, 17 });
    addSubject("8", Female, "3");
    m_window->setChartWindowFactory([this](const QString &name) {
        m_chartRequests << name;
        if (!m_charts.contains(name))
            m_charts.insert(name, fakeChart(name));
        return m_charts.value(name);
    });
    // Two replies are queued, because Command10 asks once for each subject before drawing the
    // paired chart.
    m_prompts->inputs << "7"
                      << "8";
    button("Command10")->click();
    QCOMPARE(m_prompts->inputTitles, (QStringList { "Enter Code ", "Enter Code " }));
    QVERIFY(m_prompts->notices.isEmpty());
    QCOMPARE(m_prompts->messages.size(), 1);
    // Only subject 1 has unanswered items, so there is a single warning, titled with the subject's
    // position.
    QCOMPARE(m_prompts->messages[0].title, QString("آزمودني 1"));
    QCOMPARE(m_prompts->messages[0].text,
        QString("شما به سوالات زير که مربوط به 187 مقياسهاي باليني و اعتباري مي باشد پاسخ نداده ايد و بايد به "
                "تمام سوالات پاسخ دهيد\n\n 5   17  "));
    QCOMPARE(box("Labelno"), QString("0")); // subject 2, shown last, answered every item
    // The paired chart uses Frm4 only, asked for once.
    QCOMPARE(m_chartRequests, QStringList { "Frm4" });
    QWidget *chart = m_charts.value("Frm4");
    QVERIFY(chart->isVisible());

    const FactorScores one = FactorScores::compute(answersOf("2", { 5, 17 }), Male);
    const FactorScores two = FactorScores::compute(answersOf("3", {}), Female);
    const QStringList first { "7", "نام 7", "نام خانوادگي", Male, "30", "متأهل", "ديپلم", "1403/01/17", "10:30:00",
        "A" };
    for (int i = 0; i < 10; ++i)
        QCOMPARE(text(chart, QStringLiteral("Lbl8(%1)").arg(i)), first[i]);
    const QStringList second { "8", "نام 8", "نام خانوادگي", Female, "30", "متأهل", "ديپلم" };
    for (int i = 0; i < 7; ++i)
        QCOMPARE(text(chart, QStringLiteral("Lbl8(%1)").arg(17 - i)), second[i]);
    QCOMPARE(text(chart, "Lbl8(10)"), QString());
    for (int k = 0; k < 16; ++k) {
        QCOMPARE(text(chart, QStringLiteral("Text2(%1)").arg(k)), QString::number(one.iranian[k]));
        // Subject 2's Iranian stens are mirrored into Text2(31-k), while subject 1 fills
        // Text2(0..15).
        QCOMPARE(text(chart, QStringLiteral("Text2(%1)").arg(31 - k)), QString::number(two.iranian[k]));
    }
    const QStringList lbl { "LblA", "LblB", "LblC", "LblD", "LblE" };
    for (int i = 0; i < 5; ++i) {
        // The "(0)" labels take subject 1's second-order values and the "(1)" labels take subject
        // 2's.
        QCOMPARE(text(chart, lbl[i] + "(0)"), QString::number((*one.secondOrder)[i]));
        QCOMPARE(text(chart, lbl[i] + "(1)"), QString::number((*two.secondOrder)[i]));
    }
    // The scoring window now holds subject 2; its frames and buttons are as
    // they were.
    QCOMPARE(box("Text3(0)"), QString("8"));
    // The paired flow loads subject 2 into the boxes but does not reveal the frames or enable the
    // commands. It also writes no TafSave row.
    QVERIFY(!m_window->findChild<QGroupBox *>("Frame1")->isVisible());
    QVERIFY(!button("Command1")->isEnabled());
    QCOMPARE(m_folder->scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), QString("0"));
}

void TestFrmkLID::pairedChartAsksAgainAndStops()
{
    addSubject("7", Male, "2");
    m_window->setChartWindowFactory([this](const QString &name) {
        m_chartRequests << name;
        if (!m_charts.contains(name))
            m_charts.insert(name, fakeChart(name));
        return m_charts.value(name);
    });
    // Subject 1 not found, asked again; subject 2 left empty.
    m_prompts->inputs << "99"
                      << "7"
                      << "";
    button("Command10")->click();
    QCOMPARE(m_prompts->inputTitles.size(), 3);
    QCOMPARE(m_prompts->notices, (QStringList { NotFound, AskCode }));
    // The chart is not shown, yet Frm4 already holds subject 1, and the window holds subject 7's
    // scores.
    QVERIFY(!m_charts.value("Frm4")->isVisible());
    QCOMPARE(text(m_charts.value("Frm4"), "Lbl8(0)"), QString("7"));
    QCOMPARE(box("Text3(0)"), QString("7"));
    QCOMPARE(box("Txthir(0)"), QString("7"));

    // Subject 1 cancelled: nothing is asked for or filled.
    m_prompts->clear();
    m_chartRequests.clear();
    button("Command10")->click();
    // Cancelling at subject 1 gives a notice that names subject 1, and the chart factory is never
    // called.
    QCOMPARE(m_prompts->notices, QStringList { "شما بايد شماره آزمودني 1 مورد نظر را وارد كنيد" });
    QVERIFY(m_chartRequests.isEmpty());
}

void TestFrmkLID::closeShowsMainWindow()
{
    // The main widget is hidden first, so its being visible afterwards shows that closing the
    // window brought it back.
    m_main->hide();
    QSignalSpy closed(m_window.data(), &FrmkLID::closed);
    QTest::keyClick(m_window, Qt::Key_Escape);
    // QTRY_VERIFY polls until the guarded pointer turns null, because the window deletes itself
    // after closing.
    QTRY_VERIFY(m_window.isNull()); // unloaded
    QCOMPARE(closed.count(), 1);
    QVERIFY(m_main->isVisible());
}

void TestFrmkLID::printNeedsComputation()
{
    int printed = 0;
    // The handler takes the place of real printing and counts its calls.
    m_window->setPrintHandler([&printed](FrmkLID *) { ++printed; });
    addSubject("7", Male, "2");
    select("7");
    // A failed selection disables Command6 again. Selecting 7 once more enables it, and one click
    // must print once without any notice.
    select("8"); // not found: the print button is disabled again
    QVERIFY(!button("Command6")->isEnabled());
    select("7");
    m_prompts->clear();
    button("Command6")->click();
    QCOMPARE(printed, 1);
    QVERIFY(m_prompts->notices.isEmpty());
}

// With PALLORA_SCREENSHOT_DIR set, saves a picture of a scored subject.
void TestFrmkLID::screenshots()
{
    const QString dir = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("PALLORA_SCREENSHOT_DIR not set");
    QStringList mixed;
    // Answers cycle as 1 + (7n mod 3). For example, n=1 gives 2, n=2 gives 3 and n=3 gives 1.
    for (int n = 1; n <= Schema::ItemCount; ++n)
        mixed << QString::number(1 + (n * 7) % 3);
    // The subject starts with all answers "2" and items 15, 60 and 133 empty. The UPDATE below
    // then writes the cycling values into items 1 to 100 of the Answer table, keeping 15 and 60
    // empty.
    addSubject("7", QStringLiteral("مرد"), "2", { 15, 60, 133 });
    QStringList sets;
    for (int n = 1; n <= 100; ++n)
        sets << QStringLiteral("\"%1\" = '%2'").arg(n).arg(n == 15 || n == 60 ? QString() : mixed[n - 1]);
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET " + sets.join(',') + " WHERE Code = '7'"));
    select("7");
    // The test fails if the picture cannot be written to the directory.
    QVERIFY(m_window->grab().save(dir + "/FrmkLID.png"));
}

PALLORA_GUI_TEST_MAIN(TestFrmkLID)
#include "tst_frmklid.moc"
