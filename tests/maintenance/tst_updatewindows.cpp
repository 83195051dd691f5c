/*
 * Drives the update windows end to end. FrmUpdate fetches the version file on Command1, and Frm1
 * runs the same check from its single-shot Timer3 and shows Frame2 for a newer release. Progress
 * downloads the package into the data folder, checks its SHA-256 and passes it to a
 * SystemInstaller. init gives each test a fresh server, data folder and program-end counter;
 * configureVendor writes vendor.ini before a window reads it, and cleanup removes everything
 * again. Messages are caught by PromptRecorder, or by ModalDriver when real modal boxes must be
 * answered.
 */
#include "LocalHttpServer.h"
#include "ModalDriver.h"
#include "app/Frm1.h"
#include "app/VendorLinks.h"
#include "maintenance/FileDownloader.h"
#include "maintenance/FrmUpdate.h"
#include "maintenance/ProgramEnd.h"
#include "maintenance/Progress.h"
#include "maintenance/ReleaseInfo.h"
#include "maintenance/SystemInstaller.h"
#include "store/DataFolder.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

// The update window, the download window and the main window's automatic
// check, against an https server on 127.0.0.1 (whose certificate's
// authority the windows are handed; the program trusts only the system's).
class TestUpdateWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void updateWindowLayout();
    void manualCheck_data();
    void manualCheck();
    void nothingToAsk_data();
    void nothingToAsk();
    void escStopsARunningCheck();
    void automaticCheck_data();
    void automaticCheck();
    void personChecksFromTheMainWindow_data();
    void personChecksFromTheMainWindow();
    void downloadWindowLayout();
    void packageVerifiedAndInstalled();
    void downloadRefused_data();
    void downloadRefused();
    void nothingSentDoesNotInstallAnEarlierPackage();
    void leavingADownload_data();
    void leavingADownload();
    void siteOverPlainHttp();
    void packageHandedToTheSystem_data();
    void packageHandedToTheSystem();

private:
    // withSite false writes vendor.ini without a site key, the unconfigured case.
    void configureVendor(bool withSite = true);
    void serveVersion(const QByteArray &content);
    // A non-zero pieceSize and delayMs make the server send the body in timed chunks, so a
    // download stays in progress long enough to be watched.
    void serveInstaller(const QByteArray &body, int pieceSize = 0, int delayMs = 0);
    // links reloads vendor.ini on each call, so it sees what the test has just written.
    VendorLinks links() const { return VendorLinks::load(DataFolder::current()); }
    // The version file announcing release 34 with the package `body` for
    // this machine (a checksum of empty: none published).
    static ReleaseInfo::VersionFile release(const QByteArray &checksum);
    // The Progress window is kept in m_download, so it lives until cleanup even after the test
    // body returns a reference to it.
    Progress *download(const ReleaseInfo::VersionFile &file, SystemInstaller installer);
    template <typename T = QWidget> static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    LocalHttpServer *m_server = nullptr;
    TestDataFolder *m_data = nullptr;
    // m_ended counts the calls to ProgramEnd's handler; it stands for the program closing after an
    // install.
    int m_ended = 0;
    std::unique_ptr<Progress> m_download;
};

// The package body is 6000 bytes plus a marker: shorter than the 50000-byte older file, so a
// partial overwrite would show.
static const QByteArray Installer = QByteArray(6000, 'i') + "end of package";
static const QString Package = QStringLiteral("pallora_3.4_amd64.deb");
static const QString PackagePath = QStringLiteral("/Soft/Pallora/pallora_3.4_amd64.deb");

// The hex digest is lowercase, the form the version file carries and parse keeps.
static QByteArray sha(const QByteArray &b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

// Debian on amd64, whatever machine runs the test.
static ReleaseInfo::Platform debian()
{
    ReleaseInfo::Platform p;
    p.debian = true;
    p.architecture = QStringLiteral("amd64");
    return p;
}

// The version file: the release, the Windows installer's checksum, the
// package for this machine.
static QByteArray versionFile(const QByteArray &packageChecksum)
{
    // Unlike release(), this uses the host's own architecture, because FrmUpdate and Frm1 choose
    // downloads for the machine they run on; sha("setup") is just a well-formed installer
    // checksum.
    return "34\n" + sha("setup") + "\ndeb " + ReleaseInfo::Platform::current().architecture.toLatin1() + ' '
        + Package.toLatin1() + ' ' + packageChecksum + "\n";
}

// A package installer that installs (exit 0) and records what it was asked.
static SystemInstaller installing(QStringList *ran, int exitCode = 0, bool polkit = true)
{
    // No start function is passed. With polkit false, the locator finds nothing, so the installer
    // ends up at ByHand without running anything.
    return SystemInstaller(
        [ran, exitCode](const QString &program, const QStringList &args) {
            *ran << program + ' ' + args.join(' ');
            return exitCode;
        },
        [polkit](const QString &name) { return polkit ? QStringLiteral("/usr/bin/") + name : QString(); });
}

void TestUpdateWindows::init()
{
    m_server = new LocalHttpServer;
    QVERIFY(m_server->listen());
    m_data = new TestDataFolder;
    m_ended = 0;
    // The handler replaces the real program end, so an install counts in m_ended instead of
    // quitting the test.
    ProgramEnd::setHandler([this] { ++m_ended; });
}

void TestUpdateWindows::cleanup()
{
    // The Progress window is destroyed first, while the data folder and server it refers to still
    // exist; the handler is cleared so later code cannot reach this object.
    m_download.reset();
    ProgramEnd::setHandler({});
    delete m_data;
    delete m_server;
}

void TestUpdateWindows::configureVendor(bool withSite)
{
    QFile ini(m_data->file(VendorLinks::FileName));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The email is always written; the download window shows it in Label3.
    ini.write("[vendor]\nemail=sales@vendor.example\n");
    if (withSite)
        ini.write("site=" + m_server->url(QStringLiteral("/")).toString().toUtf8() + "\n");
}

void TestUpdateWindows::serveVersion(const QByteArray &content)
{
    // The version file sits under /Soft/Pallora/ below the site, the same folder as PackagePath.
    m_server->route(QStringLiteral("/Soft/Pallora/LastVersion.txt"), LocalHttpServer::answer(200, content));
}

void TestUpdateWindows::serveInstaller(const QByteArray &body, int pieceSize, int delayMs)
{
    LocalHttpServer::Response r = LocalHttpServer::answer(200, body);
    r.pieceSize = pieceSize;
    r.pieceDelayMs = delayMs;
    m_server->route(PackagePath, r);
}

// The package line uses amd64, matching the fixed debian() platform given to Progress; an empty
// checksum leaves out the package line altogether.
ReleaseInfo::VersionFile TestUpdateWindows::release(const QByteArray &checksum)
{
    QByteArray text = "34\n" + sha("setup") + "\n";
    if (!checksum.isEmpty())
        text += "deb amd64 " + Package.toLatin1() + ' ' + checksum + "\n";
    return ReleaseInfo::parse(text);
}

Progress *TestUpdateWindows::download(const ReleaseInfo::VersionFile &file, SystemInstaller installer)
{
    // The local authority and the fixed Debian amd64 platform make the download behave the same on
    // every host.
    m_download = std::make_unique<Progress>(links(), file, installer, nullptr, LocalHttpServer::authority(), debian());
    return m_download.get();
}

void TestUpdateWindows::updateWindowLayout()
{
    configureVendor();
    // The empty second argument is the connectivity check; nothingToAsk passes one that answers
    // its row's online value.
    FrmUpdate w(links(), {}, nullptr, LocalHttpServer::authority());
    QCOMPARE(w.windowTitle(), QStringLiteral("Pallora 3.3"));
    QCOMPARE(w.size(), QSize(363, 205));
    QCOMPARE(w.pos(), QPoint(272, 183));
    QCOMPARE(child<QLabel>(&w, "Label1")->text(), QStringLiteral("Pallora 3.3"));
    QCOMPARE(child<QLabel>(&w, "Label2")->text(),
        QStringLiteral("جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("بررسي آپديت جديد"));
    QCOMPARE(child<QPushButton>(&w, "Command2")->text(), QStringLiteral("خروج"));
    // Every child must lie inside the window's rectangle; a failing child is reported by its
    // object name.
    for (QWidget *c : w.findChildren<QWidget *>())
        QVERIFY2(w.rect().contains(c->geometry()), qPrintable(c->objectName()));
    // Building the window must not contact the server; a check starts only on Command1.
    QVERIFY(m_server->requests.isEmpty());

    // Screenshots are taken only when the environment variable names a folder.
    const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.grab().save(folder + QStringLiteral("/FrmUpdate.png")));
    }
}

void TestUpdateWindows::manualCheck_data()
{
    QTest::addColumn<QByteArray>("version"); // "404": the file is missing
    QTest::addColumn<QString>("told"); // empty: the download window is next
    const QString latest = QStringLiteral("شما آخرين ورژن نرم افزار را داريد  ");
    QTest::newRow("34, with its package") << versionFile(sha(Installer)) << QString();
    // Without a line break there is no checksum and no package, yet 34 is still newer, so the
    // download window follows.
    QTest::newRow("34 and text") << QByteArray("34 is out") << QString();
    QTest::newRow("33") << QByteArray("33") << latest;
    QTest::newRow("3.4") << QByteArray("3.4") << latest;
    // A 200 page that is not a version file parses to release 0 and gets the same latest-version
    // notice as 33.
    QTest::newRow("an error page") << QByteArray("<html><body>Oops</body></html>") << latest;
    // "404" leaves the route unset, so the server answers 404 and the message ends with that
    // status.
    QTest::newRow("missing file") << QByteArray("404")
                                  << QStringLiteral("بررسي آپديت انجام نشد؛ سايت پاسخ نداد: 404 Not Found");
}

void TestUpdateWindows::manualCheck()
{
    QFETCH(QByteArray, version);
    QFETCH(QString, told);
    configureVendor();
    if (version != "404")
        serveVersion(version);
    PromptRecorder prompts;
    FrmUpdate w(links(), {}, nullptr, LocalHttpServer::authority());
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    // The window is not blocked while the file is read.
    QCOMPARE(w.windowTitle(), QStringLiteral("Please wait..."));
    QVERIFY(!child(&w, "Command1")->isEnabled());
    QTRY_VERIFY(!w.isChecking());
    QCOMPARE(m_server->requests.size(), 1);
    if (told.isEmpty()) {
        // An accepted, hidden window hands the parsed release to its caller through release().
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(w.release().file.release, 34.0);
        // The line break separates a full version file from the one-line "34 is out", which has no
        // checksum or package.
        QCOMPARE(w.release().file.sha256, version.contains('\n') ? sha("setup") : QByteArray());
        QCOMPARE(w.release().file.packages.size(), version.contains('\n') ? 1 : 0);
    } else {
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("پيام"));
        QCOMPARE(prompts.messages[0].text, told);
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Pallora 3.3"));
        QVERIFY(child(&w, "Command1")->isEnabled());
    }
}

void TestUpdateWindows::nothingToAsk_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("told");
    QTest::newRow("no vendor address") << false << true
                                       << "نشاني سايت فروشنده در تنظيمات برنامه (فايل vendor.ini) ثبت نشده است";
    QTest::newRow("offline") << true << false << "ارتباط شما با اينترنت برقرار نمي باشد ";
}

// Nothing is asked of the network when there is nothing to ask.
void TestUpdateWindows::nothingToAsk()
{
    QFETCH(bool, configured);
    QFETCH(bool, online);
    QFETCH(QString, told);
    configureVendor(configured);
    serveVersion("34");
    PromptRecorder prompts;
    FrmUpdate w(
        links(), [online](const QUrl &) { return online; }, nullptr, LocalHttpServer::authority());
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    // The message comes during the click itself, before any event loop runs, since no request is
    // made.
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, told);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Information);
    QVERIFY(!w.isChecking());
    QCOMPARE(w.windowTitle(), QStringLiteral("Pallora 3.3"));
    // The wait gives any stray request time to arrive before checking that none did.
    QTest::qWait(50);
    QVERIFY(m_server->requests.isEmpty());
}

void TestUpdateWindows::escStopsARunningCheck()
{
    configureVendor();
    LocalHttpServer::Response silent;
    silent.hang = true;
    m_server->route(QStringLiteral("/Soft/Pallora/LastVersion.txt"), silent);
    PromptRecorder prompts;
    FrmUpdate w(links(), {}, nullptr, LocalHttpServer::authority());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    // Waiting until the request has reached the server makes Esc stop a check that is truly in
    // flight.
    QTRY_COMPARE(m_server->requests.size(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.isChecking());
    // After the abort, no late answer may produce a message.
    QTest::qWait(100);
    QVERIFY(prompts.messages.isEmpty());
}

void TestUpdateWindows::automaticCheck_data()
{
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("panel");
    QTest::newRow("34") << true << QByteArray("34") << true;
    QTest::newRow("33") << true << QByteArray("33") << false;
    QTest::newRow("3.4") << true << QByteArray("3.4") << false;
    QTest::newRow("no vendor address") << false << QByteArray("34") << false;
}

// Ten seconds after loading, once; a newer release shows Frame2, which stays
// through the work-panel hiding until "بستن".
void TestUpdateWindows::automaticCheck()
{
    QFETCH(bool, configured);
    QFETCH(QByteArray, version);
    QFETCH(bool, panel);
    configureVendor(configured);
    serveVersion(version);
    PromptRecorder prompts;
    Frm1 w({}, nullptr, LocalHttpServer::authority());
    w.show();
    // Timer3 is a single-shot 10000 ms timer already running once the main window is shown.
    auto *timer = child<QTimer>(&w, "Timer3");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->isSingleShot());
    QVERIFY(timer->isActive());
    QWidget *frame2 = child(&w, "Frame2");
    QVERIFY(!frame2->isVisible());

    // start(0) restarts the timer with zero delay, so the check runs at once.
    timer->start(0); // the ten seconds are up
    if (configured)
        QTRY_COMPARE(m_server->requests.size(), 1);
    QTRY_COMPARE(frame2->isVisible(), panel);
    // Waiting a little longer shows that Frame2 stays as it is and is not toggled by a later
    // event.
    QTest::qWait(100);
    QCOMPARE(frame2->isVisible(), panel);
    QVERIFY(!timer->isActive());
    QCOMPARE(m_server->requests.size(), configured ? 1 : 0);
    QVERIFY(prompts.messages.isEmpty());
    if (!panel)
        return;
    QCOMPARE(child<QPushButton>(frame2, "Command16")->text(), QStringLiteral("بستن"));
    // HideWorkPanels leaves Frame2 visible; only Command16 closes it.
    w.HideWorkPanels();
    QVERIFY(frame2->isVisible());
    QTest::mouseClick(child<QPushButton>(frame2, "Command16"), Qt::LeftButton);
    QVERIFY(!frame2->isVisible());

    // Loaded again after a handover: checked again.
    w.returnFromHandover();
    QVERIFY(timer->isActive());
    timer->start(0);
    QTRY_VERIFY(frame2->isVisible());
    QCOMPARE(m_server->requests.size(), 2);
}

void TestUpdateWindows::personChecksFromTheMainWindow_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::newRow("a newer release") << versionFile(sha(Installer));
    QTest::newRow("the latest release") << QByteArray("33");
}

// Real windows and boxes: "بروزرساني", "بررسي آپديت جديد", then either the
// download window (left with "خروج") or the notice and Esc.
void TestUpdateWindows::personChecksFromTheMainWindow()
{
    QFETCH(QByteArray, version);
    // With no prompt hook installed, real message boxes appear and ModalDriver must answer them.
    QVERIFY(!Prompts::hook());
    configureVendor();
    serveVersion(version);
    // Only the "a newer release" row's text starts with "34".
    const bool newer = version.startsWith("34");
    Frm1 main({}, nullptr, LocalHttpServer::authority());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // ModalDriver runs its queued handlers in order, one for each modal window or box that opens.
    ModalDriver driver;
    QString downloadAddress;
    driver.then([](QWidget *update) {
        QCOMPARE(update->objectName(), QStringLiteral("FrmUpdate"));
        QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    if (newer) {
        driver.then([&](QWidget *download) {
            QCOMPARE(download->objectName(), QStringLiteral("Progress"));
            // The hidden address field is read before leaving, to check the URL of the chosen
            // package.
            downloadAddress = download->findChild<QLineEdit *>(QStringLiteral("Text"))->text();
            QTest::mouseClick(download->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        });
    } else {
        driver.press(QMessageBox::Ok); // "شما آخرين ورژن نرم افزار را داريد  "
        driver.then([](QWidget *update) {
            QCOMPARE(update->objectName(), QStringLiteral("FrmUpdate"));
            QTest::keyClick(update, Qt::Key_Escape);
        });
    }
    // The click returns only after every modal window it opened has closed, so the driver's steps
    // are all done by the next line.
    QTest::mouseClick(child<QPushButton>(&main, "Cmdupdate"), Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(main.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    if (newer) {
        // Only on a Debian host is the package the chosen download, so the address is checked only
        // there.
        if (ReleaseInfo::Platform::current().debian)
            QCOMPARE(downloadAddress, m_server->url(PackagePath).toString());
        QVERIFY(driver.boxes.isEmpty());
    } else {
        QCOMPARE(driver.boxes.size(), 1);
        QCOMPARE(driver.boxes[0].text, QStringLiteral("شما آخرين ورژن نرم افزار را داريد  "));
    }
    QCOMPARE(m_ended, 0);
}

void TestUpdateWindows::downloadWindowLayout()
{
    configureVendor();
    QStringList ran;
    Progress &w = *download(release(sha(Installer)), installing(&ran));
    QCOMPARE(w.windowTitle(), QStringLiteral("Downloading File ... "));
    QCOMPARE(w.size(), QSize(560, 193));
    QCOMPARE(w.pos(), QPoint(165, 201));
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("خروج"));
    QCOMPARE(child<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("Pallora"));
    QCOMPARE(child<QLabel>(&w, "Label3")->text(), QStringLiteral("sales@vendor.example"));
    // The percentage label starts at 0% and the bar runs from 0 to 100.
    QCOMPARE(child<QLabel>(&w, "SkinLabel2")->text(), QStringLiteral("0%"));
    // What is fetched, of which release.
    QCOMPARE(child<QLabel>(&w, "LblFetch")->text(),
        QStringLiteral("دريافت انتشار 34: بسته pallora_3.4_amd64.deb\nپس از بررسي کد کنترل (SHA-256)، با نصب کننده "
                       "بسته هاي سيستم نصب مي شود."));
    auto *address = child<QLineEdit>(&w, "Text");
    QVERIFY(address->isHidden());
    QVERIFY(child(&w, "Label4")->isHidden());
    // The address field is hidden but still holds the full URL of the package.
    QCOMPARE(address->text(), m_server->url(PackagePath).toString());
    // The package is saved in the data folder under its file name from the version file.
    QCOMPARE(w.destination(), m_data->file(Package));
    auto *bar = child<QProgressBar>(&w, "ProgressBar");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    // Only visible direct children are checked, since hidden ones may lie outside the window.
    for (QWidget *c : w.findChildren<QWidget *>())
        if (!c->isHidden() && c->parentWidget() == &w)
            QVERIFY2(w.rect().contains(c->geometry()), qPrintable(c->objectName()));
}

// Real boxes: the success box is answered with Enter; only then does the
// package go to the system's installer, and the program ends once it is in.
void TestUpdateWindows::packageVerifiedAndInstalled()
{
    QVERIFY(!Prompts::hook());
    configureVendor();
    serveInstaller(Installer);
    // An older download is replaced whole.
    QFile older(m_data->file(Package));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write(QByteArray(50000, 'o'));
    older.close();
    QStringList ran;
    // -1 records that the installer never ran; otherwise it holds m_ended as it was at that
    // moment.
    int endedWhenRun = -1;
    SystemInstaller installer(
        [&](const QString &program, const QStringList &args) {
            endedWhenRun = m_ended;
            ran << program + ' ' + args.join(' ');
            return 0;
        },
        [](const QString &name) { return QStringLiteral("/usr/bin/") + name; });
    Progress &w = *download(release(sha(Installer)), installer);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalDriver driver;
    bool ranBeforeAnswer = true;
    // The first handler answers the success box and notes whether the installer had already run by
    // then.
    driver.then([&](QWidget *box) {
        ranBeforeAnswer = !ran.isEmpty();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The second box is the installed notice.
    driver.then([&](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    QVERIFY(driver.done());
    // The package goes to the installer only after the success box is answered.
    QVERIFY(!ranBeforeAnswer);
    QCOMPARE(driver.boxes.size(), 2);
    QCOMPARE(driver.boxes[0].title, QStringLiteral("Success"));
    QCOMPARE(driver.boxes[0].text, QStringLiteral("دانلود فايل با موفقيت به پايان رسيد "));
    QCOMPARE(driver.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(driver.boxes[1].text, QStringLiteral("انتشار 34 نصب شد. برنامه بسته مي شود؛ آن را دوباره باز کنيد."));
    // Handed to the system's installer, by its full path; never run itself.
    QCOMPARE(ran, QStringList { "/usr/bin/pkexec apt-get install --yes " + m_data->file(Package) });
    // The installer ran while m_ended was still 0, so the program ends only after installing, and
    // exactly once.
    QCOMPARE(endedWhenRun, 0);
    QCOMPARE(m_ended, 1);
    QVERIFY(older.open(QIODevice::ReadOnly));
    // The file now holds exactly the new package, with none of the older 50000 bytes left.
    QCOMPARE(older.readAll(), Installer);
    // The downloaded package is not marked executable for its owner.
    QVERIFY(!(QFileInfo(older).permissions() & QFileDevice::ExeOwner));
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
}

void TestUpdateWindows::downloadRefused_data()
{
    QTest::addColumn<QString>("serve"); // "installer", "missing", "no length"
    QTest::addColumn<QByteArray>("checksum"); // of the package line; empty: no package line
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("requested");
    // The file is fetched, fails its checksum and is deleted, and the message is FileDownloader's
    // mismatch text.
    QTest::newRow("wrong checksum") << "installer" << sha("another file") << FileDownloader::checksumMismatchText()
                                    << true;
    // With no package line, the window refuses before any request is made.
    QTest::newRow("no package for this system")
        << "installer" << QByteArray() << "انتشار 34 براي اين سيستم بسته اي در سايت ندارد." << false;
    // For "missing", no route is set, so the server answers 404.
    QTest::newRow("404") << "missing" << sha(Installer) << "The file, \"%URL%\" was not found!" << true;
    // "no length" serves the body through answer(..., false), so the file is never accepted.
    QTest::newRow("no length") << "no length" << sha(Installer) << "سرور فايلي نفرستاد؛ برنامه نصب دريافت نشد." << true;
}

// The package goes to the system only when it is there and matches its
// checksum; the program ends only when it was installed.
void TestUpdateWindows::downloadRefused()
{
    QFETCH(QString, serve);
    QFETCH(QByteArray, checksum);
    QFETCH(QString, told);
    QFETCH(bool, requested);
    configureVendor();
    if (serve == QLatin1String("installer"))
        serveInstaller(Installer);
    else if (serve == QLatin1String("no length"))
        m_server->route(PackagePath, LocalHttpServer::answer(200, Installer, false));
    PromptRecorder prompts;
    QStringList ran;
    Progress &w = *download(release(checksum), installing(&ran));
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    // The 404 message names the package URL, put in place of %URL%.
    told.replace(QLatin1String("%URL%"), m_server->url(PackagePath).toString());
    QCOMPARE(prompts.messages.last().text, told);
    QCOMPARE(prompts.messages.last().title, QStringLiteral("Error"));
    QCOMPARE(prompts.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(m_server->requests.size(), requested ? 1 : 0);
    QCOMPARE(m_ended, 0);
    QVERIFY(ran.isEmpty());
    // A failed download leaves neither the package nor any .part file in the data folder.
    QVERIFY(!QFileInfo::exists(m_data->file(Package)));
    QVERIFY(w.isVisible());
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
    // The window is reset for another try: the "دانلود" caption and the bar at 0.
    QCOMPARE(child<QProgressBar>(&w, "ProgressBar")->value(), 0);
    QCOMPARE(QDir(m_data->path()).entryList({ "*.part" }, QDir::Files), QStringList());
}

// An answer without a length writes nothing: a package left in the data
// folder by an earlier download (or put there by hand) is not the release
// just announced, and is neither reported as downloaded nor installed.
void TestUpdateWindows::nothingSentDoesNotInstallAnEarlierPackage()
{
    configureVendor();
    m_server->route(PackagePath, LocalHttpServer::answer(200, Installer, false));
    const QString file = m_data->file(Package);
    const QByteArray earlier = "a package of an earlier release";
    QFile older(file);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write(earlier);
    older.close();
    PromptRecorder prompts;
    QStringList ran;
    Progress &w = *download(release(sha(Installer)), installing(&ran));
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    // The request is made, but the answer is refused, so the earlier file stays byte for byte and
    // nothing is installed.
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, QStringLiteral("سرور فايلي نفرستاد؛ برنامه نصب دريافت نشد."));
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
    QVERIFY(ran.isEmpty());
    QCOMPARE(m_ended, 0);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), earlier);
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
}

void TestUpdateWindows::leavingADownload_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("انصراف") << "cancel";
    QTest::newRow("خروج") << "exit";
    QTest::newRow("Esc") << "esc";
}

// A download under way is stopped without a message and its partial file
// deleted; "خروج" and Esc then close the window.
void TestUpdateWindows::leavingADownload()
{
    QFETCH(QString, how);
    configureVendor();
    // 600 KiB in 8192-byte pieces every 20 ms is 75 pieces, about 1.5 s, long enough for the watch
    // timer to catch the download midway.
    const QByteArray big = QByteArray(600 * 1024, 'b');
    serveInstaller(big, 8192, 20);
    PromptRecorder prompts;
    QStringList ran;
    Progress &w = *download(release(sha(big)), installing(&ran));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *button = child<QPushButton>(&w, "cmdUpdate");
    auto *percent = child<QLabel>(&w, "SkinLabel2");
    QString shownPercent, captionMeanwhile;
    bool sawPart = false;
    // The watch timer polls every 20 ms inside the event loop that runs while the download is in
    // progress.
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        // It waits until the download is running and the percentage has moved past 0%.
        if (!w.isDownloading() || percent->text() == QLatin1String("0%"))
            return;
        watch.stop();
        shownPercent = percent->text();
        captionMeanwhile = button->text();
        // The partial file is named after the package with a middle part and a .part suffix.
        sawPart = !QDir(m_data->path()).entryList({ Package + ".*.part" }, QDir::Files).isEmpty();
        const QString folder = qEnvironmentVariable("PALLORA_SCREENSHOT_DIR");
        if (!folder.isEmpty() && how == QLatin1String("cancel"))
            w.grab().save(folder + QStringLiteral("/Progress.png"));
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(button, Qt::LeftButton);
        else if (how == QLatin1String("exit"))
            QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
        else
            QTest::keyClick(&w, Qt::Key_Escape);
    });
    watch.start();
    // The click returns only when the download has ended, so everything the watch recorded is
    // ready on the next line.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(captionMeanwhile, QStringLiteral("انصراف"));
    QVERIFY(sawPart);
    // chopped(1) drops the '%' sign, so "37%" gives 37, which must lie strictly between 0 and 100.
    const int shown = shownPercent.chopped(1).toInt();
    QVERIFY2(shown > 0 && shown < 100 && shownPercent.endsWith('%'), qPrintable(shownPercent));
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(ran.isEmpty());
    QCOMPARE(m_ended, 0);
    // No file starting with pallora_ remains: the partial file was deleted and no package was
    // written.
    QCOMPARE(QDir(m_data->path()).entryList({ "pallora_*" }, QDir::Files), QStringList());
    QCOMPARE(button->text(), QStringLiteral("دانلود"));
    // Cancel keeps the window open; exit and Esc close it.
    QCOMPARE(w.isVisible(), how == QLatin1String("cancel"));
}

// A vendor site written with http: the version file is not asked for, by
// the update window or by the automatic check; the person is told why.
void TestUpdateWindows::siteOverPlainHttp()
{
    LocalHttpServer plain(LocalHttpServer::Security::Plain);
    QVERIFY(plain.listen());
    plain.route(
        QStringLiteral("/Soft/Pallora/LastVersion.txt"), LocalHttpServer::answer(200, versionFile(sha(Installer))));
    QFile ini(m_data->file(VendorLinks::FileName));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[vendor]\nsite=" + plain.url(QStringLiteral("/")).toString().toUtf8() + "\n");
    ini.close();
    PromptRecorder prompts;
    // The connectivity check always answers true, so only the http scheme can stop the request.
    FrmUpdate w(
        links(), [](const QUrl &) { return true; }, nullptr, LocalHttpServer::authority());
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text,
        QStringLiteral("نشاني سايت فروشنده در فايل vendor.ini با https آغاز نمي شود؛ به روز رساني فقط از نشاني امن "
                       "(https) انجام مي شود."));
    QVERIFY(w.isVisible());
    QVERIFY(!w.isChecking());

    Frm1 main({}, nullptr, LocalHttpServer::authority());
    main.show();
    // The automatic check likewise asks nothing of the plain server and shows no Frame2.
    child<QTimer>(&main, "Timer3")->start(0);
    QTRY_VERIFY(!child<QTimer>(&main, "Timer3")->isActive());
    QTest::qWait(100);
    QVERIFY(!child(&main, "Frame2")->isVisible());
    QVERIFY(plain.requests.isEmpty());
}

void TestUpdateWindows::packageHandedToTheSystem_data()
{
    QTest::addColumn<bool>("polkit");
    QTest::addColumn<int>("exitCode"); // of pkexec
    QTest::addColumn<QString>("told"); // after the success box; "%CMD%": the command to run by hand
    QTest::addColumn<bool>("ends");
    QTest::newRow("installed") << true << 0
                               << QStringLiteral("انتشار 34 نصب شد. برنامه بسته مي شود؛ آن را دوباره باز کنيد.")
                               << true;
    // Without polkit, nothing is run and the by-hand command is shown instead.
    QTest::newRow("no polkit") << false << 0
                               << QStringLiteral("بسته دريافت و بررسي شد. براي نصب، اين فرمان را در پايانه (ترمينال) "
                                                 "اجرا کنيد:\n\n%CMD%")
                               << false;
    QTest::newRow("leave not given")
        << true << 126
        << QStringLiteral("اجازه نصب داده نشد و چيزي نصب نشد. مي توانيد اين فرمان را در پايانه اجرا کنيد:\n\n%CMD%")
        << false;
    // A failed apt-get reports its exit code, here 100, in the message.
    QTest::newRow("apt failed") << true << 100
                                << QStringLiteral("نصب کننده بسته هاي سيستم بسته را نصب نکرد (کد 100). مي توانيد اين "
                                                  "فرمان را در پايانه اجرا کنيد:\n\n%CMD%")
                                << false;
}

// Where the package cannot go to the system's installer, the exact command
// is told and stays on the window to be copied; the program goes on.
void TestUpdateWindows::packageHandedToTheSystem()
{
    QFETCH(bool, polkit);
    QFETCH(int, exitCode);
    QFETCH(QString, told);
    QFETCH(bool, ends);
    configureVendor();
    serveInstaller(Installer);
    PromptRecorder prompts;
    QStringList ran;
    Progress &w = *download(release(sha(Installer)), installing(&ran, exitCode, polkit));
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    // The data folder's path needs no quoting, so shellLine leaves it bare in the command.
    const QString command = "sudo apt-get install --yes " + m_data->file(Package);
    // The first message is the success box and the second is the outcome of the install.
    QCOMPARE(prompts.messages.size(), 2);
    QCOMPARE(prompts.messages[1].text, told.replace(QLatin1String("%CMD%"), command));
    QCOMPARE(ran.size(), polkit ? 1 : 0);
    QCOMPARE(m_ended, ends ? 1 : 0);
    // The verified package is kept, so the shown command can still install it.
    QVERIFY(QFileInfo::exists(m_data->file(Package)));
    if (!ends)
        QCOMPARE(child<QLabel>(&w, "LblFetch")->text(), QStringLiteral("براي نصب در پايانه اجرا کنيد:\n") + command);
}

PALLORA_GUI_TEST_MAIN(TestUpdateWindows)
#include "tst_updatewindows.moc"
