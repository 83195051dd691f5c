/*
 * Tests the program's start-up through Ravedizo::Main and Ravedizo::Start. Each test prepares a
 * data folder, sometimes with a competing QLockFile, a plain file in the way or a damaged data
 * file. It records prompts with PromptRecorder, then checks whether a main window came back, which
 * single message was shown and whether InstanceLock holds the folder. ReleaseAtEnd is declared
 * after the TestDataFolder, so it is destroyed first and deletes windows and releases the lock
 * while the folder still exists. Other tests cover ShowNotice's self-closing box, OfficeCheck's
 * desktop-entry scan, VendorLinks parsing and how message-box buttons are drawn.
 */
#include "app/Frm1.h"
#include "app/InstanceLock.h"
#include "app/OfficeCheck.h"
#include "app/Prompts.h"
#include "app/Ravedizo.h"
#include "app/VendorLinks.h"
#include "store/DataFolder.h"
#include "store/Schema.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace
{
// The exact warning the program must show when the office check fails; it is compared whole, so
// any change to the program's wording must be copied here.
const QString OfficeText = QStringLiteral("براي استفاده از بعضي قسمتهاي نرم افزار نياز به نصب آفيس روي سيستم هست");

// Finds every top-level Frm1, shown or hidden, so tests can assert that a refused start opened
// none and ReleaseAtEnd can delete them all.
QList<Frm1 *> mainWindows()
{
    QList<Frm1 *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<Frm1 *>(w))
            out << f;
    return out;
}

// Snapshot of a folder: names, sizes and times of every file.
QStringList folderState(const QString &path)
{
    QStringList out;
    // Hidden files are included so the lock file and other dot files count, and subfolders are
    // walked as well.
    QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Each entry reads "path size msecs", so a file rewritten with the same size still shows
        // up through its new modification time.
        out << QStringLiteral("%1 %2 %3")
                   .arg(it.filePath())
                   .arg(it.fileInfo().size())
                   .arg(it.fileInfo().lastModified().toMSecsSinceEpoch());
    }
    // Sorting makes two snapshots comparable whatever order the file system lists entries in.
    out.sort();
    return out;
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Missing parent folders are made first; when the parent path runs through a plain file
    // nothing can be made and the open below fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY in a void helper only returns from the helper, so the calling test runs on, but the
    // failure is already recorded.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Gives up the folder's lock and closes the main windows before the test's
// data folder goes away.
struct ReleaseAtEnd {
    // Runs when the test's scope ends, before the earlier-declared TestDataFolder is destroyed;
    // deleting every Frm1 keeps windows from one test out of the next test's mainWindows() check.
    ~ReleaseAtEnd()
    {
        for (Frm1 *f : mainWindows())
            delete f;
        InstanceLock::release();
    }
};

// Watches for the notice box while ShowNotice runs its own loop.
struct NoticeWatch {
    QString title, text;
    QMessageBox::StandardButtons buttons;
    // Defaults to Critical rather than NoIcon so a test expecting NoIcon fails if the watcher
    // never saw a box.
    QMessageBox::Icon icon = QMessageBox::Critical;
    // Every standard button the box reports as clicked, whether the watcher pressed it or the box
    // closed itself.
    QList<QMessageBox::StandardButton> clicked;

    // The test's own thread is blocked inside ShowNotice, so this 50 ms single-shot fires from
    // that call's event loop and copies the title, text, buttons and icon of each visible
    // QMessageBox; with pressOk it clicks OK at once, long before the period ends.
    void arm(bool pressOk)
    {
        QTimer::singleShot(50, [this, pressOk] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (!box || !box->isVisible())
                    continue;
                title = box->windowTitle();
                text = box->text();
                buttons = box->standardButtons();
                icon = box->icon();
                // Connected before any click so both the watcher's press and the box's timed close
                // are recorded.
                QObject::connect(box, &QMessageBox::buttonClicked,
                    [this, box](QAbstractButton *b) { clicked << box->standardButton(b); });
                if (pressOk)
                    box->button(QMessageBox::Ok)->click();
            }
        });
    }
};
} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name without it.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void officeCheck_data();
    void officeCheck();
    void secondInstanceRefused();
    void folderThatCannotBeWritten();
    void otherDataFolderAllowed();
    void lockOfDeadProgramTakenOver();
    void startUpEndsWithAStatus_data();
    void startUpEndsWithAStatus();
    void noticeClosesByItself_data();
    void noticeClosesByItself();
    void docxHandlers_data();
    void docxHandlers();
    void vendorLinks_data();
    void vendorLinks();
    void buttonsDrawNoMnemonicUnderline();
};

void TestStartup::officeCheck_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("office application present") << true;
    QTest::newRow("none") << false;
}

// Without an office application the user is warned and the program goes on.
void TestStartup::officeCheck()
{
    QFETCH(bool, present);
    TestDataFolder data;
    ReleaseAtEnd release;
    PromptRecorder prompts;
    // Main takes the office check as a callback, so each row decides the answer without asking the
    // system.
    Frm1 *w = Ravedizo::Main([present] { return present; });
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    // The folder stays locked for as long as the window lives; ReleaseAtEnd lets it go.
    QVERIFY(InstanceLock::isHeld(data.path()));
    if (present) {
        QVERIFY(prompts.messages.isEmpty());
    } else {
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("خطاي آفيس"));
        QCOMPARE(prompts.messages[0].text, OfficeText);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Warning);
    }
}

void TestStartup::secondInstanceRefused()
{
    TestDataFolder data;
    ReleaseAtEnd release;
    // Another program holds the folder.
    QLockFile other(data.file(InstanceLock::FileName));
    // A timeout of 0 tries once and returns, so the lock is surely held before Main runs.
    QVERIFY(other.tryLock(0));
    // Snapshot taken before the refused start and compared after it, to prove the refusal writes
    // nothing into the folder, the lock file included.
    const QStringList before = folderState(data.path());
    PromptRecorder prompts;
    bool asked = false;
    // The callback sets asked when it is called, so the !asked check below proves a refused start
    // never reaches the office check.
    QCOMPARE(Ravedizo::Main([&] { return asked = true; }), nullptr);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].title, QStringLiteral("Warnnig"));
    QCOMPARE(prompts.messages[0].text, QStringLiteral("برنامه در حال اجراست"));
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Information);
    QVERIFY(mainWindows().isEmpty());
    QVERIFY(!asked);
    QCOMPARE(folderState(data.path()), before);
    // The foreign lock is not taken over, because its owner is still alive.
    QVERIFY(other.isLocked());

    // Once the other program is gone, the folder is free.
    other.unlock();
    // Cleared so only messages from the second start are counted.
    prompts.clear();
    QVERIFY(Ravedizo::Main([] { return true; }));
    QVERIFY(prompts.messages.isEmpty());
}

// A folder the program cannot write to is not "already running": the user
// is told what is really wrong, and nothing is opened.
void TestStartup::folderThatCannotBeWritten()
{
    TestDataFolder parent(false);
    ReleaseAtEnd release;
    writeFile(parent.file("plain-file"), "not a folder");
    // The path runs through a plain file, so no folder can be made there.
    const QString folder = parent.file("plain-file/data"); // cannot be made
    DataFolder::setCurrent(folder);
    PromptRecorder prompts;
    QCOMPARE(Ravedizo::Main([] { return true; }), nullptr);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
    QVERIFY2(prompts.messages[0].text.contains(QStringLiteral("نمي توان نوشت")), qPrintable(prompts.messages[0].text));
    // The message must name the folder in the platform's native separators.
    QVERIFY(prompts.messages[0].text.contains(QDir::toNativeSeparators(folder)));
    QVERIFY(mainWindows().isEmpty());
}

void TestStartup::otherDataFolderAllowed()
{
    TestDataFolder first;
    QLockFile other(first.file(InstanceLock::FileName));
    // A lock held on the first folder must not stop a start that uses the second; the last check
    // shows the program locked the second folder.
    QVERIFY(other.tryLock(0));
    TestDataFolder second;
    ReleaseAtEnd release;
    PromptRecorder prompts;
    QVERIFY(Ravedizo::Main([] { return true; }));
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(InstanceLock::isHeld(second.path()));
}

// A program that crashed leaves its lock file behind; the next start takes
// the folder over.
void TestStartup::lockOfDeadProgramTakenOver()
{
    TestDataFolder data;
    ReleaseAtEnd release;
    QProcess gone;
    // /bin/true exits at once, leaving a process id that belonged to a real process that is now
    // gone.
    gone.start(QStringLiteral("/bin/true"), {});
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());

    const QString path = data.file(InstanceLock::FileName);
    {
        QLockFile mine(path);
        // QLockFile writes its own lock-file content; the test keeps it and swaps the text before
        // the first newline for the dead process's id.
        QVERIFY(mine.tryLock(0));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray content = f.readAll();
        f.close();
        content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
        // Unlocking deletes the lock file, so the edited content is written back afterwards to
        // leave a stale lock behind.
        mine.unlock();
        writeFile(path, content);
    }
    QVERIFY(QFile::exists(path));
    PromptRecorder prompts;
    QVERIFY(Ravedizo::Main([] { return true; }));
    QVERIFY(prompts.messages.isEmpty());
}

void TestStartup::startUpEndsWithAStatus_data()
{
    // Names which fault the folder gets; told is text the single message must contain, and empty
    // means no message at all.
    QTest::addColumn<QString>("folder"); // "sound", "unwritable", "lockfolder", "damaged", "held"
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("told");
    QTest::newRow("a sound folder") << "sound" << 0 << QString();
    QTest::newRow("a folder that cannot be made") << "unwritable" << 1 << "نمي توان نوشت";
    // Something other than a lock under the lock's name is no running program.
    QTest::newRow("a folder where the lock goes") << "lockfolder" << 1 << "نمي توان نوشت";
    // For a damaged file, the message must name that file.
    QTest::newRow("a damaged data file") << "damaged" << 1 << Schema::ThemeFile;
    QTest::newRow("another program holds the folder") << "held" << 1 << "برنامه در حال اجراست";
}

// The program started as the system starts it: a start-up that ends without
// a main window has told why, and ends with a non-zero status.
void TestStartup::startUpEndsWithAStatus()
{
    QFETCH(QString, folder);
    QFETCH(int, status);
    QFETCH(QString, told);
    TestDataFolder data;
    ReleaseAtEnd release;
    QString dir = data.path();
    // Made for every row but locked only in the "held" row; declaring it here keeps it alive until
    // Start returns.
    QLockFile other(data.file(InstanceLock::FileName));
    if (folder == QLatin1String("unwritable")) {
        writeFile(data.file("plain-file"), "not a folder");
        dir = data.file("plain-file/data");
    } else if (folder == QLatin1String("lockfolder")) {
        // A folder sits where the lock file should go, so no lock can be written.
        QVERIFY(QDir(data.path()).mkdir(InstanceLock::FileName));
    } else if (folder == QLatin1String("damaged")) {
        writeFile(data.file(Schema::ThemeFile), "not a database");
    } else if (folder == QLatin1String("held")) {
        QVERIFY(other.tryLock(0));
    }
    PromptRecorder prompts;
    // The arguments form a command line: program name first, then --data-dir and the folder.
    const Ravedizo::Started started = Ravedizo::Start(
        { QStringLiteral("pallora"), QStringLiteral("--data-dir"), dir }, QString(), [] { return true; });
    QCOMPARE(started.status, status);
    // A window comes back exactly when the status is 0.
    QCOMPARE(started.window != nullptr, status == 0);
    if (told.isEmpty()) {
        QVERIFY(prompts.messages.isEmpty());
        return;
    }
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY2(prompts.messages[0].text.contains(told), qPrintable(prompts.messages[0].text));
    QVERIFY(mainWindows().isEmpty());
}

void TestStartup::noticeClosesByItself_data()
{
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<int>("period");
    QTest::newRow("left alone, one second") << false << 1000;
    QTest::newRow("left alone, two seconds") << false << 2000;
    QTest::newRow("OK pressed first") << true << 1000;
}

// With no hook installed the real box is shown; left alone it closes by
// itself after the period exactly as if OK had been pressed.
void TestStartup::noticeClosesByItself()
{
    QFETCH(bool, pressOk);
    QFETCH(int, period);
    // No hook may be set, or the notice would be recorded instead of shown as a real box.
    QVERIFY(!Prompts::hook());
    QWidget owner;
    owner.show();
    NoticeWatch watch;
    watch.arm(pressOk);
    QElapsedTimer clock;
    clock.start();
    // Blocks until the box has closed, which is why the watcher works from a timer.
    ShowNotice(&owner, QStringLiteral("نام آزمودني را وارد کنيد"), period);
    const qint64 took = clock.elapsed();

    QCOMPARE(watch.title, QStringLiteral("پيام"));
    QCOMPARE(watch.text, QStringLiteral("نام آزمودني را وارد کنيد"));
    QCOMPARE(watch.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(watch.icon, QMessageBox::NoIcon);
    // The timed close counts as an OK click, so in every row exactly one Ok is recorded.
    QCOMPARE(watch.clicked, QList<QMessageBox::StandardButton> { QMessageBox::Ok });
    if (pressOk) {
        // OK is pressed at about 50 ms, well under the shortest period of 1000.
        QVERIFY2(took < period, qPrintable(QString::number(took)));
        // The period's end finds no box any more; nothing happens.
        QTest::qWait(period + 100);
    } else {
        // Coarse timers may fire up to 5 % early.
        QVERIFY2(took >= period * 9 / 10, qPrintable(QString::number(took)));
    }
    // No visible message box may be left once the notice returns.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<QMessageBox *>(w) || !w->isVisible());
}

void TestStartup::docxHandlers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    // Built from the program's own constant so the rows follow any change to the type string.
    const QByteArray docx = OfficeCheck::DocxMimeType.toUtf8();
    QTest::newRow("writer") << "writer.desktop"
                            << "[Desktop Entry]\nName=Writer\nMimeType=application/msword;" + docx + ";\n"
                            << true;
    // The handler is found in a subfolder, so the search must go below the top folder.
    QTest::newRow("in a sub-folder") << "kde/words.desktop"
                                     << "[Desktop Entry]\nMimeType=" + docx + "\n"
                                     << true;
    QTest::newRow("other types only") << "viewer.desktop"
                                      << QByteArray("[Desktop Entry]\nMimeType=image/png;application/pdf;\n") << false;
    // The type in a Comment key does not count; only the MimeType key does.
    QTest::newRow("type only in a comment") << "note.desktop"
                                            << "[Desktop Entry]\nComment=" + docx + "\n"
                                            << false;
    // Only files named as desktop entries are read.
    QTest::newRow("not a desktop entry") << "writer.txt"
                                         << "MimeType=" + docx + "\n"
                                         << false;
    // An empty file name writes nothing, leaving the folder empty.
    QTest::newRow("nothing") << "" << QByteArray() << false;
}

void TestStartup::docxHandlers()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, found);
    QTemporaryDir apps;
    if (!file.isEmpty())
        writeFile(apps.filePath(file), content);
    // The second folder does not exist, so docxHandlerIn must skip a missing folder and still
    // answer from the first.
    QCOMPARE(OfficeCheck::docxHandlerIn({ apps.path(), apps.filePath(QStringLiteral("missing")) }), found);
}

// A button's mnemonic ("&بله", as Qt's Persian words have it) draws no
// underline, which would break the joining of the letters: the button reads
// exactly as its word without the ampersand.
void TestStartup::buttonsDrawNoMnemonicUnderline()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("پيام"), QStringLiteral("آيا مطمئن هستيد؟"),
        QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QAbstractButton *no = box.button(QMessageBox::No);
    QVERIFY(no->text().contains('&'));
    QWidget twinParent;
    twinParent.setLayoutDirection(no->layoutDirection());
    // The twin shows the No button's text with the ampersand removed, in the same font, size and
    // layout direction, so any underline would be the only pixel difference.
    QPushButton twin(QString(no->text()).remove('&'), &twinParent);
    // Matches the auto-default drawing that buttons get inside a dialog.
    twin.setAutoDefault(true);
    twin.setFocusPolicy(Qt::NoFocus); // drawn as the box's unfocused button
    twin.setFont(no->font());
    twin.resize(no->size());
    twinParent.resize(no->size());
    twinParent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&twinParent));
    // Both buttons are grabbed as images and compared pixel for pixel.
    QCOMPARE(no->grab().toImage(), twin.grab().toImage());
}

void TestStartup::vendorLinks_data()
{
    // An empty value means no file is written; the help and channel columns give the expected link
    // text, and empty means no link.
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<QString>("help");
    QTest::addColumn<QString>("channel");
    QTest::newRow("no file") << QByteArray() << ""
                             << "";
    QTest::newRow("all set") << QByteArray("[vendor]\nsite=https://v.example\nchannel=@news_1\n")
                             << "https://v.example/discussions.html"
                             << "https://t.me/news_1";
    QTest::newRow("site in a folder") << QByteArray("[vendor]\nsite=https://v.example/fa/\n")
                                      << "https://v.example/fa/discussions.html"
                                      << "";
    // A site with no scheme is given https, and the help page is appended under the site's path.
    QTest::newRow("no scheme is https") << QByteArray("[vendor]\nsite=v.example/fa\n")
                                        << "https://v.example/fa/discussions.html"
                                        << "";
    QTest::newRow("plain http kept") << QByteArray("[vendor]\nsite=http://v.example\n")
                                     << "http://v.example/discussions.html"
                                     << "";
    // A site with a non-web scheme and a channel with a space and a question mark both give no
    // link.
    QTest::newRow("not web addresses") << QByteArray("[vendor]\nsite=file:///etc/passwd\nchannel=a b?c\n") << ""
                                       << "";
    QTest::newRow("blank values") << QByteArray("[vendor]\nsite=\nchannel=\n") << ""
                                  << "";
}

void TestStartup::vendorLinks()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, help);
    QFETCH(QString, channel);
    QTemporaryDir dir;
    if (!ini.isEmpty())
        writeFile(dir.filePath(VendorLinks::FileName), ini);
    const VendorLinks links = VendorLinks::load(dir.path());
    QCOMPARE(links.helpPage().toString(), help);
    QCOMPARE(links.channelPage().toString(), channel);
    // The software list is empty exactly when there is no help page, since both come from the site
    // setting.
    QCOMPARE(links.softwareList().isEmpty(), help.isEmpty());
}

PALLORA_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
