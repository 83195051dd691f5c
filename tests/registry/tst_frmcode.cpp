/*
 * Drives the subject lookup window FrmCode through its own controls against a throwaway data
 * folder. It checks the window's layout, its three pickers (first name, last name, group), its
 * paged subject list and deleting a subject by code. Before each test, init builds a fresh
 * TestDataFolder, seeds five subjects and installs a PromptRecorder; cleanup deletes the window,
 * the recorder and the folder. Tests find controls by object name with child() and read the grid
 * through listed(), which first fetches every page. They then compare the recorder's notices and
 * messages, or count stored rows with rows(). Answers to a question are queued on the recorder
 * before the action that asks it.
 */
#include "app/Frm1.h"
#include "registry/FrmCode.h"
#include "registry/SubjectListModel.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTableView>

namespace
{
// The four texts the window is expected to show, identified by how the tests use them. NeedCode
// follows an empty or blank code and NoSuchCode a code that is not stored. AreYouSure is the
// deletion question, checked as the first message, and Deleted follows a deletion that removed
// every row.
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSuchCode = QStringLiteral("فردي با اين کد وجود ندارد");
const QString Deleted = QStringLiteral("حذف با موفقيت انجام گرفت");
const QString AreYouSure = QStringLiteral("آيا براي حذف کردن مطمئن هستيد؟");

// Makes an SQL string literal by doubling each single quote, so seeding and counting store and
// match such names literally; O'Brien becomes 'O''Brien'.
QString sql(const QString &text)
{
    // QString::replace works in place, so the const argument is copied first.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// A missing control ends the whole run through qFatal instead of failing one check, so a renamed
// object name stops the tests at once; T defaults to QWidget.
template <class T = QWidget> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

// The codes the grid lists, after it has read every page.
QStringList listed(FrmCode *w)
{
    // The model reads lazily, so rowCount alone covers only the pages already read; fetching until
    // canFetchMore is false makes the comparison see every subject.
    SubjectListModel *m = w->subjectList();
    while (m->canFetchMore({}))
        m->fetchMore({});
    QStringList codes;
    for (int r = 0; r < m->rowCount(); ++r)
        codes << m->code(r);
    return codes;
}

} // namespace

// Each slot runs between init and cleanup, so every test starts from the same five seeded subjects
// and a window it creates itself.
class TestFrmCode : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layout();
    void pickersReplaceEachOther_data();
    void pickersReplaceEachOther();
    void quotesAndWildcardsAreText_data();
    void quotesAndWildcardsAreText();
    void pickersListEachNameOnce();
    void eitherYehAndKaf_data();
    void eitherYehAndKaf();
    void escClosesTheCompleterFirst();
    void onePickReadsTheListOnce_data();
    void onePickReadsTheListOnce();
    void unreadableListIsTold();
    void deletion_data();
    void deletion();
    void deletionWithRealPrompts();
    void handoverFromTheMainWindow();
    void largeTablesAreReadAPageAtATime();

private:
    // Adds one subject with its answer rows; withSaved also stores a saved interpretation for it.
    void addPerson(
        const QString &code, const QString &first, const QString &last, const QString &group, bool withSaved = false);
    // Counts the rows of one code in a table of the given file.
    int rows(const QString &file, const QString &table, const QString &code) const;

    // Replaced by a new folder in every init, so writes made by one test never reach the next.
    TestDataFolder *m_folder = nullptr;
    // Set to null by deletionWithRealPrompts so that real message boxes appear, which makes
    // cleanup's delete a no-op.
    PromptRecorder *m_prompts = nullptr;
    // A QPointer, so cleanup's delete does nothing when a test never made a window or the window
    // was destroyed on closing.
    QPointer<FrmCode> m_window;
};

// Seeds codes 10 to 14. Codes 10 and 11 share a last name, codes 10 and 12 share a first name, and
// 11, 12 and 14 are in group C. Only codes 10 and 12 have a saved interpretation. No subject is in
// groups D to G.
void TestFrmCode::init()
{
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    m_prompts = new PromptRecorder;
    addPerson("10", "علي", "رضايي", "A", true);
    addPerson("11", "مريم", "رضايي", "C");
    addPerson("12", "علي", "احمدي", "C", true);
    addPerson("13", "سارا", "کريمي", "B");
    addPerson("14", "رضا", "محمدي", "C");
}

void TestFrmCode::cleanup()
{
    // Deleting a null pointer does nothing, which covers tests that built no window or dropped the
    // recorder.
    delete m_window;
    delete m_prompts;
    delete m_folder;
}

// Every subject gets a row in IDE, Answer and Answer2 in the main file, and optionally in TafSave
// in the ThemeB file; these four tables are the ones the deletion checks count. Calling this twice
// with one code adds duplicate rows.
void TestFrmCode::addPerson(
    const QString &code, const QString &first, const QString &last, const QString &group, bool withSaved)
{
    // Group is quoted because GROUP is an SQL keyword.
    QVERIFY(m_folder->exec(Schema::MainFile,
        QStringLiteral("INSERT INTO IDE (Code, FName, LName, \"Group\") VALUES (%1, %2, %3, %4)")
            .arg(sql(code), sql(first), sql(last), sql(group))));
    QVERIFY(m_folder->exec(Schema::MainFile, QStringLiteral("INSERT INTO Answer (Code) VALUES (%1)").arg(sql(code))));
    QVERIFY(m_folder->exec(Schema::MainFile, QStringLiteral("INSERT INTO Answer2 (Code) VALUES (%1)").arg(sql(code))));
    if (withSaved)
        QVERIFY(m_folder->exec(Schema::ThemeBFile,
            QStringLiteral("INSERT INTO TafSave (Code, Comment) VALUES (%1, 'تفسير')").arg(sql(code))));
}

// The table name goes in as a quoted identifier and the code through sql(), so codes with quotes
// count correctly.
int TestFrmCode::rows(const QString &file, const QString &table, const QString &code) const
{
    return m_folder->scalar(file, QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE Code = %2").arg(table, sql(code)))
        .toInt();
}

// Pins the window's title, fixed size and position, the grid captions and first column width, the
// initial list of all five codes in code order, the group letters A to G, and the empty pickers.
void TestFrmCode::layout()
{
    m_window = new FrmCode;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("کد آزمودني"));
    QCOMPARE(m_window->size(), QSize(695, 515));
    QCOMPARE(m_window->pos(), QPoint(156, 51));
    auto *grid = child<QTableView>(m_window, "DataGrid1");
    QStringList captions;
    for (int c = 0; c < 4; ++c)
        captions << grid->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList { "کد", "نام", "نام خانوادگي", "گروه" }));
    QCOMPARE(grid->columnWidth(0), 61);
    QCOMPARE(listed(m_window), (QStringList { "10", "11", "12", "13", "14" }));
    // Row 1 is code 11, column 2 its last name.
    QCOMPARE(grid->model()->index(1, 2).data().toString(), QStringLiteral("رضايي"));
    auto *group = child<QComboBox>(m_window, "Combo3");
    QStringList letters;
    for (int i = 0; i < group->count(); ++i)
        letters << group->itemText(i);
    QCOMPARE(letters, (QStringList { "A", "B", "C", "D", "E", "F", "G" }));
    for (const char *name : { "DataCombo6", "DataCombo1", "Combo3" })
        QVERIFY(child<QComboBox>(m_window, name)->currentText().isEmpty());
    QCOMPARE(child<QGroupBox>(m_window, "Frame1")->title(), QStringLiteral("حذف کردن آزمودني"));
    QCOMPARE(child<QPushButton>(m_window, "Command2")->text(), QStringLiteral("حذف "));
    QCOMPARE(child<QPushButton>(m_window, "Command6")->text(), QStringLiteral("خروج"));
    // Every control inside the window.
    for (QWidget *w : m_window->findChildren<QWidget *>())
        if (w->isVisible() && w->parentWidget() == m_window)
            QVERIFY2(m_window->rect().contains(w->geometry()), qPrintable(w->objectName()));

    // The screenshot is taken only when this environment variable names a folder; a last name and
    // a code are filled in first so the picture shows a filtered list.
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        GuiTest::typeText(child<QComboBox>(m_window, "DataCombo1")->lineEdit(), QStringLiteral("رضايي"));
        child<QLineEdit>(m_window, "Text3")->setText(QStringLiteral("11"));
        // Lets the filtered grid repaint before grab() captures it.
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/FrmCode.png")));
    }
}

void TestFrmCode::pickersReplaceEachOther_data()
{
    // Picks in turn, each "picker:text"; the codes listed after the last.
    QTest::addColumn<QStringList>("picks");
    // The expected codes after the last pick, in list order.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("left"); // the only picker still showing a text
    // The last pick replaces the earlier filter rather than narrowing it: group C lists 11, 12 and
    // 14, whereas keeping the last name as well would leave only 11.
    QTest::newRow("group C after a last name")
        << QStringList { "DataCombo1:رضايي", "Combo3:C" } << QStringList { "11", "12", "14" } << "Combo3";
    QTest::newRow("last name after a group")
        << QStringList { "Combo3:C", "DataCombo1:رضايي" } << QStringList { "10", "11" } << "DataCombo1";
    QTest::newRow("first name after a last name")
        << QStringList { "DataCombo1:احمدي", "DataCombo6:علي" } << QStringList { "10", "12" } << "DataCombo6";
    QTest::newRow("last name after a first name")
        << QStringList { "DataCombo6:علي", "DataCombo1:رضايي" } << QStringList { "10", "11" } << "DataCombo1";
    // Group G has no subjects, so the list is empty, and no notice is expected for that.
    QTest::newRow("group without subjects") << QStringList { "Combo3:G" } << QStringList() << "Combo3";
    QTest::newRow("a name nobody has") << QStringList { "DataCombo6:زهرا" } << QStringList() << "DataCombo6";
}

void TestFrmCode::pickersReplaceEachOther()
{
    QFETCH(QStringList, picks);
    QFETCH(QStringList, codes);
    QFETCH(QString, left);
    m_window = new FrmCode;
    m_window->show();
    for (const QString &pick : picks) {
        const QString picker = pick.section(':', 0, 0), text = pick.section(':', 1);
        auto *combo = child<QComboBox>(m_window, picker);
        // The name pickers are editable and filter per keystroke; the group picker is not
        // editable.
        if (combo->isEditable()) {
            // Typed letter by letter: every keystroke narrows the list anew.
            combo->lineEdit()->setFocus();
            // Select-all and Backspace clear any earlier text so the typed text replaces it
            // instead of appending.
            combo->lineEdit()->selectAll();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
            GuiTest::typeText(combo->lineEdit(), text);
        } else {
            combo->setFocus();
            // A key press on a non-editable QComboBox selects the item starting with that letter.
            QTest::keyClick(combo, text.at(0).toLatin1());
        }
        QCOMPARE(combo->currentText(), text);
    }
    QCOMPARE(listed(m_window), codes);
    for (const char *name : { "DataCombo6", "DataCombo1", "Combo3" }) {
        auto *combo = child<QComboBox>(m_window, name);
        // Only the picker named in left keeps its text; each earlier pick has been cleared.
        QCOMPARE(combo->currentText().isEmpty(), left != QLatin1String(name));
    }
    // An empty result is shown as an empty list, not announced.
    QVERIFY(m_prompts->notices.isEmpty());
}

void TestFrmCode::quotesAndWildcardsAreText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "O'Brien";
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_";
    // The last two rows would change the query's meaning if pasted unquoted into SQL.
    QTest::newRow("SQL text") << "' OR '1'='1";
    QTest::newRow("double quote") << "x\"y";
    QTest::newRow("semicolon") << "a'; DELETE FROM IDE; --";
}

// Names and codes holding quotes, wildcards or SQL are plain text: they
// match exactly their own subject, and nothing fails.
void TestFrmCode::quotesAndWildcardsAreText()
{
    QFETCH(QString, name);
    // The same text serves as code and both names, so typing it in the code field deletes exactly
    // this subject, saved interpretation included.
    addPerson(name, name, name, "D", true);
    addPerson("20", "a" + name, "b", "D"); // would match a LIKE pattern
    m_window = new FrmCode;
    m_window->show();
    for (const char *picker : { "DataCombo6", "DataCombo1" }) {
        child<QComboBox>(m_window, picker)->setEditText(name);
        // Only the exact name is listed, not code 20, whose first name merely contains it.
        QCOMPARE(listed(m_window), QStringList { name });
    }
    m_prompts->answers.enqueue(QMessageBox::Yes);
    auto *code = child<QLineEdit>(m_window, "Text3");
    code->setText(name);
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(m_prompts->notices, QStringList { Deleted });
    QCOMPARE(rows(Schema::MainFile, "IDE", name), 0);
    QCOMPARE(rows(Schema::ThemeBFile, "TafSave", name), 0);
    // The seeded five plus code 20 remain, proving nothing else was deleted; the semicolon row
    // would otherwise have emptied IDE.
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT COUNT(*) FROM IDE"), QStringLiteral("6"));
    // Codes 10 and 12 keep their saved interpretations after this subject's one is removed.
    QCOMPARE(m_folder->scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), QStringLiteral("2"));
}

void TestFrmCode::pickersListEachNameOnce()
{
    // Code 15 repeats both names of code 10, so duplicates must collapse in the pickers.
    addPerson("15", "علي", "رضايي", "D");
    m_window = new FrmCode;
    auto *first = child<QComboBox>(m_window, "DataCombo6");
    QStringList names;
    for (int i = 0; i < first->count(); ++i)
        names << first->itemText(i);
    QCOMPARE(names.count(QStringLiteral("علي")), 1);
    QCOMPARE(names.size(), 4); // علي، مريم، سارا، رضا
    auto *last = child<QComboBox>(m_window, "DataCombo1");
    QCOMPARE(last->count(), 4); // رضايي، احمدي، کريمي، محمدي
    // Completion offers the names that start with what is typed.
    last->lineEdit()->setFocus();
    // Typing only the first letter narrows the completer to names starting with it; the other last
    // names start differently.
    GuiTest::typeText(last->lineEdit(), QStringLiteral("ر"));
    QStringList offered = qobject_cast<QStringListModel *>(last->completer()->model())->stringList();
    QCOMPARE(offered, QStringList { QStringLiteral("رضايي") });
}

// A name typed with the Arabic yeh or kaf (ي ك) finds it stored with the
// Persian ones (ی ک), and the other way round; the pickers list such a name
// once; nothing stored changes.
void TestFrmCode::eitherYehAndKaf_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("first name, Persian yeh")
        << "DataCombo6" << QStringLiteral("علی") << QStringList { "10", "12", "15" };
    QTest::newRow("first name, Arabic yeh")
        << "DataCombo6" << QStringLiteral("علي") << QStringList { "10", "12", "15" };
    QTest::newRow("last name, both forms mixed")
        << "DataCombo1" << QStringLiteral("كریمي") << QStringList { "13", "15", "16" };
    QTest::newRow("last name, all Persian")
        << "DataCombo1" << QStringLiteral("کریمی") << QStringList { "13", "15", "16" };
    QTest::newRow("another name stays apart") << "DataCombo1" << QStringLiteral("رضایی") << QStringList { "10", "11" };
}

// Each row types one spelling and expects every subject whose name folds to the same letters,
// shown in code order.
void TestFrmCode::eitherYehAndKaf()
{
    QFETCH(QString, picker);
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    // The two added subjects spell the seeded first names and last name with the other letter
    // forms, so matching must ignore the yeh and kaf difference.
    addPerson("15", QStringLiteral("علی"), QStringLiteral("کریمی"), "D"); // all Persian letters
    addPerson("16", QStringLiteral("مریم"), QStringLiteral("كريمي"), "D"); // all Arabic letters
    m_window = new FrmCode;
    m_window->show();
    auto *combo = child<QComboBox>(m_window, picker);
    combo->lineEdit()->setFocus();
    GuiTest::typeText(combo->lineEdit(), typed);
    QCOMPARE(listed(m_window), codes);

    // Each name once in the pickers, as it was first stored.
    QStringList firstNames, lastNames;
    for (int i = 0; i < child<QComboBox>(m_window, "DataCombo6")->count(); ++i)
        firstNames << child<QComboBox>(m_window, "DataCombo6")->itemText(i);
    for (int i = 0; i < child<QComboBox>(m_window, "DataCombo1")->count(); ++i)
        lastNames << child<QComboBox>(m_window, "DataCombo1")->itemText(i);
    // Still four first names and four last names, because codes 15 and 16 add only spelling
    // variants of names already listed.
    QCOMPARE(firstNames.size(), 4); // علي، مريم، سارا، رضا
    QCOMPARE(lastNames.size(), 4); // رضايي، احمدي، کريمي، محمدي
    // Completion offers the name whichever form the first letter was typed in.
    auto *last = child<QComboBox>(m_window, "DataCombo1");
    last->lineEdit()->setFocus();
    last->lineEdit()->clear();
    // The Arabic kaf still offers the one last name starting with a kaf in either form.
    GuiTest::typeText(last->lineEdit(), QStringLiteral("ك"));
    QCOMPARE(qobject_cast<QStringListModel *>(last->completer()->model())->stringList().size(), 1);
    // Concatenating both columns checks both stored names in one query.
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT FName || LName FROM IDE WHERE Code = '15'"),
        QStringLiteral("علیکریمی"));
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT FName || LName FROM IDE WHERE Code = '16'"),
        QStringLiteral("مریمكريمي"));
}

// Esc on the open name completer closes the completer and leaves the lookup
// open with what was typed; the next Esc closes the lookup.
void TestFrmCode::escClosesTheCompleterFirst()
{
    m_window = new FrmCode;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Popups and key events need the window to be active; QTRY polls because activation arrives
    // asynchronously.
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    auto *last = child<QComboBox>(m_window, "DataCombo1");
    last->lineEdit()->setFocus();
    GuiTest::typeText(last->lineEdit(), QStringLiteral("ر"));
    // The completer popup opens after the typing is processed, hence the polling.
    QTRY_VERIFY(last->completer()->popup()->isVisible());
    // The open list has the keyboard.
    QVERIFY(QApplication::activePopupWidget());
    // The Esc goes to the popup because it holds the keyboard while open.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!last->completer()->popup()->isVisible());
    QVERIFY(m_window && m_window->isVisible());
    QCOMPARE(last->currentText(), QStringLiteral("ر"));
    // The second Esc goes to whichever control has focus, falling back to the window itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.data(), Qt::Key_Escape);
    // The null check covers the window being destroyed when it closes, which clears the QPointer.
    QTRY_VERIFY(!m_window || !m_window->isVisible());
}

// A pick is announced twice (the text changed, the item was activated):
// the list is read once all the same.
void TestFrmCode::onePickReadsTheListOnce_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("text");
    QTest::newRow("group by key") << "Combo3"
                                  << "C";
    QTest::newRow("last name typed, Enter") << "DataCombo1" << QStringLiteral("رضايي");
    QTest::newRow("first name typed, Enter") << "DataCombo6" << QStringLiteral("علي");
}

void TestFrmCode::onePickReadsTheListOnce()
{
    QFETCH(QString, picker);
    QFETCH(QString, text);
    m_window = new FrmCode;
    m_window->show();
    auto *combo = child<QComboBox>(m_window, picker);
    // Each modelReset on the subject list counts as one read of it.
    QSignalSpy reads(m_window->subjectList(), &QAbstractItemModel::modelReset);
    if (combo->isEditable()) {
        combo->lineEdit()->setFocus();
        GuiTest::typeText(combo->lineEdit(), text);
        const int typed = reads.count();
        // One read per typed character: a three-letter name gives three resets.
        QCOMPARE(typed, text.size()); // each keystroke narrows the list
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        // Enter only announces the same pick again, so the count must not change.
        QCOMPARE(reads.count(), typed);
    } else {
        combo->setFocus();
        QTest::keyClick(combo, text.at(0).toLatin1());
        // The key press both changes the text and activates the item, yet reads once.
        QCOMPARE(reads.count(), 1);
    }
    // The filter the list was read with is exactly the picked text.
    QCOMPARE(m_window->subjectList()->filterValue(), text);
}

// A list that cannot be read is told, not shown as a group without
// subjects, once for one pick; the next pick reads it again.
void TestFrmCode::unreadableListIsTold()
{
    m_window = new FrmCode;
    m_window->show();
    // Renaming the table after the window has opened makes only the next read fail.
    QVERIFY(m_folder->exec(Schema::MainFile, "ALTER TABLE IDE RENAME TO IDE_away"));
    auto *group = child<QComboBox>(m_window, "Combo3");
    group->setFocus();
    QTest::keyClick(group, 'C');
    // Exactly one warning for this one pick, even though it is announced twice.
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].icon, QMessageBox::Warning);
    QVERIFY2(
        m_prompts->messages[0].text.contains(QStringLiteral("خوانده نشد")), qPrintable(m_prompts->messages[0].text));
    QVERIFY(listed(m_window).isEmpty());

    QVERIFY(m_folder->exec(Schema::MainFile, "ALTER TABLE IDE_away RENAME TO IDE"));
    // Home selects the first item, group A, whose only subject is code 10.
    QTest::keyClick(group, Qt::Key_Home); // group A
    QCOMPARE(listed(m_window), QStringList { "10" });
    // No new warning for the successful read, and no notice either.
    QCOMPARE(m_prompts->messages.size(), 1);
    QVERIFY(m_prompts->notices.isEmpty());
}

void TestFrmCode::deletion_data()
{
    // The text typed into the code field before deleting.
    QTest::addColumn<QString>("typed");
    // "file/table" whose writes fail; with "skip:", whose deletions the file
    // skips without an error (a trigger that ignores them)
    QTest::addColumn<QString>("brokenTable");
    QTest::addColumn<bool>("sure"); // the answer to the question
    // Enter in the code field instead of clicking the delete button.
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("messages"); // other boxes: the question, a failure
    QTest::addColumn<QList<int>>("left"); // rows of code 12 left in IDE, Answer, Answer2, TafSave
    // all: code 12 keeps its row in each of the four tables; none: it is gone from all four.
    const QList<int> all { 1, 1, 1, 1 }, none { 0, 0, 0, 0 };
    QTest::newRow("all four tables") << "12" << QString() << true << false << QStringList { Deleted } << 1 << none;
    QTest::newRow("Enter in the code field")
        << "12" << QString() << true << true << QStringList { Deleted } << 1 << none;
    // Persian digits are taken as the code 12.
    QTest::newRow("Persian digits") << "۱۲" << QString() << true << true << QStringList { Deleted } << 1 << none;
    // Answering No: the question is the one message, and nothing is deleted or announced.
    QTest::newRow("No") << "12" << QString() << false << true << QStringList() << 1 << all;
    // An unknown or empty code brings a notice without the question.
    QTest::newRow("unknown code") << "99" << QString() << true << true << QStringList { NoSuchCode } << 0 << all;
    QTest::newRow("empty code") << "" << QString() << true << true << QStringList { NeedCode } << 0 << all;
    QTest::newRow("blanks only") << "  " << QString() << true << false << QStringList { NeedCode } << 0 << all;
    // A failure in either file leaves all four rows, so a deletion across the two files takes
    // effect in full or not at all; the second message is the failure.
    QTest::newRow("failure in ThemeB.skn") << "12"
                                           << "ThemeB.skn/TafSave" << true << true << QStringList() << 2 << all;
    QTest::newRow("failure in DBpalor.mdb") << "12"
                                            << "DBpalor.mdb/Answer2" << true << true << QStringList() << 2 << all;
    // A deletion that changed less than it should is a failure, not "deleted".
    QTest::newRow("Answer2 row skipped") << "12"
                                         << "skip:DBpalor.mdb/Answer2" << true << true << QStringList() << 2 << all;
    QTest::newRow("saved interpretation skipped")
        << "12"
        << "skip:ThemeB.skn/TafSave" << true << true << QStringList() << 2 << all;
}

void TestFrmCode::deletion()
{
    QFETCH(QString, typed);
    QFETCH(QString, brokenTable);
    QFETCH(bool, sure);
    QFETCH(bool, byEnter);
    QFETCH(QStringList, notices);
    QFETCH(int, messages);
    QFETCH(QList<int>, left);
    // The file is the part before the slash, without the skip: prefix; skip:DBpalor.mdb/Answer2
    // gives the file DBpalor.mdb and the table Answer2.
    const QString brokenFile = brokenTable.section('/', 0, 0).remove(QStringLiteral("skip:"));
    // In SQLite, a BEFORE DELETE trigger calling RAISE(IGNORE) makes the delete skip the row
    // without an error, so the window must notice that fewer rows went.
    if (brokenTable.startsWith(QLatin1String("skip:")))
        QVERIFY(m_folder->exec(brokenFile,
            QStringLiteral("CREATE TRIGGER skip BEFORE DELETE ON %1 BEGIN SELECT RAISE(IGNORE); END")
                .arg(brokenTable.section('/', 1))));
    else if (!brokenTable.isEmpty())
        QVERIFY(m_folder->failWrites(brokenFile, brokenTable.section('/', 1)));
    m_window = new FrmCode;
    m_window->show();
    // A group filter is set first so the test can check whether the attempt clears it.
    child<QComboBox>(m_window, "Combo3")->setCurrentText(QStringLiteral("C"));
    // Queued even for rows where no question comes; the recorder answers only if asked.
    m_prompts->answers.enqueue(sure ? QMessageBox::Yes : QMessageBox::No);
    auto *code = child<QLineEdit>(m_window, "Text3");
    code->setFocus();
    GuiTest::typeText(code, typed);
    if (byEnter)
        QTest::keyClick(code, Qt::Key_Return);
    else
        child<QPushButton>(m_window, "Command2")->click();

    QCOMPARE(m_prompts->notices, notices);
    QCOMPARE(m_prompts->messages.size(), messages);
    if (messages > 0) {
        QCOMPARE(m_prompts->messages[0].text, AreYouSure);
        QCOMPARE(m_prompts->messages[0].title, QStringLiteral("Pallora"));
    }
    if (messages > 1) // the failure names the table that refused
        QVERIFY2(
            m_prompts->messages[1].text.contains(brokenTable.section('/', 1)), qPrintable(m_prompts->messages[1].text));
    const QList<int> found { rows(Schema::MainFile, "IDE", "12"), rows(Schema::MainFile, "Answer", "12"),
        rows(Schema::MainFile, "Answer2", "12"), rows(Schema::ThemeBFile, "TafSave", "12") };
    QCOMPARE(found, left);
    // The other subjects are untouched; the list shows all that are left.
    for (const QString &other : { "10", "11", "13", "14" })
        QCOMPARE(rows(Schema::MainFile, "IDE", other), 1);
    QCOMPARE(rows(Schema::ThemeBFile, "TafSave", "10"), 1);
    // A blank code is rejected before anything changes.
    if (typed.trimmed().isEmpty()) {
        // Nothing changes: the list keeps its filter.
        QCOMPARE(listed(m_window), (QStringList { "11", "12", "14" }));
        QCOMPARE(child<QComboBox>(m_window, "Combo3")->currentText(), QStringLiteral("C"));
    } else {
        // After any attempt with a code, the filter is cleared and all subjects are listed: the
        // four others plus code 12 if it survived, so 4 after a deletion and 5 after No or a
        // failure.
        QCOMPARE(listed(m_window).size(), 4 + left[0]);
        QVERIFY(child<QComboBox>(m_window, "Combo3")->currentText().isEmpty());
    }
    // Every outcome returns focus to the code field.
    QCOMPARE(m_window->focusWidget(), code);
}

// With several rows of one code, only the first of each table goes; a
// subject without a saved interpretation is deleted all the same.
void TestFrmCode::deletionWithRealPrompts()
{
    delete m_prompts; // real boxes from here on
    m_prompts = nullptr;
    // A second row of code 11 in IDE, Answer and Answer2, so each table holds two rows for it.
    addPerson("11", "مريم", "رضايي", "C");
    m_window = new FrmCode;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    auto *code = child<QLineEdit>(m_window, "Text3");
    code->setFocus();
    GuiTest::typeText(code, QStringLiteral("11"));

    // Enter asks; Enter in the question presses No, the default.
    QString asked;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The handler is registered before the key press because the modal box blocks until it closes.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        defaultButton = box->standardButton(box->defaultButton());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(asked, AreYouSure);
    QCOMPARE(defaultButton, QMessageBox::No);
    // Both rows of code 11 remain after No.
    QCOMPARE(rows(Schema::MainFile, "IDE", "11"), 2);

    // Yes: the notice follows; a key pressed while it shows closes it.
    QString notice;
    // The notice opens only after the question closes, so its handler is registered from inside
    // the first one.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        box->button(QMessageBox::Yes)->click();
        GuiTest::whenShown<QMessageBox>([&](QMessageBox *noticeBox) {
            notice = noticeBox->text();
            QTest::keyClick(noticeBox, Qt::Key_Return);
        });
    });
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(notice, Deleted);
    // One of the two rows is left in each table.
    QCOMPARE(rows(Schema::MainFile, "IDE", "11"), 1);
    QCOMPARE(rows(Schema::MainFile, "Answer", "11"), 1);
    QCOMPARE(rows(Schema::MainFile, "Answer2", "11"), 1);
    // A successful deletion empties the code field.
    QVERIFY(code->text().isEmpty());
    QTRY_COMPARE(m_window->focusWidget(), code);

    // An empty code: the notice, and the focus back in the field.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        notice = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(notice, NeedCode);
    QTRY_COMPARE(m_window->focusWidget(), code);
}

void TestFrmCode::handoverFromTheMainWindow()
{
    // No subject: the command does nothing.
    TestDataFolder empty;
    {
        // With an empty folder the main window has no subject, and the command must neither hide
        // it nor open a lookup; the block destroys this window before the next folder is made.
        Frm1 main;
        main.show();
        child<QPushButton>(&main, "Command4")->click();
        QVERIFY(main.isVisible());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("FrmCode"));
    }
    TestDataFolder folder;
    // One subject makes the command hand over to the lookup.
    QVERIFY(folder.addSubject(QStringLiteral("7")));
    QPointer<Frm1> main = new Frm1;
    main->show();
    child<QPushButton>(main, "Command4")->click();
    FrmCode *lookup = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmCode") && w->isVisible())
            lookup = qobject_cast<FrmCode *>(w);
    QVERIFY(lookup);
    QVERIFY(!main->isVisible());
    // The main window's Text3 reads 1 while the lookup is open and 2 after it closes.
    QCOMPARE(child<QLineEdit>(main, "Text3")->text(), QStringLiteral("1"));
    // The guard becomes null once the lookup is destroyed, which the later QTRY polls for.
    QPointer<FrmCode> guard(lookup);
    lookup->activateWindow();
    QTRY_VERIFY(lookup->isActiveWindow());
    QTest::keyClick(lookup, Qt::Key_Escape);
    QTRY_VERIFY(!guard);
    QVERIFY(main && main->isVisible());
    QCOMPARE(child<QLineEdit>(main, "Text3")->text(), QStringLiteral("2"));
    // Created without a parent, so it must be deleted here.
    delete main;
}

void TestFrmCode::largeTablesAreReadAPageAtATime()
{
    // The seeded five plus 1000 added subjects exceed one page.
    QVERIFY(m_folder->addSubjects(1000));
    // Gives each added subject a different first name built from its rowid, so the picker has many
    // distinct names.
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE IDE SET FName = 'نام' || rowid WHERE FName IS NULL"));
    m_window = new FrmCode;
    m_window->show();
    // Lets the window do its first read before the counts are checked.
    QApplication::processEvents();
    auto *grid = child<QTableView>(m_window, "DataGrid1");
    SubjectListModel *list = m_window->subjectList();
    // The first read holds one page, not the whole table.
    QCOMPARE(list->rowCount(), SubjectListModel::PageSize);
    auto *names = child<QComboBox>(m_window, "DataCombo6");
    // The first-name picker lists 100 names although over a thousand exist.
    QCOMPARE(names->count(), 100);
    // Typing completes from the whole column.
    names->lineEdit()->setFocus();
    GuiTest::typeText(names->lineEdit(), QStringLiteral("نام999"));
    QCOMPARE(qobject_cast<QStringListModel *>(names->completer()->model())->stringList(),
        QStringList { QStringLiteral("نام999") });
    // Completing a name also filters the list, here to one subject.
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->code(0), QStringLiteral("994"));
    // Filtering does not change the picker's own items.
    QCOMPARE(names->count(), 100);
    // All three filters are cleared before scrolling, so the list is read unfiltered.
    names->setEditText(QString());
    child<QComboBox>(m_window, "Combo3")->setCurrentIndex(-1);
    list->clearFilter();
    // Scrolling down reads the rest, in stored order.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            // Each scroll to the bottom lets the view fetch the next page; 1005 is the 1000 added
            // subjects plus the five seeded, polled for up to 10 seconds.
            grid->scrollToBottom();
            return list->rowCount() == 1005;
        }(),
        10000);
    // Stored order puts the seeded code 10 first and the last added subject last.
    QCOMPARE(list->code(0), QStringLiteral("10"));
    QCOMPARE(list->code(1004), QStringLiteral("1000"));
}

PALLORA_GUI_TEST_MAIN(TestFrmCode)
#include "tst_frmcode.moc"
