/*
 * Drives the registration panel of the main window Frm1 through child widgets found by object
 * name, and checks both what the form shows and what lands in the test database. Each test builds
 * a fresh TestDataFolder, seeds subjects with addSubject, creates a PromptRecorder whose notices
 * and messages lists it reads back, then shows and activates the window before clicking. The Form
 * helper wraps the widget lookups and the start, fill and save clicks. The count helper and
 * TestDataFolder::scalar return query results as text, and the tests compare that text. The cases
 * cover code proposals, the order of missing-field notices, duplicates, quoting, cancelling, key
 * filtering, refused writes, a locked file and codes held by leftover interpretations.
 */
#include "app/Frm1.h"
#include "store/Module7.h"
#include "store/RecordSet.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace
{
// Main database file inside the test folder. Every count and scalar query in this file goes to it
// except the TafSave checks, which read ThemeB.skn.
const QString Db = QStringLiteral("DBpalor.mdb");

// View over one Frm1 that it does not own; each test keeps the window alive while its Form is
// used. Every lookup assumes a child of that type and name exists, so renaming a control on the
// form means renaming it here too.
struct Form {
    Frm1 *w;
    QLineEdit *field(const char *name) const { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    QComboBox *list(const char *name) const { return w->findChild<QComboBox *>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return w->findChild<QPushButton *>(QLatin1String(name)); }
    // Frame10 is the registration panel; the tests use its visibility to tell whether a
    // registration is open.
    QWidget *panel() const { return w->findChild<QWidget *>(QStringLiteral("Frame10")); }

    // Command1 opens the panel and proposes a code; the tests expect it to be disabled while a
    // registration is open.
    void start() const { button("Command1")->click(); }
    // Command8 validates and writes. On success the panel hides and Command1 is enabled again; on
    // failure the panel stays open with its contents.
    void save() const { button("Command8")->click(); }
    // Sets every required field to one fixed, valid subject so only the code varies between calls.
    // As saveStoresThreeRows shows, Combo2 index 1, Combo1 index 1 and Combo3 index 2 are stored
    // as the Jens and Taahol values compared there and as group C.
    void fill(const QString &code) const
    {
        field("Text11")->setText(code);
        field("Text6")->setText(QStringLiteral("مريم"));
        field("Text5")->setText(QStringLiteral("احمدي"));
        list("Combo2")->setCurrentIndex(1);
        field("Text7")->setText(QStringLiteral("34"));
        list("Combo1")->setCurrentIndex(1);
        list("Combo3")->setCurrentIndex(2);
        field("Text8")->setText(QStringLiteral("ليسانس"));
    }
};

// Returns COUNT(*) of a table as text, optionally limited to one Code. A null code adds no WHERE
// clause, whereas an empty but non-null string still filters on Code = ''. Single quotes are
// doubled, so A'1 is queried as 'A''1'.
QString count(const TestDataFolder &data, const QString &table, const QString &code = QString())
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (!code.isNull())
        sql += QStringLiteral(" WHERE Code = '%1'").arg(QString(code).replace('\'', "''"));
    return data.scalar(Db, sql);
}

// Tests that depend on focus or key events need the window exposed and active first. Activation is
// reported asynchronously by the platform, so it is polled.
void showActive(QWidget *w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
}
} // namespace

class TestRegistration : public QObject
{
    Q_OBJECT
private slots:
    void proposal_data();
    void proposal();
    void proposalFollowsStoredOrder();
    void emptyFieldsInOrder();
    void saveStoresThreeRows();
    void duplicateCode();
    void quotesStoredExactly();
    void cancelThrowsRowAway();
    void otherCommandThrowsRowAway_data();
    void otherCommandThrowsRowAway();
    void ageKeyFilter();
    void escClosesTheOpenListFirst();
    void failedWriteLosesNothing_data();
    void failedWriteLosesNothing();
    void fileHeldByAnotherProgram();
    void codeOfAnInterpretationLeftByARestore();
};

// Each row pairs the codes stored, in that order, with the code expected in Text11 after start.
// The proposal follows the last stored code and skips upward past taken ones: after 5,6,7,1,4 it
// tries 5, 6 and 7, all taken, and gives 8. A code with no digits leads to 1, and Persian digits
// count as numbers, so 12 leads to 13.
void TestRegistration::proposal_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("empty database") << QStringList() << QString();
    QTest::newRow("1 to 5") << QStringList { "1", "2", "3", "4", "5" } << "6";
    QTest::newRow("1,2,3,7") << QStringList { "1", "2", "3", "7" } << "8";
    QTest::newRow("1,2,10,3") << QStringList { "1", "2", "10", "3" } << "4";
    QTest::newRow("1,2,3,10") << QStringList { "1", "2", "3", "10" } << "11";
    QTest::newRow("next ones taken") << QStringList { "5", "6", "7", "1", "4" } << "8";
    QTest::newRow("code without digits") << QStringList { "abc" } << "1";
    QTest::newRow("Persian digits") << QStringList { QStringLiteral("۱۲") } << "13";
}

// Besides the proposed code, checks the whole state that start leaves: the panel at its fixed
// geometry, focus on the code field, Command1 disabled, the other fields empty, no list selected,
// today's date in Text99 as Module7::ToPersianDateText writes it, and a non-empty, read-only
// Text9.
void TestRegistration::proposal()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, proposed);
    TestDataFolder data;
    for (const QString &code : stored)
        QVERIFY(data.addSubject(code));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    QVERIFY(f.panel()->isVisible());
    // The geometry is compared exactly, so moving or resizing Frame10 on the form must be matched
    // here.
    QCOMPARE(f.panel()->geometry(), QRect(80, 52, 490, 193));
    QCOMPARE(f.field("Text11")->text(), proposed);
    // Focus arrives through the event loop, so it is polled rather than checked once.
    QTRY_VERIFY(f.field("Text11")->hasFocus());
    QVERIFY(!f.button("Command1")->isEnabled());
    for (const char *name : { "Text6", "Text5", "Text7", "Text8" })
        QVERIFY2(f.field(name)->text().isEmpty(), name);
    for (const char *name : { "Combo1", "Combo2", "Combo3" })
        QCOMPARE(f.list(name)->currentIndex(), -1);
    QCOMPARE(f.field("Text99")->text(), Module7::ToPersianDateText(QDate::currentDate(), 0));
    QVERIFY(!f.field("Text9")->text().isEmpty());
    QVERIFY(f.field("Text9")->isReadOnly());
}

// After 1, 2, 10, 3 the proposals run 4, 5, ... 9 and then jump over 10.
void TestRegistration::proposalFollowsStoredOrder()
{
    TestDataFolder data;
    for (const char *code : { "1", "2", "10", "3" })
        QVERIFY(data.addSubject(QLatin1String(code)));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    QStringList proposals;
    // Every round registers the code it was offered, so later proposals depend on codes this loop
    // stored as well as on the seeded ones.
    for (int i = 0; i < 7; ++i) {
        f.start();
        proposals << f.field("Text11")->text();
        f.fill(f.field("Text11")->text());
        f.save();
        QVERIFY(!f.panel()->isVisible());
    }
    QCOMPARE(proposals, (QStringList { "4", "5", "6", "7", "8", "9", "11" }));
    // No notice at all means none of the seven saves stopped at validation or at the duplicate
    // check.
    QVERIFY(prompts.notices.isEmpty());
}

// Saves eight times with one more field filled each time. Each save must give exactly one notice,
// naming the first field still missing, move focus to that control, keep the panel open and leave
// IDE empty.
void TestRegistration::emptyFieldsInOrder()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    QCOMPARE(f.field("Text11")->text(), QString()); // empty database: no proposal

    // Each step fills what the previous notice asked for; the sex is asked
    // before the age although the age comes first on the form.
    const QList<std::function<void()>> fillers {
        [&] { f.field("Text11")->setText(QStringLiteral("1")); },
        [&] { f.field("Text6")->setText(QStringLiteral("علي")); },
        [&] { f.field("Text5")->setText(QStringLiteral("رضايي")); },
        [&] { f.list("Combo2")->setCurrentIndex(0); },
        [&] { f.field("Text7")->setText(QStringLiteral("40")); },
        [&] { f.list("Combo1")->setCurrentIndex(0); },
        [&] { f.list("Combo3")->setCurrentIndex(0); },
        [&] { f.field("Text8")->setText(QStringLiteral("دکترا")); },
    };
    // Pairs each expected notice with the control that should then hold focus. Entry i matches
    // fillers[i], which supplies exactly that field before the next save.
    const QList<QPair<QString, QWidget *>> expected {
        { QStringLiteral("کد آزمودني را وارد کنيد"), f.field("Text11") },
        { QStringLiteral("نام آزمودني را وارد کنيد"), f.field("Text6") },
        { QStringLiteral("نام خانوادگي آزمودني را وارد کنيد"), f.field("Text5") },
        { QStringLiteral("جنسيت آزمودني را مشخص کنيد"), f.list("Combo2") },
        { QStringLiteral("سن آزمودني را وارد کنيد"), f.field("Text7") },
        { QStringLiteral("وضعيت تاهل آزمودني را مشخص کنيد"), f.list("Combo1") },
        { QStringLiteral("گروه را مشخص کنيد"), f.list("Combo3") },
        { QStringLiteral("ميزان تحصيلات آزمودني را وارد کنيد"), f.field("Text8") },
    };
    for (int i = 0; i < expected.size(); ++i) {
        // Cleared before every save so the comparison sees this save's notice alone.
        prompts.clear();
        f.save();
        QCOMPARE(prompts.notices, QStringList { expected[i].first });
        QTRY_VERIFY2(expected[i].second->hasFocus(), qPrintable(expected[i].first));
        QVERIFY(f.panel()->isVisible());
        QCOMPARE(count(data, QStringLiteral("IDE")), QStringLiteral("0"));
        fillers[i]();
    }
    // A blank-only name is as good as none.
    f.field("Text6")->setText(QStringLiteral("  "));
    prompts.clear();
    f.save();
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("نام آزمودني را وارد کنيد") });
    f.field("Text6")->setText(QStringLiteral("علي"));
    prompts.clear();
    f.save();
    QVERIFY(prompts.notices.isEmpty());
    // With every field set, the final save writes the subject under code 1.
    QCOMPARE(count(data, QStringLiteral("IDE"), QStringLiteral("1")), QStringLiteral("1"));
}

// One save writes a row under the same code into each of IDE, Answer and Answer2, leaves the
// answer columns empty, and the main window's Adodc2 record set counts the new row without a
// reload.
void TestRegistration::saveStoresThreeRows()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    f.fill(QString());
    // Digits of a Persian keyboard are stored as ASCII digits.
    f.field("Text11")->setText(QStringLiteral("۱۲"));
    f.field("Text7")->clear();
    f.field("Text7")->setFocus();
    // Typed rather than set, so the age goes through the key filter; the two typed digits reach
    // Sen as 35.
    GuiTest::typeText(f.field("Text7"), QStringLiteral("۳٥"));
    // Set explicitly so the stored Date is known. Time is read before saving because the test does
    // not choose it.
    f.field("Text99")->setText(QStringLiteral("۱۴۰۳/۰۱/۱۷"));
    const QString time = f.field("Text9")->text();
    f.save();
    QVERIFY(prompts.notices.isEmpty() && prompts.messages.isEmpty());
    QVERIFY(!f.panel()->isVisible());
    QVERIFY(f.button("Command1")->isEnabled());

    // Joins the columns with '|' so one scalar covers the whole row. In SQLite a NULL in any
    // column makes the whole concatenation NULL, which would fail the comparison. Group is quoted
    // because GROUP is an SQL keyword.
    const QString row = data.scalar(Db,
        QStringLiteral("SELECT Code||'|'||FName||'|'||LName||'|'||Sen||'|'||Jens||'|'||"
                       "Taahol||'|'||\"Group\"||'|'||Tahsil||'|'||Date||'|'||Time "
                       "FROM IDE"));
    QCOMPARE(row, QStringLiteral("12|مريم|احمدي|35|زن|متأهل|C|ليسانس|1403/01/17|") + time);
    for (const char *table : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(table), QStringLiteral("12")), QStringLiteral("1"));
    // COALESCE turns each NULL answer column into '', so an empty result means every sampled
    // column is unset.
    QCOMPARE(
        data.scalar(Db, QStringLiteral("SELECT COALESCE(\"1\",'')||COALESCE(\"100\",'')||COALESCE(A,'') FROM Answer")),
        QString());
    QCOMPARE(
        data.scalar(Db, QStringLiteral("SELECT COALESCE(\"101\",'')||COALESCE(\"187\",'') FROM Answer2")), QString());
    // The main window sees the new subject at once.
    QCOMPARE(w.recordSet(QStringLiteral("Adodc2"))->recordCount(), 1);
}

// With 7 stored, the proposal is 8. Overriding it with 7 must give the duplicate notice, keep the
// panel and the typed name, and leave each table with one row. Changing only the code to 9 then
// saves without refilling the other fields.
void TestRegistration::duplicateCode()
{
    TestDataFolder data;
    QVERIFY(data.addSubject(QStringLiteral("7")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    QCOMPARE(f.field("Text11")->text(), QStringLiteral("8"));
    f.fill(QStringLiteral("7"));
    f.save();
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("فردديگري با اين کد ثبت شده") });
    QVERIFY(f.panel()->isVisible());
    QCOMPARE(f.field("Text6")->text(), QStringLiteral("مريم"));
    for (const char *table : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(table)), QStringLiteral("1"));

    f.field("Text11")->setText(QStringLiteral("9"));
    prompts.clear();
    f.save();
    QVERIFY(prompts.notices.isEmpty());
    QVERIFY(!f.panel()->isVisible());
    for (const char *table : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(table), QStringLiteral("9")), QStringLiteral("1"));
    QCOMPARE(count(data, QStringLiteral("IDE"), QStringLiteral("7")), QStringLiteral("1"));
}

// Codes and names containing quotes reach the database unchanged, and the duplicate check still
// finds them afterwards.
void TestRegistration::quotesStoredExactly()
{
    TestDataFolder data;
    QVERIFY(data.addSubject(QStringLiteral("A'1")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    f.fill(QStringLiteral("A'1"));
    f.save();
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("فردديگري با اين کد ثبت شده") });

    f.field("Text11")->setText(QStringLiteral("B'2\""));
    f.field("Text6")->setText(QStringLiteral("O'Neil \"x\" '; DROP TABLE IDE; --"));
    prompts.clear();
    f.save();
    QVERIFY(prompts.notices.isEmpty());
    // The code B'2" is written here with its single quote doubled, as SQL requires inside a
    // literal.
    QCOMPARE(data.scalar(Db, QStringLiteral("SELECT FName FROM IDE WHERE Code = 'B''2\"'")),
        QStringLiteral("O'Neil \"x\" '; DROP TABLE IDE; --"));
    for (const char *table : { "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(table), QStringLiteral("B'2\"")), QStringLiteral("1"));

    // And the code is found again: the next registration refuses it.
    f.start();
    f.fill(QStringLiteral("B'2\""));
    f.save();
    // prompts was left empty by the previous save, so the list holds only this notice.
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("فردديگري با اين کد ثبت شده") });
}

// Command10 closes the panel without writing. The record set is not dirty, so no pending row is
// left. Because nothing was stored, a new start proposes 2 again.
void TestRegistration::cancelThrowsRowAway()
{
    TestDataFolder data;
    QVERIFY(data.addSubject(QStringLiteral("1")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    f.fill(QStringLiteral("2"));
    f.button("Command10")->click();
    QVERIFY(!f.panel()->isVisible());
    QVERIFY(f.button("Command1")->isEnabled());
    QVERIFY(!w.recordSet(QStringLiteral("Adodc2"))->isDirty());
    QCOMPARE(count(data, QStringLiteral("IDE")), QStringLiteral("1"));
    // A new start begins blank, with the proposal again.
    f.start();
    QCOMPARE(f.field("Text11")->text(), QStringLiteral("2"));
    QCOMPARE(f.field("Text6")->text(), QString());
    QCOMPARE(count(data, QStringLiteral("IDE")), QStringLiteral("1"));
}

// Runs the same check with one subject seeded and with none.
void TestRegistration::otherCommandThrowsRowAway_data()
{
    QTest::addColumn<bool>("emptyDatabase");
    QTest::newRow("subjects stored") << false;
    QTest::newRow("empty database") << true;
}

// Leaving a begun registration by another command drops it: nothing of it
// is written later, not even when the table was empty.
void TestRegistration::otherCommandThrowsRowAway()
{
    QFETCH(bool, emptyDatabase);
    TestDataFolder data;
    if (!emptyDatabase)
        QVERIFY(data.addSubject(QStringLiteral("1")));
    // Taken before the form opens so the final count can be compared with the starting one.
    const QString before = count(data, QStringLiteral("IDE"));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    f.fill(QStringLiteral("50"));
    // Command9 is the other command that leaves the begun registration.
    f.button("Command9")->click();
    QVERIFY(!f.panel()->isVisible());
    QVERIFY(f.button("Command1")->isEnabled());
    f.start();
    QCOMPARE(f.field("Text6")->text(), QString());
    // The workbook import opens over the main window; it is closed at once.
    GuiTest::whenDialogShows([](QDialog *d) { d->reject(); });
    // Counted after this second command, so a row still pending from Command9 would show up here.
    f.button("Command5")->click();
    QCOMPARE(count(data, QStringLiteral("IDE")), before);
    QCOMPARE(count(data, QStringLiteral("IDE"), QStringLiteral("50")), QStringLiteral("0"));
}

// Esc on the open sex list closes the list, nothing else; Esc with a typed
// registration asks before it is thrown away (Enter keeps it), and leaves
// only on Yes.  Real keys, a real list, a real question.
void TestRegistration::escClosesTheOpenListFirst()
{
    // No prompt hook is installed, because this test has no PromptRecorder and answers a real
    // message box itself.
    QVERIFY(!Prompts::hook());
    TestDataFolder data;
    // Created on the heap with WA_DeleteOnClose, and watched through QPointer, so the test can
    // tell whether the final Yes closed and deleted the window.
    auto *w = new Frm1;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Frm1> alive(w);
    showActive(w);
    Form f { w };
    // Keys go where the keyboard is, the main window when nothing has focus.
    auto esc = [w] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape); };
    f.start();
    QLineEdit *first = f.field("Text6");
    first->setFocus();
    GuiTest::typeText(first, QStringLiteral("مريم"));
    QPointer<QComboBox> sex = f.list("Combo2");
    sex->setFocus();
    // F4 opens the combo box's popup list.
    QTest::keyClick(sex, Qt::Key_F4);
    QTRY_VERIFY(sex->view()->isVisible());
    esc();
    // The combo box may already be gone along with its window, hence the null check.
    QTRY_VERIFY(!sex || !sex->view()->isVisible());
    QVERIFY(alive && w->isVisible());
    QVERIFY(f.panel()->isVisible());
    QCOMPARE(first->text(), QStringLiteral("مريم"));
    // No exitpro window yet, so this Esc did not start leaving the program.
    QVERIFY(GuiTest::findTopLevel(QStringLiteral("exitpro")) == nullptr);

    QString asked;
    // whenShown answers the next message box; Return picks its default button.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return); // No, the default
    });
    esc();
    QCOMPARE(asked, QStringLiteral("ثبت نام آزمودني ذخيره نشده است. بدون ذخيره خارج مي شويد؟"));
    QVERIFY(alive && w->isVisible());
    QCOMPARE(first->text(), QStringLiteral("مريم"));

    // (The offscreen platform gives the keyboard back to no window.)
    showActive(w);
    GuiTest::whenShown<QMessageBox>([](QMessageBox *box) { GuiTest::clickButton(box, QMessageBox::Yes); });
    esc();
    // Polled because deletion under WA_DeleteOnClose happens later in the event loop.
    QTRY_VERIFY(alive.isNull());
    QVERIFY(GuiTest::findTopLevel(QStringLiteral("exitpro")));
    // Closed here so the window does not outlive this test.
    GuiTest::closeWindows(QStringLiteral("exitpro"));
    QCOMPARE(data.scalar(Db, QStringLiteral("SELECT COUNT(*) FROM IDE")), QStringLiteral("0"));
}

// Each refused key adds exactly one notice and is not entered. Here a, ب and space are refused,
// giving three notices, while the Persian 4 is entered as 4. Of the typed 27, only the 2 fits the
// two-character limit, and the refused 7 adds no notice. Backspace, Return and Left add none
// either.
void TestRegistration::ageKeyFilter()
{
    TestDataFolder data;
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    QLineEdit *age = f.field("Text7");
    age->setFocus();
    QTRY_VERIFY(age->hasFocus());
    GuiTest::typeText(age, QStringLiteral("a"));
    QCOMPARE(age->text(), QString());
    QCOMPARE(prompts.notices, QStringList { QStringLiteral("شما بايد عدد وارد كنيد") });
    GuiTest::typeText(age, QStringLiteral("۴"));
    GuiTest::typeText(age, QStringLiteral("ب"));
    GuiTest::typeText(age, QStringLiteral(" "));
    QCOMPARE(prompts.notices.size(), 3);
    GuiTest::typeText(age, QStringLiteral("27"));
    QCOMPARE(age->text(), QStringLiteral("42")); // two characters at most
    QTest::keyClick(age, Qt::Key_Backspace);
    QCOMPARE(age->text(), QStringLiteral("4"));
    QTest::keyClick(age, Qt::Key_Return);
    QTest::keyClick(age, Qt::Key_Left);
    QCOMPARE(prompts.notices.size(), 3);

    // Pasting goes round the key filter: only the digits are kept.
    age->clear();
    QApplication::clipboard()->setText(QStringLiteral("a۳x"));
    QTest::keyClick(age, Qt::Key_V, Qt::ControlModifier);
    // From a۳x only the digit is kept, and it becomes the ASCII 3.
    QCOMPARE(age->text(), QStringLiteral("3"));
}

// Each row names the table whose writes are made to fail.
void TestRegistration::failedWriteLosesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("IDE refuses") << "IDE";
    QTest::newRow("Answer refuses") << "Answer";
    QTest::newRow("Answer2 refuses") << "Answer2";
}

// The three rows are written together or not at all; a refused write is
// reported and the form keeps everything, so that saving again works once
// the store accepts writes.
void TestRegistration::failedWriteLosesNothing()
{
    QFETCH(QString, table);
    TestDataFolder data;
    QVERIFY(data.addSubject(QStringLiteral("1")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    f.fill(QStringLiteral("2"));
    const QString date = f.field("Text99")->text();
    // The DROP TRIGGER loop below shows how this works: it installs insert, update and delete
    // triggers named fail_<kind>_<table> that make the table refuse writes.
    QVERIFY(data.failWrites(Db, table));
    f.save();

    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
    QVERIFY(prompts.messages[0].text.contains(QStringLiteral("ذخيره نشد")));
    QVERIFY(prompts.notices.isEmpty());
    // Even when only Answer or Answer2 refuses, no table holds a row for 2, so the three rows are
    // undone together.
    for (const char *t : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(t), QStringLiteral("2")), QStringLiteral("0"));
    QVERIFY(f.panel()->isVisible());
    // The registration is still open, so Command1 stays disabled.
    QVERIFY(!f.button("Command1")->isEnabled());
    QCOMPARE(f.field("Text11")->text(), QStringLiteral("2"));
    QCOMPARE(f.field("Text6")->text(), QStringLiteral("مريم"));
    QCOMPARE(f.field("Text8")->text(), QStringLiteral("ليسانس"));
    // The date is unchanged, so the retry stores the date from the first attempt.
    QCOMPARE(f.field("Text99")->text(), date);
    QCOMPARE(f.list("Combo2")->currentText(), QStringLiteral("زن"));

    for (const char *kind : { "ins", "upd", "del" })
        QVERIFY(data.exec(Db, QStringLiteral("DROP TRIGGER fail_%1_%2").arg(QLatin1String(kind), table)));
    prompts.clear();
    // Saves again with the form as left by the failure, with nothing retyped.
    f.save();
    QVERIFY(prompts.messages.isEmpty() && prompts.notices.isEmpty());
    QVERIFY(!f.panel()->isVisible());
    const QString row = data.scalar(Db,
        QStringLiteral("SELECT FName||'|'||Jens||'|'||Taahol||'|'||\"Group\"||'|'||Date "
                       "FROM IDE WHERE Code = '2'"));
    QCOMPARE(row, QStringLiteral("مريم|زن|متأهل|C|") + date);
    for (const char *t : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(t), QStringLiteral("2")), QStringLiteral("1"));
}

// Another program holds DBpalor.mdb: the program waits a moment, the
// windows still painting, then says so in Persian; nothing is half-written
// and the form keeps what was typed.
void TestRegistration::fileHeldByAnotherProgram()
{
    TestDataFolder data;
    QVERIFY(data.addSubject(QStringLiteral("1")));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };

    QProcess holder;
    // Opens the database file in an external sqlite3 shell that acts as the other program.
    holder.start(QStringLiteral("sqlite3"), { data.file(Db) });
    if (!holder.waitForStarted())
        QSKIP("sqlite3 is not installed");
    // Takes an exclusive lock. The printed row lets waitForReadyRead confirm the lock is held
    // before the form starts.
    holder.write("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 'held';\n");
    QVERIFY(holder.waitForReadyRead(5000));

    // Opening the form: the code cannot be proposed, and the user is told.
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    // Ticks every 100 ms. More than three ticks during start means the event loop kept running for
    // over 300 ms of waiting.
    QTimer painter;
    connect(&painter, &QTimer::timeout, [&ticks] { ++ticks; });
    painter.start(100);
    // start reads stored codes to make its proposal, so it already meets the lock here.
    f.start();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("در دست برنامه ديگري است")),
        qPrintable(prompts.messages[0].text));
    QVERIFY(ticks > 3); // the event loop kept running while waiting
    QVERIFY(f.panel()->isVisible());

    f.fill(QStringLiteral("2"));
    prompts.clear();
    f.save();
    const qint64 waited = clock.elapsed();
    // The whole time from start through save must stay under 12 seconds.
    QVERIFY2(waited < 12000, qPrintable(QString::number(waited)));
    QCOMPARE(prompts.messages.size(), 1);
    const QString text = prompts.messages[0].text;
    QVERIFY2(text.contains(QStringLiteral("در دست برنامه ديگري است")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("locked"))); // the driver's words on their own line
    QVERIFY(f.panel()->isVisible());
    QCOMPARE(f.field("Text11")->text(), QStringLiteral("2"));
    QCOMPARE(f.field("Text6")->text(), QStringLiteral("مريم"));

    // Ending the shell releases the lock.
    holder.write(".quit\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished());
    for (const char *t : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(t), QStringLiteral("2")), QStringLiteral("0"));

    // The other program gone, saving again stores the subject.
    prompts.clear();
    QTest::mouseClick(f.button("Command8"), Qt::LeftButton);
    QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
    for (const char *t : { "IDE", "Answer", "Answer2" })
        QCOMPARE(count(data, QLatin1String(t), QStringLiteral("2")), QStringLiteral("1"));
}

// A restore of an older database leaves saved interpretations of subjects
// the database no longer has: their codes are not given to new subjects,
// who would otherwise inherit another person's interpretation.
void TestRegistration::codeOfAnInterpretationLeftByARestore()
{
    TestDataFolder data;
    for (const char *code : { "1", "2", "3" })
        QVERIFY(data.addSubject(QLatin1String(code)));
    QVERIFY(data.exec(QStringLiteral("ThemeB.skn"),
        "INSERT INTO TafSave (Code, Comment) VALUES ('4', 'تفسير آزمودني قبلي 4'), ('5', 'تفسير قبلي 5')"));
    PromptRecorder prompts;
    Frm1 w;
    showActive(&w);
    Form f { &w };
    f.start();
    QCOMPARE(f.field("Text11")->text(), QStringLiteral("6"));

    // The Persian digit is read as 4 and refused with a message box rather than a notice. Nothing
    // is written under 4.
    f.fill(QStringLiteral("۴"));
    f.save();
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY(prompts.messages[0].text.contains(QStringLiteral("تفسيري از آزمودني ديگري")));
    QVERIFY(f.panel()->isVisible());
    QCOMPARE(count(data, QStringLiteral("IDE"), QStringLiteral("4")), QStringLiteral("0"));

    f.fill(QStringLiteral("6"));
    f.save();
    QVERIFY(!f.panel()->isVisible());
    QCOMPARE(count(data, QStringLiteral("IDE"), QStringLiteral("6")), QStringLiteral("1"));
    // The leftover interpretation is untouched by the refused and the later saves.
    QCOMPARE(data.scalar(QStringLiteral("ThemeB.skn"), "SELECT Comment FROM TafSave WHERE Code = '4'"),
        QStringLiteral("تفسير آزمودني قبلي 4"));
}

PALLORA_GUI_TEST_MAIN(TestRegistration)
#include "tst_registration.moc"
