/*
 * Tests the backup window: its layout and clock, the warnings for empty paths, backing up onto an
 * existing file, the chunked copy routine, failed backups, restore of several kinds of file,
 * behaviour during and on closing in a long copy, the ways of leaving, the file dialogs, and full
 * runs through real dialogs. newWindow builds each window with a fixed clock, so the shown time
 * and date and the offered file name never vary. It can also take a chooser callback that replaces
 * the file dialogs. init sets a program-end handler that only counts into m_ended, fills a data
 * folder with 20 subjects and makes a temporary directory; cleanup undoes all three. Most tests
 * capture message boxes with PromptRecorder, queueing answers ahead of time.
 * personBacksUpAndRestores and olderBackupTellsWhatWasSetAside instead let real boxes open and
 * answer them through ModalDriver.
 */
#include "ModalDriver.h"
#include "maintenance/Backup.h"
#include "maintenance/Frmbackup.h"
#include "maintenance/ProgramEnd.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "support/FileSizeLimit.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/RecordDump.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cerrno>
#include <cstring>

// The backup window: backup, restore, the copy routine and its end.
class TestBackupWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutAndClock();
    void emptyPath_data();
    void emptyPath();
    void backupOntoAnExistingFile_data();
    void backupOntoAnExistingFile();
    void copyRoutine_data();
    void copyRoutine();
    void failedBackupKeepsTheEarlierFile_data();
    void failedBackupKeepsTheEarlierFile();
    void restore_data();
    void restore();
    void respondsDuringACopy();
    void closingDuringACopyCancelsIt();
    void leavingEndsTheProgram_data();
    void leavingEndsTheProgram();
    void browseDialogs();
    void personBacksUpAndRestores();

    void olderBackupTellsWhatWasSetAside();

private:
    // The one time given to every window. The time label, date labels and default backup name
    // checked below all derive from it; for example 09:05 is shown as "9.05", with the hour
    // unpadded and a dot between hour and minute.
    static QDateTime fixedNow() { return QDateTime(QDate(2024, 4, 5), QTime(9, 5, 0)); }
    Frmbackup *newWindow(Frmbackup::FileChooser chooser = {});
    void fillDatabase(int megabytes);
    // Finds a named descendant of type T, or returns null when there is none of that name and
    // type.
    template <typename T = QWidget> static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    // Counts program-end requests; a successful backup or restore, or leaving the window, adds
    // one.
    int m_ended = 0;
    TestDataFolder *m_data = nullptr;
    // Owned; a fresh temporary directory per test for backups and source files, removed with its
    // contents in cleanup.
    QTemporaryDir *m_dir = nullptr;
};

static QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", so a missing file never compares equal to
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

static void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    // QVERIFY inside a helper only returns from the helper; the calling test goes on, and the
    // failure is still recorded.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void TestBackupWindow::init()
{
    m_ended = 0;
    ProgramEnd::setHandler([this] { ++m_ended; });
    m_data = new TestDataFolder;
    // Twenty subjects give the database some records, so backups and dumps are not trivially
    // empty.
    QVERIFY(m_data->addSubjects(20));
    m_dir = new QTemporaryDir;
}

void TestBackupWindow::cleanup()
{
    ProgramEnd::setHandler({});
    delete m_dir;
    delete m_data;
}

Frmbackup *TestBackupWindow::newWindow(Frmbackup::FileChooser chooser)
{
    auto *w = new Frmbackup([] { return fixedNow(); }, std::move(chooser));
    // Closing the window deletes it; tests that close it watch for deletion through a QPointer.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("backup window not shown");
    return w;
}

void TestBackupWindow::fillDatabase(int megabytes)
{
    QVERIFY(m_data->exec(Schema::MainFile, QStringLiteral("CREATE TABLE Filler (b)")));
    // A recursive CTE counts from 1 to the given number and inserts one 1 MiB random blob per row.
    // For example, 32 gives about 32 MiB of data that cannot be compressed, so a copy takes long
    // enough to watch.
    QVERIFY(m_data->exec(Schema::MainFile,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Filler SELECT randomblob(1048576) FROM n")
            .arg(megabytes)));
}

void TestBackupWindow::layoutAndClock()
{
    PromptRecorder prompts;
    QScopedPointer<Frmbackup> w(newWindow());
    QCOMPARE(w->windowTitle(), QStringLiteral("Back up ...  Reastor"));
    QCOMPARE(w->size(), QSize(451, 215));
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    // Each button is checked for its caption and for lying fully inside the window.
    const QList<QPair<const char *, QString>> buttons { { "b1", "---" }, { "b2", "---" },
        { "VisualButtonEx2", "BACKUP" }, { "VisualButtonEx3", "REASTOR" }, { "Command1", "خروج" } };
    for (const auto &b : buttons) {
        QCOMPARE(child<QPushButton>(w.get(), b.first)->text(), b.second);
        QVERIFY2(w->rect().contains(child(w.get(), b.first)->geometry()), b.first);
    }
    for (const char *field : { "Text1", "Text2" })
        QVERIFY(child<QLineEdit>(w.get(), field)->text().isEmpty());
    QCOMPARE(child<QLabel>(w.get(), "LabelTime")->text(), QStringLiteral("9.05"));
    QCOMPARE(child<QLabel>(w.get(), "LabelDate")->text(), QStringLiteral("1403.1.17"));
    QCOMPARE(child<QLabel>(w.get(), "LabelDate2")->text(), QStringLiteral("1403.1.17"));
    // The time label holds its text but is not shown; the progress bar only appears during a copy.
    QVERIFY(!child(w.get(), "LabelTime")->isVisible());
    QVERIFY(!child(w.get(), "ProgressBar1")->isVisible());
    auto *clock = child<QTimer>(w.get(), "Timer1");
    QCOMPARE(clock->interval(), 1000);
    QVERIFY(clock->isActive());
    QVERIFY(prompts.messages.isEmpty());
}

void TestBackupWindow::emptyPath_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("backup") << "VisualButtonEx2"
                            << "Text1"
                            << "لطفا مسير تهيه نسخه پشتيبان را وارد کنيد";
    QTest::newRow("restore") << "VisualButtonEx3"
                             << "Text2"
                             << "لطفا مسير فايل مربوطه را وارد کنيد";
}

void TestBackupWindow::emptyPath()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, text);
    PromptRecorder prompts;
    QScopedPointer<Frmbackup> w(newWindow());
    const QByteArray before = readAll(Backup::databasePath());
    // The button name from the row is turned into the const char * that child expects.
    QTest::mouseClick(child<QPushButton>(w.get(), button.toLatin1()), Qt::LeftButton);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].title, QStringLiteral("خطا"));
    QCOMPARE(prompts.messages[0].text, text);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    // After the warning, focus moves to the empty field that needs a path.
    QCOMPARE(QApplication::focusWidget(), child(w.get(), field.toLatin1()));
    QCOMPARE(m_ended, 0);
    QVERIFY(w->isVisible());
    // Nothing is written: the database is unchanged and no Back folder has been created.
    QCOMPARE(readAll(Backup::databasePath()), before);
    QVERIFY(!QFileInfo::exists(m_data->file(QStringLiteral("Back"))));
}

void TestBackupWindow::backupOntoAnExistingFile_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes replaces it") << QMessageBox::Yes;
    QTest::newRow("No keeps it") << QMessageBox::No;
}

// A path typed by hand is used as it is; a file there is only replaced
// after Yes.
void TestBackupWindow::backupOntoAnExistingFile()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // A file name in a non-Latin script checks that the typed path is used unchanged.
    const QString path = m_dir->filePath(QStringLiteral("دوشنبه.mdbB"));
    writeFile(path, "an older backup");
    PromptRecorder prompts;
    // The single queued answer goes to the replace question, the first of the two messages.
    prompts.answers.enqueue(answer);
    Frmbackup *w = newWindow();
    QPointer<Frmbackup> guard(w);
    auto *field = child<QLineEdit>(w, "Text1");
    QTest::mouseClick(field, Qt::LeftButton);
    // The path is typed key by key, so the field receives real key events rather than a setText.
    GuiTest::typeText(field, path);
    QCOMPARE(field->text(), path);
    QTest::mouseClick(child<QPushButton>(w, "VisualButtonEx2"), Qt::LeftButton);

    QCOMPARE(prompts.messages.size(), 2);
    QCOMPARE(prompts.messages[0].text,
        QStringLiteral("فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟"));
    QCOMPARE(prompts.messages[0].title, QStringLiteral("Pallora"));
    if (answer == QMessageBox::Yes) {
        QCOMPARE(prompts.messages[1].text, QStringLiteral("نسخه پشتيبان تهيه گرديد"));
        QCOMPARE(prompts.messages[1].icon, QMessageBox::NoIcon);
        // On Yes, the backup holds the same records as the data folder, and a finished backup asks
        // the program to end.
        QCOMPARE(RecordDump::ofBackup(path), RecordDump::ofFolder(m_data->path()));
        QCOMPARE(m_ended, 1);
    } else {
        QCOMPARE(prompts.messages[1].text, QStringLiteral("عدم موفقيت در تهيه نسخه پشتيبان"));
        QCOMPARE(prompts.messages[1].icon, QMessageBox::Information);
        QCOMPARE(readAll(path), QByteArray("an older backup"));
        QCOMPARE(m_ended, 0);
        QVERIFY(w->isVisible());
    }
    // Whatever the answer, the directory holds one file, so no temporary or second copy is left
    // behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1);
    // data() is null if the window already deleted itself, and deleting null does nothing.
    delete guard.data();
}

void TestBackupWindow::copyRoutine_data()
{
    QTest::addColumn<int>("size");
    // Two neighbouring sizes and an empty source exercise the copy at a size step and with nothing
    // to copy.
    QTest::newRow("4048 bytes") << 4048;
    QTest::newRow("4049 bytes") << 4049;
    QTest::newRow("empty") << 0;
}

void TestBackupWindow::copyRoutine()
{
    QFETCH(int, size);
    PromptRecorder prompts;
    QScopedPointer<Frmbackup> w(newWindow());
    QByteArray content(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        content[i] = char(i * 31);
    const QString source = m_dir->filePath(QStringLiteral("s")), target = m_dir->filePath(QStringLiteral("t"));
    writeFile(source, content);
    // 9000 bytes is longer than any source here, so the copy must also cut the target down to the
    // source's length.
    writeFile(target, QByteArray(9000, 'x')); // replaced whole
    // CopyFileInChunks returns 1 on success, and afterwards the window is out of its copying state
    // with the backup button enabled again.
    QCOMPARE(w->CopyFileInChunks(source, target), 1);
    QCOMPARE(readAll(target), content);
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(!w->isCopying());
    QVERIFY(child<QPushButton>(w.get(), "VisualButtonEx2")->isEnabled());
}

void TestBackupWindow::failedBackupKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    // The system's own words for a disk that takes no more, not "Unknown error".
    QTest::newRow("disk full") << "full" << QString::fromLocal8Bit(std::strerror(EFBIG));
    // For this row the expected reason is the data file's own name, which the message must
    // contain.
    QTest::newRow("onto the clinic file") << "data file" << Schema::ThemeFile;
    QTest::newRow("into the themes' folder") << "skin"
                                             << "skin";
    QTest::newRow("into a missing folder") << "missing"
                                           << "gone";
}

// A copy that cannot be written is told with the reason; the window stays
// and an earlier file of that name is left as it was.
void TestBackupWindow::failedBackupKeepsTheEarlierFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    // One megabyte of filler makes the backup larger than the 400 KiB file-size limit used in the
    // "full" row.
    fillDatabase(1);
    QString path = m_dir->filePath(QStringLiteral("b.mdbB"));
    // The first three rows point at the data file itself, at a path inside the themes' folder, and
    // into a folder that does not exist. The "full" row writes a 300 KiB earlier backup, below the
    // limit, which must survive.
    if (how == QLatin1String("data file"))
        path = m_data->file(Schema::ThemeFile);
    else if (how == QLatin1String("skin"))
        path = m_data->file(QStringLiteral("skin/b.mdbB"));
    else if (how == QLatin1String("missing"))
        path = m_dir->filePath(QStringLiteral("gone/b.mdbB"));
    else
        writeFile(path, QByteArray(300 * 1024, 'e'));
    const QByteArray before = readAll(path);
    PromptRecorder prompts;
    QScopedPointer<Frmbackup> w(newWindow());
    child<QLineEdit>(w.get(), "Text1")->setText(path);
    {
        // The limit is scoped: it applies only while the click runs, and is unlimited for every
        // row but "full". Writing past it fails with EFBIG, whose system text the message must
        // contain.
        FileSizeLimit limit(how == QLatin1String("full") ? 400 * 1024 : RLIM_INFINITY);
        QTest::mouseClick(child<QPushButton>(w.get(), "VisualButtonEx2"), Qt::LeftButton);
    }
    // Earlier messages may come first; only the last one, the failure, is checked.
    const PromptRecorder::Message &last = prompts.messages.last();
    QCOMPARE(last.icon, QMessageBox::Critical);
    // The message begins with a fixed first line followed by "\r\n" and then the reason.
    QVERIFY2(last.text.startsWith(QStringLiteral("اشکال در ايجاد نسخه پشتيباني\r\n")), qPrintable(last.text));
    QVERIFY2(last.text.contains(reason), qPrintable(last.text));
    // For paths that did not exist, before is "<missing>", so this also proves nothing was created
    // there.
    QCOMPARE(readAll(path), before);
    QCOMPARE(m_ended, 0);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isCopying());
    // No partial *.part file may be left in the directory.
    QCOMPARE(QDir(m_dir->path()).entryList({ "*.part" }, QDir::Files), QStringList());
}

void TestBackupWindow::restore_data()
{
    QTest::addColumn<QString>("file"); // "smaller backup", "text", "other program"
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No answered") << "smaller backup" << QMessageBox::No;
    QTest::newRow("a text file") << "text" << QMessageBox::Yes;
    QTest::newRow("another program's database") << "other program" << QMessageBox::Yes;
    QTest::newRow("a smaller backup") << "smaller backup" << QMessageBox::Yes;
}

void TestBackupWindow::restore()
{
    QFETCH(QString, file);
    QFETCH(QMessageBox::StandardButton, answer);
    const QString path = m_dir->filePath(QStringLiteral("x.mdbB"));
    if (file == QLatin1String("text")) {
        writeFile(path, "1;Ali;Ahmadi\n");
    } else if (file == QLatin1String("other program")) {
        QVERIFY(QFile::copy(m_data->file(Schema::ThemeFile), path)); // a sound database, other tables
    } else {
        // A real backup taken now, before 3000 more subjects are added, so it is smaller than the
        // live database it would replace.
        QVERIFY(Backup::backUpRecord(path, {}).ok);
    }
    // The added subjects make the live database larger than the backup, so the file-size check
    // after a restore shows that the database really was replaced.
    QVERIFY(m_data->addSubjects(3000));
    const QByteArray before = readAll(Backup::databasePath());
    PromptRecorder prompts;
    prompts.answers.enqueue(answer);
    QScopedPointer<Frmbackup> w(newWindow());
    child<QLineEdit>(w.get(), "Text2")->setText(path);
    QTest::mouseClick(child<QPushButton>(w.get(), "VisualButtonEx3"), Qt::LeftButton);

    // value(0) yields an empty message when nothing was shown, failing the compare instead of
    // indexing out of range.
    QCOMPARE(prompts.messages.value(0).text, QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟"));
    QCOMPARE(prompts.messages.size(), 2);
    const PromptRecorder::Message &told = prompts.messages[1];
    // Only Yes on a real backup restores. A text file and another program's database are refused
    // with an error after Yes.
    const bool restored = answer == QMessageBox::Yes && file == QLatin1String("smaller backup");
    if (answer == QMessageBox::No) {
        QCOMPARE(told.text, QStringLiteral("عدم موفقيت در بازيابي اطلاعات "));
    } else if (restored) {
        // Done, and where the replaced data was kept.
        const QStringList lines = told.text.split('\n');
        QCOMPARE(lines.value(0), QStringLiteral("بازيابي اطلاعات انجام شد"));
        QVERIFY2(told.text.contains(QStringLiteral("پوشه Back")), qPrintable(told.text));
        // The replaced database is kept as a .mdbB file in Back, and the message must name that
        // file.
        const QStringList kept = QDir(m_data->file(QStringLiteral("Back"))).entryList({ "*.mdbB" }, QDir::Files);
        QVERIFY2(told.text.contains(kept.value(0)), qPrintable(told.text));
        QCOMPARE(told.icon, QMessageBox::NoIcon);
    } else {
        QCOMPARE(told.title, QStringLiteral("خطا"));
        QCOMPARE(told.icon, QMessageBox::Critical);
        QVERIFY2(told.text.contains(QStringLiteral("اطلاعات فعلي دست نخورده ماند")), qPrintable(told.text));
    }
    QCOMPARE(m_ended, restored ? 1 : 0);
    const QStringList kept = QDir(m_data->file(QStringLiteral("Back"))).entryList({ "*.mdbB" }, QDir::Files);
    if (restored) {
        QCOMPARE(RecordDump::ofFolder(m_data->path()), RecordDump::ofBackup(path));
        QCOMPARE(QFileInfo(Backup::databasePath()).size(), QFileInfo(path).size());
        QCOMPARE(kept.size(), 1);
        // The kept file is byte for byte the database as it was before the restore.
        QCOMPARE(readAll(m_data->file(QStringLiteral("Back/") + kept[0])), before);
    } else {
        QCOMPARE(readAll(Backup::databasePath()), before);
        QVERIFY(kept.isEmpty());
        QVERIFY(w->isVisible());
    }
}

// The window handles its events during a long copy, shows the progress,
// and does not start a second copy.
void TestBackupWindow::respondsDuringACopy()
{
    // 32 MB of filler keeps the copy running long enough for many timer ticks.
    fillDatabase(32);
    PromptRecorder prompts;
    QScopedPointer<Frmbackup> w(newWindow());
    const QString path = QDir(Backup::backupFolder())
                             .filePath(Backup::defaultFileName(QStringLiteral("1403.1.17"), QStringLiteral("9.05")));
    child<QLineEdit>(w.get(), "Text1")->setText(path);
    auto *bar = child<QProgressBar>(w.get(), "ProgressBar1");
    QList<int> seen;
    bool shot = false;
    QTimer tick;
    // A 1 ms timer can only fire if the copy lets events run. If the copy blocked the event loop,
    // seen would stay empty.
    tick.setInterval(1);
    connect(&tick, &QTimer::timeout, this, [&] {
        if (!w->isCopying())
            return;
        seen << bar->value();
        QVERIFY(bar->isVisible());
        // Clicks during the copy: the backup button is disabled, and restore must not start a
        // second operation. The single message checked below confirms that.
        QTest::mouseClick(child<QPushButton>(w.get(), "VisualButtonEx2"), Qt::LeftButton); // disabled
        QTest::mouseClick(child<QPushButton>(w.get(), "VisualButtonEx3"), Qt::LeftButton);
        const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
        // Saves at most one picture, taken once the bar has moved past 0, and only when the
        // screenshot folder variable is set.
        if (!folder.isEmpty() && bar->value() > 0 && !shot)
            shot = w->grab().save(folder + QStringLiteral("/Frmbackup-copying.png"));
    });
    tick.start();
    // The click returns only after the copy ends, so the timer's lambda runs inside it.
    QTest::mouseClick(child<QPushButton>(w.get(), "VisualButtonEx2"), Qt::LeftButton);
    tick.stop();
    // Events were handled while the copy ran, and the bar only moved on.
    QVERIFY(!seen.isEmpty());
    // The bar was seen before completion and never went back.
    QVERIFY(seen.last() < 100);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, QStringLiteral("نسخه پشتيبان تهيه گرديد"));
    QCOMPARE(m_ended, 1);
    QCOMPARE(RecordDump::ofBackup(path), RecordDump::ofFolder(m_data->path()));
}

void TestBackupWindow::closingDuringACopyCancelsIt()
{
    fillDatabase(32);
    PromptRecorder prompts;
    Frmbackup *w = newWindow();
    QPointer<Frmbackup> guard(w);
    const QString path = m_dir->filePath(QStringLiteral("b.mdbB"));
    child<QLineEdit>(w, "Text1")->setText(path);
    QTimer tick;
    tick.setInterval(1);
    connect(&tick, &QTimer::timeout, this, [&] {
        // The window is closed once progress passes 5, while still copying. guard is checked first
        // because closing deletes the window.
        if (guard && guard->isCopying() && child<QProgressBar>(guard, "ProgressBar1")->value() > 5)
            guard->close();
    });
    tick.start();
    QTest::mouseClick(child<QPushButton>(w, "VisualButtonEx2"), Qt::LeftButton);
    tick.stop();
    QTRY_VERIFY(guard.isNull());
    // Closing mid-copy still ends the program but shows no message, and leaves neither a backup
    // nor a partial file.
    QCOMPARE(m_ended, 1);
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestBackupWindow::leavingEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("خروج") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("close box") << "close";
}

void TestBackupWindow::leavingEndsTheProgram()
{
    QFETCH(QString, how);
    PromptRecorder prompts;
    Frmbackup *w = newWindow();
    QPointer<Frmbackup> guard(w);
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    // A path is filled in, so leaving while a path is ready must still write nothing.
    child<QLineEdit>(w, "Text1")->setText(m_dir->filePath(QStringLiteral("never.mdbB")));
    if (how == QLatin1String("button"))
        QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(child(w, "Text1"), Qt::Key_Escape);
    else
        w->close();
    QCOMPARE(m_ended, 1);
    QTRY_VERIFY(guard.isNull());
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

// The save dialog offers the dated name in Back (made when missing); the
// open dialog starts with the last name chosen.
void TestBackupWindow::browseDialogs()
{
    struct Call {
        Frmbackup::Dialog kind;
        QString folder, name;
    };
    QList<Call> calls;
    // Answers are consumed in order by takeFirst: the save path, an empty string for the cancelled
    // open dialog, then the open path.
    QStringList answers { m_dir->filePath(QStringLiteral("a.mdbB")), QString(), m_dir->filePath("b.mdbB") };
    QScopedPointer<Frmbackup> w(
        newWindow([&](QWidget *, Frmbackup::Dialog kind, const QString &folder, const QString &name) {
            calls << Call { kind, folder, name };
            return answers.takeFirst();
        }));
    // Back does not exist yet; asking for the save dialog must create it.
    QVERIFY(!QFileInfo::exists(m_data->file(QStringLiteral("Back"))));
    QTest::mouseClick(child<QPushButton>(w.get(), "b1"), Qt::LeftButton);
    QCOMPARE(calls[0].kind, Frmbackup::Dialog::Save);
    QCOMPARE(calls[0].folder, m_data->file(QStringLiteral("Back")));
    QVERIFY(QFileInfo(calls[0].folder).isDir());
    // The offered name is built from the fixed date and time.
    QCOMPARE(calls[0].name, QStringLiteral("پالورا در تاريخ 1403.1.17 ساعت (9.05).mdbB"));
    QCOMPARE(child<QLineEdit>(w.get(), "Text1")->text(), m_dir->filePath(QStringLiteral("a.mdbB")));

    QTest::mouseClick(child<QPushButton>(w.get(), "b2"), Qt::LeftButton); // cancelled
    QCOMPARE(calls[1].kind, Frmbackup::Dialog::Open);
    // The open dialog starts from the last name chosen, here the save dialog's answer.
    QCOMPARE(calls[1].name, m_dir->filePath(QStringLiteral("a.mdbB")));
    // A cancelled dialog, an empty answer, leaves the field untouched.
    QVERIFY(child<QLineEdit>(w.get(), "Text2")->text().isEmpty());
    QTest::mouseClick(child<QPushButton>(w.get(), "b2"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(w.get(), "Text2")->text(), m_dir->filePath(QStringLiteral("b.mdbB")));
}

// Real dialogs and message boxes, answered with the mouse and the keyboard.
void TestBackupWindow::personBacksUpAndRestores()
{
    // No hook is installed, so real dialogs and boxes appear and ModalDriver must answer them.
    QVERIFY(!Prompts::hook());
    ModalDriver driver;
    QString dialogFolder, offeredName;
    bool nameReadsRightToLeft = false;
    // ModalDriver answers modals in the order they open: first the file dialog through this
    // callback, then an Ok press on the done box.
    driver.then([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY2(dialog, modal->metaObject()->className());
        dialogFolder = dialog->directory().absolutePath();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        offeredName = name->text();
        // Laid out right to left: the name's first letter stands at the right.
        name->setCursorPosition(0);
        // The cursor rectangle at position 0 lies in the field's right half only when the text
        // runs right to left.
        nameReadsRightToLeft = name->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() > name->width() / 2;
        // Return accepts the dialog with the offered name and folder.
        QTest::keyClick(name, Qt::Key_Return);
    });
    driver.press(QMessageBox::Ok); // "نسخه پشتيبان تهيه گرديد"
    Frmbackup *w = newWindow();
    QTest::mouseClick(child<QPushButton>(w, "b1"), Qt::LeftButton);
    QCOMPARE(dialogFolder, m_data->file(QStringLiteral("Back")));
    QCOMPARE(offeredName, QStringLiteral("پالورا در تاريخ 1403.1.17 ساعت (9.05).mdbB"));
    QVERIFY(nameReadsRightToLeft);
    const QString backup = m_data->file(QStringLiteral("Back/") + offeredName);
    QCOMPARE(child<QLineEdit>(w, "Text1")->text(), backup);
    QTest::mouseClick(child<QPushButton>(w, "VisualButtonEx2"), Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].text, QStringLiteral("نسخه پشتيبان تهيه گرديد"));
    QCOMPARE(m_ended, 1);
    QCOMPARE(RecordDump::ofBackup(backup), RecordDump::ofFolder(m_data->path()));
    // The window is still alive, because the end handler only counted; it is deleted by hand.
    delete w;

    // Later: the path typed in; Esc on the question is No; then Yes.
    QVERIFY(m_data->addSubjects(100));
    // The database as it stands after 100 more subjects, which the refused restore must leave
    // unchanged.
    const QByteArray later = readAll(Backup::databasePath());
    w = newWindow();
    auto *field = child<QLineEdit>(w, "Text2");
    QTest::mouseClick(field, Qt::LeftButton);
    GuiTest::typeText(field, backup);
    // Esc on the restore question acts as No, after which an Ok press dismisses the failure box.
    driver.then([](QWidget *question) { QTest::keyClick(question, Qt::Key_Escape); });
    driver.press(QMessageBox::Ok); // "عدم موفقيت در بازيابي اطلاعات "
    QTest::mouseClick(child<QPushButton>(w, "VisualButtonEx3"), Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    QCOMPARE(readAll(Backup::databasePath()), later);
    // driver.boxes keeps every box from the start of the test: 0 is the earlier done box, 1 the
    // question and 2 the failure box. value() avoids indexing out of range.
    QCOMPARE(driver.boxes.value(2).text, QStringLiteral("عدم موفقيت در بازيابي اطلاعات "));
    QCOMPARE(m_ended, 1);

    driver.press(QMessageBox::Yes);
    driver.press(QMessageBox::Ok); // "بازيابي اطلاعات انجام شد"
    QTest::mouseClick(child<QPushButton>(w, "VisualButtonEx3"), Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    // Boxes 3 and 4 are the second question and the done box, whose first line ends with a newline
    // before further text.
    QVERIFY(driver.boxes.value(4).text.startsWith(QStringLiteral("بازيابي اطلاعات انجام شد\n")));
    // A successful restore is the second end request in this test.
    QCOMPARE(m_ended, 2);
    QCOMPARE(RecordDump::ofFolder(m_data->path()), RecordDump::ofBackup(backup));
    delete w;
}

// A backup of the database alone, restored from the window with the real
// boxes: the done box says how many saved notes were set aside (a subject
// registered after the backup had one) and names the file that holds them.
void TestBackupWindow::olderBackupTellsWhatWasSetAside()
{
    QVERIFY(!Prompts::hook());
    // Closes open database connections before the file is copied.
    Database::closeAll();
    const QString old = m_dir->filePath(QStringLiteral("old.mdbB"));
    QVERIFY(QFile::copy(Backup::databasePath(), old)); // what a backup used to be
    QVERIFY(m_data->addSubject(QStringLiteral("21")));
    // Subject 21 and its saved note exist only after the old copy was made, so restoring it must
    // set that note aside.
    QVERIFY(m_data->exec(Schema::ThemeBFile, "INSERT INTO TafSave (Code, Comment) VALUES ('21', 'note on 21')"));
    ModalDriver driver;
    // The question is answered Yes; the done box is then grabbed when a folder is set, and its Ok
    // button clicked.
    driver.press(QMessageBox::Yes); // "آيا ميخواهيد اطلاعات را بازيابي کنيد؟"
    driver.then([](QWidget *done) {
        const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            done->grab().save(folder + QStringLiteral("/Frmbackup-set-aside.png"));
        QTest::mouseClick(qobject_cast<QMessageBox *>(done)->button(QMessageBox::Ok), Qt::LeftButton);
    });
    Frmbackup *w = newWindow();
    QPointer<Frmbackup> guard(w);
    child<QLineEdit>(w, "Text2")->setText(old);
    QTest::mouseClick(child<QPushButton>(w, "VisualButtonEx3"), Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    QCOMPARE(driver.boxes.size(), 2);
    const ModalDriver::Box &done = driver.boxes[1];
    QVERIFY2(done.text.startsWith(QStringLiteral("بازيابي اطلاعات انجام شد")), qPrintable(done.text));
    QCOMPARE(done.icon, QMessageBox::Information);
    const QStringList setAside
        = QDir(m_data->file(QStringLiteral("Back"))).entryList({ QStringLiteral("*.txt") }, QDir::Files);
    // Exactly one .txt file in Back holds the notes that were set aside, and the done box must
    // name it together with the count of 1.
    QCOMPARE(setAside.size(), 1);
    QVERIFY2(done.text.contains(QStringLiteral("1 تفسير")), qPrintable(done.text));
    QVERIFY2(done.text.contains(setAside[0]), qPrintable(done.text));
    QCOMPARE(m_ended, 1);
    // After the restore, the saved-notes table is empty.
    QCOMPARE(m_data->scalar(Schema::ThemeBFile, "SELECT COUNT(*) FROM TafSave"), QStringLiteral("0"));
    delete guard.data();
}

PALLORA_GUI_TEST_MAIN(TestBackupWindow)
#include "tst_frmbackup.moc"
