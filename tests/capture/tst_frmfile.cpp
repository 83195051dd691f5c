/*
 * Qt Test cases for the FrmFile window, which takes a subject code, reads an answer workbook into
 * held answers, and saves them to the Answer and Answer2 tables. Each case gets a fresh
 * TestDataFolder with subjects 12 and 14 and a fresh PromptRecorder. Tests queue typed inputs and
 * button answers on the recorder, then read back the notices and messages it recorded. open()
 * injects a URL opener and a file chooser into FrmFile, so no real file dialog or browser is
 * involved; each request is recorded in m_dialogs or m_opened. Results are checked on button
 * states, labels and values read back by SQL through stored(); drivenWithRealDialogs instead
 * deletes the recorder and answers real dialogs with keys.
 */
#include "WorkbookFixtures.h"
#include "app/Frm1.h"
#include "capture/AnswerWorkbook.h"
#include "capture/FrmFile.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using WorkbookFixtures::path;

namespace
{
// Expected notice and message texts, compared exactly, except ReadOk, which is only checked as the
// start of the read message.
const QString NeedCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
const QString NoSubject = QStringLiteral("فردي با اين مشخصات وجود ندارد");
const QString ReadOk = QStringLiteral("  داده ها با موفقيت وارد سيستم شدند ");
const QString SavedOk = QStringLiteral("اطلاعات با موفقيت ذخيره شد");

// Aborts the whole run with qFatal when the named child is missing, so a renamed widget fails at
// once instead of being dereferenced as null.
template <class T = QWidget> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

} // namespace

class TestFrmFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndStart();
    void choosingASubject_data();
    void choosingASubject();
    void missingAnswerRowsAreAdded();
    void subjectNameIsNeverMarkup();
    void readingAWorkbook_data();
    void readingAWorkbook();
    void savingAsksFirst_data();
    void savingAsksFirst();
    void failedSaveWritesNothing();
    void anotherSubjectNeedsAnotherRead_data();
    void anotherSubjectNeedsAnotherRead();
    void subjectGoneBeforeSave();
    void templateDownload_data();
    void templateDownload();
    void drivenWithRealDialogs();
    void opensOverTheMainWindow();

private:
    FrmFile *open(const QString &workbook = QString());
    void choose(const QString &code);
    QString stored(const QString &table, int item, const QString &code = QStringLiteral("12")) const;

    TestDataFolder *m_folder = nullptr;
    PromptRecorder *m_prompts = nullptr;
    // QPointer becomes null if the window is destroyed elsewhere, and deleting a null pointer in
    // cleanup does nothing, so cases that never call open() need no special handling.
    QPointer<FrmFile> m_window;
    QString m_nextFile; // what the file dialog answers
    // Every file dialog kind the window asked for, in order, so a case can check which dialog was
    // wanted and that it was wanted only once.
    QList<FrmFile::FileDialog> m_dialogs;
    // Each URL the window handed to the injected opener.
    QList<QUrl> m_opened;
};

void TestFrmFile::initTestCase()
{
    // Runs once, before any case reads an .xls fixture.
    WorkbookFixtures::useBuiltXlsReader();
}

void TestFrmFile::init()
{
    // Every case starts from a new folder. Subject 12 gets a known first and last name for the
    // label checks, and 14 serves as a second registered subject.
    m_folder = new TestDataFolder;
    QVERIFY(m_folder->isValid());
    QVERIFY(m_folder->addSubject(QStringLiteral("12")));
    QVERIFY(m_folder->addSubject(QStringLiteral("14")));
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE IDE SET FName = 'سارا', LName = 'کريمي' WHERE Code = '12'"));
    m_prompts = new PromptRecorder;
    // The recorded lists are members and outlive the window, so they are reset for each case.
    m_nextFile.clear();
    m_dialogs.clear();
    m_opened.clear();
}

void TestFrmFile::cleanup()
{
    // The window is deleted before the recorder and the folder it may still use.
    delete m_window;
    delete m_prompts;
    delete m_folder;
}

// The chooser returns whatever m_nextFile holds at the moment it is called, so a case may change
// m_nextFile after open() to answer a later dialog, as templateDownload does. An empty workbook
// makes the chooser return an empty string, which the cases treat as a cancelled dialog. The
// opener records the URL and reports success.
FrmFile *TestFrmFile::open(const QString &workbook)
{
    m_nextFile = workbook;
    m_window = new FrmFile(nullptr, [this](const QUrl &u) {
        m_opened << u;
        return true;
    });
    m_window->setFileChooser([this](QWidget *, FrmFile::FileDialog kind) {
        m_dialogs << kind;
        return m_nextFile;
    });
    m_window->show();
    return m_window;
}

// The code must be queued before the click, because the click handler asks for it through the
// recorder; a null QString in the queue stands for a cancelled box.
void TestFrmFile::choose(const QString &code)
{
    m_prompts->inputs.enqueue(code);
    QTest::mouseClick(child<QPushButton>(m_window, "Command1"), Qt::LeftButton);
}

// For item 4 and the defaults this builds SELECT "4" FROM "Answer" WHERE Code = '12'; item columns
// are quoted because their names are numbers.
QString TestFrmFile::stored(const QString &table, int item, const QString &code) const
{
    return m_folder->scalar(
        Schema::MainFile, QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE Code = '%3'").arg(item).arg(table, code));
}

// Checks title, size, position and button labels; before a subject is chosen only Command1 is
// enabled, and reading (Command2) and saving (Command3) stay off.
void TestFrmFile::layoutAndStart()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("فايل آزمودني"));
    QCOMPARE(m_window->size(), QSize(448, 201));
    QCOMPARE(m_window->pos(), QPoint(257, 188));
    const QList<QPair<const char *, QString>> buttons { { "Command1", "انتخاب آزمودني" },
        { "Command2", "انتخاب فايل اكسل" }, { "Command3", "ذخيره" }, { "Command4", "خروج" },
        { "Command5", "دانلود فايل خام اكسل" } };
    for (const auto &b : buttons) {
        auto *button = child<QPushButton>(m_window, b.first);
        QCOMPARE(button->text(), b.second);
        QVERIFY(m_window->rect().contains(button->geometry()));
    }
    QVERIFY(child<QPushButton>(m_window, "Command1")->isEnabled());
    QVERIFY(!child<QPushButton>(m_window, "Command2")->isEnabled());
    QVERIFY(!child<QPushButton>(m_window, "Command3")->isEnabled());
    QCOMPARE(child<QLabel>(m_window, "SkinLabel1")->text(), QStringLiteral(": نام آزمودني"));
    // The holding fields start with the staging rows (empty when installed).
    QCOMPARE(m_window->heldAnswers(), QStringList(Schema::ItemCount, QString()));
    // The field for item 187 exists but is not shown to the user.
    QVERIFY(!child<QWidget>(m_window, "TxtKLID(187)")->isVisibleTo(m_window));
}

// Each row types its codes in turn, and notices lists every notice expected across the whole
// sequence. A cancelled second prompt keeps the earlier subject, while an unknown code after a
// registered one clears it; Persian digits with a trailing blank are accepted as code 12.
void TestFrmFile::choosingASubject_data()
{
    QTest::addColumn<QStringList>("codes"); // typed in turn; a null text cancels the box
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<bool>("canRead");
    QTest::addColumn<QString>("name");
    QTest::newRow("cancelled") << QStringList { QString() } << QStringList { NeedCode } << false << QString();
    QTest::newRow("empty") << QStringList { "" } << QStringList { NeedCode } << false << QString();
    QTest::newRow("unknown") << QStringList { "99" } << QStringList { NoSubject } << false << QString();
    QTest::newRow("registered") << QStringList { "12" } << QStringList() << true << "سارا کريمي";
    QTest::newRow("Persian digits") << QStringList { "۱۲ " } << QStringList() << true << "سارا کريمي";
    // Nothing may be read or saved for a code that is not registered.
    QTest::newRow("registered, then unknown")
        << QStringList { "12", "99" } << QStringList { NoSubject } << false << QString();
    QTest::newRow("registered, then cancelled")
        << QStringList { "12", QString() } << QStringList { NeedCode } << true << "سارا کريمي";
}

void TestFrmFile::choosingASubject()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, notices);
    QFETCH(bool, canRead);
    QFETCH(QString, name);
    open();
    for (const QString &code : codes)
        choose(code);
    // Only the title of the last prompt is compared, which is the same for every row.
    QCOMPARE(m_prompts->inputTitles.last(), QStringLiteral("Enter Code "));
    QCOMPARE(m_prompts->notices, notices);
    QCOMPARE(child<QPushButton>(m_window, "Command2")->isEnabled(), canRead);
    QVERIFY(!child<QPushButton>(m_window, "Command3")->isEnabled());
    QCOMPARE(child<QLabel>(m_window, "SkinLblName")->text(), name);
    // code() is empty exactly when reading is not allowed, so no subject is held without a usable
    // read button.
    QCOMPARE(m_window->code().isEmpty(), !canRead);
}

// The subject's name is shown as stored, never read as markup.
void TestFrmFile::subjectNameIsNeverMarkup()
{
    // The first name stored is markup text built by GuiTest; the label must show it literally,
    // followed by the last name, and must not render it as a picture.
    const QString markup = GuiTest::markupText(m_folder->path());
    QVERIFY(
        m_folder->exec(Schema::MainFile, QStringLiteral("UPDATE IDE SET FName = '%1' WHERE Code = '12'").arg(markup)));
    open();
    // Waiting for the window to be exposed makes sure the label has been painted before
    // showsMarkupPicture inspects it.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    choose("12");
    auto *name = child<QLabel>(m_window, "SkinLblName");
    QCOMPARE(name->text(), markup + QStringLiteral(" کريمي"));
    QVERIFY(!GuiTest::showsMarkupPicture(name));
}

// Subject 13 is inserted into IDE only. Choosing it creates one row in each answer table, and
// choosing it again must not add a second row.
void TestFrmFile::missingAnswerRowsAreAdded()
{
    QVERIFY(m_folder->exec(Schema::MainFile, "INSERT INTO IDE (Code, FName, LName) VALUES ('13', 'a', 'b')"));
    open();
    choose("13");
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer WHERE Code = '13'"), QStringLiteral("1"));
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer2 WHERE Code = '13'"), QStringLiteral("1"));
    choose("13"); // not a second time
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT COUNT(*) FROM Answer WHERE Code = '13'"), QStringLiteral("1"));
}

// The text "shared" is not a path; the case builds that workbook in the data folder at run time.
// Each row pairs a failure with its message title and icon, and only the two answer workbooks
// enable saving.
void TestFrmFile::readingAWorkbook_data()
{
    QTest::addColumn<QString>("file"); // empty: the dialog is cancelled
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("canSave");
    QTest::newRow("dialog cancelled") << QString() << "Error A3" << int(QMessageBox::Warning) << false;
    QTest::newRow("pallora in Z3") << path("marker-lowercase.xlsx") << "Error A1" << int(QMessageBox::Information)
                                   << false;
    QTest::newRow("worksheet named otherwise")
        << path("wrong-sheet.xlsx") << "Error A4" << int(QMessageBox::Information) << false;
    QTest::newRow("password") << path("encrypted.xlsx") << "Error A4" << int(QMessageBox::Information) << false;
    QTest::newRow("no such file") << path("gone.xlsx") << "Error A4" << int(QMessageBox::Information) << false;
    QTest::newRow("one shared string of 4 MB") << "shared"
                                               << "Error A4" << int(QMessageBox::Warning) << false;
    QTest::newRow("answers") << path("openpyxl.xlsx") << "پيام" << int(QMessageBox::Information) << true;
    QTest::newRow("answers, xls") << path("libreoffice.xls") << "پيام" << int(QMessageBox::Information) << true;
}

void TestFrmFile::readingAWorkbook()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(int, icon);
    QFETCH(bool, canSave);
    // 4 << 20 is 4,194,304 characters in one shared string that all 187 answer cells point at, so
    // the file stays a few kilobytes while the text is far over the limit the Warning message
    // names.
    if (file == QLatin1String("shared")) {
        file = m_folder->file(QStringLiteral("shared.xlsx"));
        QVERIFY(WorkbookFixtures::writeFile(file, WorkbookFixtures::oneSharedString(4 << 20)));
    }
    open(file);
    choose("12");
    const QStringList before = m_window->heldAnswers();
    QTest::mouseClick(child<QPushButton>(m_window, "Command2"), Qt::LeftButton);
    // One click asks for exactly one dialog, and it is the open-workbook kind.
    QCOMPARE(m_dialogs, QList<FrmFile::FileDialog> { FrmFile::FileDialog::OpenWorkbook });
    QCOMPARE(m_prompts->messages.size(), 1);
    QCOMPARE(m_prompts->messages[0].title, title);
    QCOMPARE(int(m_prompts->messages[0].icon), icon);
    QCOMPARE(child<QPushButton>(m_window, "Command3")->isEnabled(), canSave);
    const QString text = m_prompts->messages[0].text;
    auto *summary = child<QLabel>(m_window, "LblSummary");
    if (icon == QMessageBox::Warning && title == QLatin1String("Error A4"))
        QCOMPARE(text,
            QStringLiteral("کارپوشه پذيرفته نشد: خانه F2 کارپوشه بيش از 64 نويسه متن دارد؛ پاسخ هر سوال الف، ب يا ج "
                           "(يا 3، 2، 1) است."));
    else if (title == QLatin1String("Error A4")) {
        const QStringList lines = text.split('\n');
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QStringLiteral("نام فايل و فولدري كه فايل اكسل را انتخاب ميكنيد نبايد فارسي باشد"));
        QCOMPARE(lines[3], QString());
        QCOMPARE(lines[4], QStringLiteral(" آدرس سايت "));
    }
    // A failed read leaves the held answers as they were and the summary empty.
    if (!canSave) {
        QCOMPARE(m_window->heldAnswers(), before);
        QVERIFY(summary->text().isEmpty());
        return;
    }
    QVERIFY(text.startsWith(ReadOk));
    // Before saving, the clerk is told of the empty and odd cells.
    for (const QString &said : { text, summary->text() }) {
        QVERIFY2(said.contains(QStringLiteral("1 خانه خالي است (سوال 4)")), qPrintable(said));
        QVERIFY2(
            said.contains(QStringLiteral("2 خانه پاسخ نيست، نه الف، ب، ج و نه 3، 2، 1 (سوال 3، 5)")), qPrintable(said));
    }
    // The held answers keep the cell text as read, blanks included; trimming happens only on save,
    // as savingAsksFirst shows.
    QCOMPARE(m_window->heldAnswers().value(1), QStringLiteral(" 2 "));
    QCOMPARE(child<QLineEdit>(m_window, "TxtKLID(187)")->text(), QStringLiteral("1"));

    // A picture is taken only when the environment variable names a folder, and only for the .xlsx
    // row, so one file is written per run.
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (!folder.isEmpty() && file.endsWith(QLatin1String(".xlsx"))) {
        QApplication::processEvents();
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/FrmFile.png")));
    }
}

// The answers are queued for up to two question boxes. The second question, about blanking stored
// answers, is only asked after Yes to the first.
void TestFrmFile::savingAsksFirst_data()
{
    QTest::addColumn<int>("oddAnswer"); // to "store them as unanswered?"
    QTest::addColumn<int>("blankAnswer"); // to "blank the stored answers?"; 0: not asked
    QTest::addColumn<bool>("saved");
    QTest::newRow("odd cells kept out") << int(QMessageBox::No) << 0 << false;
    QTest::newRow("stored answers kept") << int(QMessageBox::Yes) << int(QMessageBox::No) << false;
    QTest::newRow("both allowed") << int(QMessageBox::Yes) << int(QMessageBox::Yes) << true;
}

// Cells that are no answer ("x", 2.5) and empty cells over stored answers
// are stored only when the user says so; the default is No.  What is stored
// is an answer or nothing, blanks trimmed.
void TestFrmFile::savingAsksFirst()
{
    QFETCH(int, oddAnswer);
    QFETCH(int, blankAnswer);
    QFETCH(bool, saved);
    // Item 4 gets a stored answer that the workbook's empty cell would blank. Item 6 gets one that
    // the workbook overwrites. Practice column A gets one that must survive the save.
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET \"4\" = '3', \"6\" = '2', A = '2' WHERE Code = '12'"));
    open(path("excel-style.xlsx"));
    choose("12");
    child<QPushButton>(m_window, "Command2")->click();
    // These answers are queued after the read, for the save's questions only.
    m_prompts->answers << QMessageBox::StandardButton(oddAnswer);
    if (blankAnswer)
        m_prompts->answers << QMessageBox::StandardButton(blankAnswer);
    child<QPushButton>(m_window, "Command3")->click();
    // The messages counted are the read message, the odd-cells question, the blanking question
    // when it is asked, and the saved notice when the save goes through.
    QCOMPARE(m_prompts->messages.size(), 1 + 1 + (blankAnswer ? 1 : 0) + (saved ? 1 : 0));
    QCOMPARE(m_prompts->messages[1].icon, QMessageBox::Question);
    QCOMPARE(m_prompts->messages[1].text,
        QStringLiteral("2 خانه کارپوشه پاسخ نيست (سوال 3، 5)؛ پاسخ هر سوال الف، ب يا ج (يا 3، 2، 1) است.\n"
                       "اين سوالها بي پاسخ ذخيره شوند؟"));
    if (blankAnswer)
        QCOMPARE(m_prompts->messages[2].text,
            QStringLiteral("با ذخيره اين کارپوشه 1 پاسخ ذخيره شده اين آزمودني پاک مي شود (سوال 4).\nپاسخها پاک شوند؟"));
    QVERIFY(child<QPushButton>(m_window, "Command3")->isEnabled());
    if (!saved) {
        QCOMPARE(stored("Answer", 4), QStringLiteral("3"));
        QVERIFY(stored("Answer", 1).isEmpty());
        return;
    }
    QCOMPARE(m_prompts->messages.last().text, SavedOk);
    QCOMPARE(m_prompts->messages.last().icon, QMessageBox::Warning);
    // After a full save the odd items 3 and 5 and the empty item 4 are stored empty, item 6 takes
    // the workbook's 3, and items above 100 are in Answer2.
    const QList<QPair<int, QString>> expected { { 1, "1" }, { 2, "2" }, { 3, "" }, { 4, "" }, { 5, "" }, { 6, "3" },
        { 7, "2" }, { 100, "1" }, { 101, "2" }, { 187, "1" } };
    for (const auto &e : expected)
        QCOMPARE(stored(e.first <= 100 ? "Answer" : "Answer2", e.first), e.second);
    // The practice answers and the other subject are not touched.
    QCOMPARE(m_folder->scalar(Schema::MainFile, "SELECT A FROM Answer WHERE Code = '12'"), QStringLiteral("2"));
    QVERIFY(stored("Answer", 1, "14").isEmpty());
}

// Writes to Answer2 are made to fail, and item 1 of Answer already holds 3. Three messages are
// expected: the read message, the odd-cells question and a Critical failure. Answer must keep its
// old 3 for item 1 and stay empty for item 3.
void TestFrmFile::failedSaveWritesNothing()
{
    QVERIFY(m_folder->exec(Schema::MainFile, "UPDATE Answer SET \"1\" = '3' WHERE Code = '12'"));
    QVERIFY(m_folder->failWrites(Schema::MainFile, Schema::Answer2));
    open(path("openpyxl.xlsx"));
    choose("12");
    child<QPushButton>(m_window, "Command2")->click();
    child<QPushButton>(m_window, "Command3")->click(); // Yes: the odd cells unanswered
    QCOMPARE(m_prompts->messages.size(), 3);
    QCOMPARE(m_prompts->messages[2].icon, QMessageBox::Critical);
    QVERIFY(m_prompts->messages[2].text.contains(QStringLiteral("ذخيره نشد")));
    QCOMPARE(stored("Answer", 1), QStringLiteral("3")); // Answer was not half written
    QVERIFY(stored("Answer", 3).isEmpty());
    // After the failure the save button stays enabled, so the save can be tried again.
    QVERIFY(child<QPushButton>(m_window, "Command3")->isEnabled()); // it can be tried again
}

void TestFrmFile::anotherSubjectNeedsAnotherRead_data()
{
    QTest::addColumn<bool>("drop"); // the answer to "drop the answers read?"
    QTest::newRow("kept") << false;
    QTest::newRow("dropped") << true;
}

// Answers read for one subject never reach another; they are dropped only
// when the user says so.
void TestFrmFile::anotherSubjectNeedsAnotherRead()
{
    // Choosing another subject while answers are held asks a Question before any code is asked
    // for, and the queued answer decides it.
    QFETCH(bool, drop);
    open(path("openpyxl.xlsx"));
    choose("12");
    child<QPushButton>(m_window, "Command2")->click();
    QVERIFY(child<QPushButton>(m_window, "Command3")->isEnabled());
    const int told = m_prompts->messages.size();
    m_prompts->answers << (drop ? QMessageBox::Yes : QMessageBox::No);
    choose("14");
    QCOMPARE(m_prompts->messages.size(), told + 1);
    QCOMPARE(m_prompts->messages.last().icon, QMessageBox::Question);
    // On No no code is asked for, so the queued 14 is still queued and is cleared; the window
    // keeps subject 12, and saving writes 12 only.
    if (!drop) {
        QCOMPARE(m_prompts->inputs.size(), 1); // no code was asked for
        m_prompts->inputs.clear();
        QCOMPARE(child<QLabel>(m_window, "SkinLblName")->text(), QStringLiteral("سارا کريمي"));
        QVERIFY(child<QPushButton>(m_window, "Command3")->isEnabled());
        QVERIFY(stored("Answer", 1, "14").isEmpty());
        child<QPushButton>(m_window, "Command3")->click();
        QCOMPARE(m_prompts->messages.last().text, SavedOk);
        QVERIFY(!stored("Answer", 1, "12").isEmpty());
        QVERIFY(stored("Answer", 1, "14").isEmpty());
        return;
    }
    // On Yes the held answers are dropped: saving is disabled, the summary is empty, and a direct
    // saveAnswers() call returns false, storing nothing for either subject.
    QVERIFY(!child<QPushButton>(m_window, "Command3")->isEnabled());
    QVERIFY(child<QLabel>(m_window, "LblSummary")->text().isEmpty());
    QVERIFY(!m_window->saveAnswers());
    for (const QString &code : { "12", "14" })
        QVERIFY(stored("Answer", 1, code).isEmpty());
}

// The subject is deleted between read and save. The save must report Critical, store nothing and
// disable both read and save.
void TestFrmFile::subjectGoneBeforeSave()
{
    open(path("openpyxl.xlsx"));
    choose("12");
    child<QPushButton>(m_window, "Command2")->click();
    QVERIFY(m_folder->exec(Schema::MainFile, "DELETE FROM IDE WHERE Code = '12'"));
    child<QPushButton>(m_window, "Command3")->click();
    QCOMPARE(m_prompts->messages.last().icon, QMessageBox::Critical);
    QVERIFY(stored("Answer", 1).isEmpty());
    QVERIFY(!child<QPushButton>(m_window, "Command2")->isEnabled());
    QVERIFY(!child<QPushButton>(m_window, "Command3")->isEnabled());
}

void TestFrmFile::templateDownload_data()
{
    QTest::addColumn<QString>("site"); // vendor.ini, when set
    QTest::addColumn<QString>("opened");
    QTest::newRow("no vendor site") << QString() << QString();
    QTest::newRow("vendor site") << "https://vendor.example/"
                                 << "https://vendor.example/Soft/Pallora/Pallora-Excel.zip";
}

// Without vendor.ini the template goes through the SaveTemplate dialog and must read back as a
// valid workbook. With a site, a download URL built from it is opened instead, no dialog is asked
// for and no file is written.
void TestFrmFile::templateDownload()
{
    QFETCH(QString, site);
    QFETCH(QString, opened);
    if (!site.isEmpty())
        QVERIFY(WorkbookFixtures::writeFile(m_folder->file("vendor.ini"), "[vendor]\nsite=" + site.toUtf8() + "\n"));
    // The target lies in a folder with a non-Latin name, and the folder is created here because
    // the chooser only returns a path.
    const QString target = m_folder->file(QStringLiteral("خام/template.xlsx"));
    QDir().mkpath(QFileInfo(target).path());
    open(target);
    child<QPushButton>(m_window, "Command5")->click();
    if (site.isEmpty()) {
        QCOMPARE(m_dialogs, QList<FrmFile::FileDialog> { FrmFile::FileDialog::SaveTemplate });
        QCOMPARE(AnswerWorkbook::read(target).outcome, AnswerWorkbook::Outcome::Read);
        QCOMPARE(m_prompts->notices.size(), 1);
        QVERIFY(m_opened.isEmpty());
    } else {
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(m_opened, QList<QUrl> { QUrl(opened) });
        QVERIFY(!QFileInfo::exists(target));
        // The vendor's address is in the text of a failed read, too.
        choose("12");
        // Changing m_nextFile here still works, because the chooser reads it at call time.
        m_nextFile = path("wrong-sheet.xlsx");
        child<QPushButton>(m_window, "Command2")->click();
        QCOMPARE(m_prompts->messages.last().text.split('\n').value(5), QStringLiteral(" https://vendor.example/ "));
    }
}

// A person with the real boxes and the real file dialog: typing the file's
// name, Enter in every box, Esc with answers read and not saved.
void TestFrmFile::drivenWithRealDialogs()
{
    // With the recorder deleted the window shows real dialogs. FrmFile is built without an
    // injected opener or chooser, and each dialog is answered by a handler that GuiTest::whenShown
    // registers before the click that opens it.
    delete m_prompts;
    m_prompts = nullptr;
    m_window = new FrmFile;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    GuiTest::whenShown<QInputDialog>([](QInputDialog *box) {
        auto *field = box->findChild<QLineEdit *>();
        // Persian digits are typed into the real input box and accepted with Enter.
        GuiTest::typeText(field, QStringLiteral("۱۲"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    child<QPushButton>(m_window, "Command1")->click();
    QCOMPARE(child<QLabel>(m_window, "SkinLblName")->text(), QStringLiteral("سارا کريمي"));

    QString told;
    GuiTest::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The path is pasted (typed letter by letter, the dialog's
        // suggestions would take over), then Enter.
        name->setFocus();
        name->setText(path("openpyxl.xlsx"));
        // The read message only appears after the file dialog accepts, so its handler is
        // registered inside the file dialog's handler, before Enter is pressed.
        GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
            told = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    child<QPushButton>(m_window, "Command2")->click();
    QVERIFY2(told.startsWith(ReadOk), qPrintable(told));
    QVERIFY(child<QPushButton>(m_window, "Command3")->isEnabled());

    // Esc with unsaved answers asks first; Enter keeps the window (No).
    QString asked;
    // Enter presses the box's default button, which here keeps the window open.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(m_window, Qt::Key_Escape);
    QVERIFY(asked.contains(QStringLiteral("ذخيره نشده")));
    QVERIFY(m_window->isVisible());

    // Another subject asked for: the same kind of question, and Enter (No)
    // keeps the answers read for this one.
    asked.clear();
    QString yes;
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        yes = box->button(QMessageBox::Yes)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    child<QPushButton>(m_window, "Command1")->click();
    QVERIFY(asked.contains(QStringLiteral("آزمودني ديگري")));
    // Qt's own words are Persian where Qt's translations are installed.
    if (QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fa.qm")))
        QCOMPARE(yes, QStringLiteral("&بله"));
    QCOMPARE(child<QLabel>(m_window, "SkinLblName")->text(), QStringLiteral("سارا کريمي"));
    QVERIFY(child<QPushButton>(m_window, "Command3")->isEnabled());

    // Saving asks about the cells that are no answer first: Enter keeps
    // them out (No), nothing is stored; Yes stores them as unanswered.
    asked.clear();
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    child<QPushButton>(m_window, "Command3")->click();
    QVERIFY2(asked.contains(QStringLiteral("بي پاسخ ذخيره شوند")), qPrintable(asked));
    QVERIFY(stored("Answer", 2).isEmpty());
    // The outer handler answers the odd-cells question with Yes, after first registering an inner
    // handler for the saved notice that follows it.
    GuiTest::whenShown<QMessageBox>([&](QMessageBox *box) {
        GuiTest::whenShown<QMessageBox>([&](QMessageBox *done) {
            told = done->text();
            QTest::keyClick(done, Qt::Key_Return);
        });
        GuiTest::clickButton(box, QMessageBox::Yes);
    });
    child<QPushButton>(m_window, "Command3")->click();
    QCOMPARE(told, SavedOk);
    QCOMPARE(stored("Answer", 2), QStringLiteral("2"));
    QVERIFY(stored("Answer", 3).isEmpty()); // "x"
    // Closing may finish after the key event returns, hence the retrying check.
    QTest::keyClick(m_window, Qt::Key_Escape); // saved: no question
    QTRY_VERIFY(!m_window->isVisible());
}

void TestFrmFile::opensOverTheMainWindow()
{
    // Command5 of the main window must open a modal dialog named FrmFile. The handler rejects it
    // at once, so the click returns and the main window stays shown.
    Frm1 main;
    main.show();
    QString opened;
    bool modal = false;
    GuiTest::whenShown<QDialog>([&](QDialog *dialog) {
        opened = dialog->objectName();
        modal = dialog->isModal();
        dialog->reject();
    });
    child<QPushButton>(&main, "Command5")->click();
    QCOMPARE(opened, QStringLiteral("FrmFile"));
    QVERIFY(modal);
    QVERIFY(main.isVisible());
}

PALLORA_GUI_TEST_MAIN(TestFrmFile)
#include "tst_frmfile.moc"
