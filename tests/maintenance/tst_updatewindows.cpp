#include "LocalHttpServer.h"
#include "ModalDriver.h"
#include "app/Frm1.h"
#include "app/VendorLinks.h"
#include "maintenance/FileDownloader.h"
#include "maintenance/FrmUpdate.h"
#include "maintenance/ProgramEnd.h"
#include "maintenance/Progress.h"
#include "store/DataFolder.h"
#include "support/GuiTest.h"
#include "support/PromptRecorder.h"
#include "support/TestDataFolder.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// The update window, the download window and the main window's automatic
// check, against a server on 127.0.0.1.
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
    void downloadVerifiedAndStarted();
    void downloadRefused_data();
    void downloadRefused();
    void nothingSentDoesNotStartAnEarlierInstaller();
    void leavingADownload_data();
    void leavingADownload();

private:
    void configureVendor(bool withSite = true);
    void serveVersion(const QByteArray &content);
    void serveInstaller(const QByteArray &body, int pieceSize = 0, int delayMs = 0);
    VendorLinks links() const { return VendorLinks::load(DataFolder::current()); }
    template <typename T = QWidget> static T *child(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    LocalHttpServer *m_server = nullptr;
    TestDataFolder *m_data = nullptr;
    int m_ended = 0;
};

static const QByteArray Installer = QByteArray(6000, 'i') + "end of installer";

static QByteArray sha(const QByteArray &b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

void TestUpdateWindows::init()
{
    m_server = new LocalHttpServer;
    QVERIFY(m_server->listen());
    m_data = new TestDataFolder;
    m_ended = 0;
    ProgramEnd::setHandler([this] { ++m_ended; });
}

void TestUpdateWindows::cleanup()
{
    ProgramEnd::setHandler({});
    delete m_data;
    delete m_server;
}

void TestUpdateWindows::configureVendor(bool withSite)
{
    QFile ini(m_data->file(VendorLinks::FileName));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[vendor]\nemail=sales@vendor.example\n");
    if (withSite)
        ini.write("site=" + m_server->url(QStringLiteral("/")).toString().toUtf8() + "\n");
}

void TestUpdateWindows::serveVersion(const QByteArray &content)
{
    m_server->route(QStringLiteral("/Soft/Pallora/LastVersion.txt"), LocalHttpServer::answer(200, content));
}

void TestUpdateWindows::serveInstaller(const QByteArray &body, int pieceSize, int delayMs)
{
    LocalHttpServer::Response r = LocalHttpServer::answer(200, body);
    r.pieceSize = pieceSize;
    r.pieceDelayMs = delayMs;
    m_server->route(QStringLiteral("/Soft/Pallora/setup-Pallora.exe"), r);
}

void TestUpdateWindows::updateWindowLayout()
{
    configureVendor();
    FrmUpdate w(links());
    QCOMPARE(w.windowTitle(), QStringLiteral("Pallora 3.3"));
    QCOMPARE(w.size(), QSize(363, 205));
    QCOMPARE(w.pos(), QPoint(272, 183));
    QCOMPARE(child<QLabel>(&w, "Label1")->text(), QStringLiteral("Pallora 3.3"));
    QCOMPARE(child<QLabel>(&w, "Label2")->text(),
        QStringLiteral("جهت به روز رساني نرم افزار ابتدا اتصال به اينترنت را چک کنيد سپس روي دکمه آپديت کليک کنيد"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("بررسي آپديت جديد"));
    QCOMPARE(child<QPushButton>(&w, "Command2")->text(), QStringLiteral("خروج"));
    for (QWidget *c : w.findChildren<QWidget *>())
        QVERIFY2(w.rect().contains(c->geometry()), qPrintable(c->objectName()));
    QVERIFY(m_server->requests.isEmpty());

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
    QTest::newRow("34, with its checksum") << "34\n" + sha(Installer) << QString();
    QTest::newRow("34 and text") << QByteArray("34 is out") << QString();
    QTest::newRow("33") << QByteArray("33") << latest;
    QTest::newRow("3.4") << QByteArray("3.4") << latest;
    QTest::newRow("an error page") << QByteArray("<html><body>Oops</body></html>") << latest;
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
    FrmUpdate w(links());
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    // The window is not blocked while the file is read.
    QCOMPARE(w.windowTitle(), QStringLiteral("Please wait..."));
    QVERIFY(!child(&w, "Command1")->isEnabled());
    QTRY_VERIFY(!w.isChecking());
    QCOMPARE(m_server->requests.size(), 1);
    if (told.isEmpty()) {
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        QVERIFY(prompts.messages.isEmpty());
        QCOMPARE(w.release().file.release, 34.0);
        QCOMPARE(w.release().file.sha256, version.contains('\n') ? sha(Installer) : QByteArray());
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
    FrmUpdate w(links(), [online](const QUrl &) { return online; });
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, told);
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Information);
    QVERIFY(!w.isChecking());
    QCOMPARE(w.windowTitle(), QStringLiteral("Pallora 3.3"));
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
    FrmUpdate w(links());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(&w, "Command1"), Qt::LeftButton);
    QTRY_COMPARE(m_server->requests.size(), 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.isChecking());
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
    Frm1 w;
    w.show();
    auto *timer = child<QTimer>(&w, "Timer3");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->isSingleShot());
    QVERIFY(timer->isActive());
    QWidget *frame2 = child(&w, "Frame2");
    QVERIFY(!frame2->isVisible());

    timer->start(0); // the ten seconds are up
    if (configured)
        QTRY_COMPARE(m_server->requests.size(), 1);
    QTRY_COMPARE(frame2->isVisible(), panel);
    QTest::qWait(100);
    QCOMPARE(frame2->isVisible(), panel);
    QVERIFY(!timer->isActive());
    QCOMPARE(m_server->requests.size(), configured ? 1 : 0);
    QVERIFY(prompts.messages.isEmpty());
    if (!panel)
        return;
    QCOMPARE(child<QPushButton>(frame2, "Command16")->text(), QStringLiteral("بستن"));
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
    QTest::newRow("a newer release") << "34\n" + sha(Installer);
    QTest::newRow("the latest release") << QByteArray("33");
}

// Real windows and boxes: "بروزرساني", "بررسي آپديت جديد", then either the
// download window (left with "خروج") or the notice and Esc.
void TestUpdateWindows::personChecksFromTheMainWindow()
{
    QFETCH(QByteArray, version);
    QVERIFY(!Prompts::hook());
    configureVendor();
    serveVersion(version);
    const bool newer = version.startsWith("34");
    Frm1 main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    ModalDriver driver;
    QString downloadAddress;
    driver.then([](QWidget *update) {
        QCOMPARE(update->objectName(), QStringLiteral("FrmUpdate"));
        QTest::mouseClick(update->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    if (newer) {
        driver.then([&](QWidget *download) {
            QCOMPARE(download->objectName(), QStringLiteral("Progress"));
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
    QTest::mouseClick(child<QPushButton>(&main, "Cmdupdate"), Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(main.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    if (newer) {
        QCOMPARE(downloadAddress, m_server->url(QStringLiteral("/Soft/Pallora/setup-Pallora.exe")).toString());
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
    Progress w(links(), sha(Installer), [](const QString &) { return true; });
    QCOMPARE(w.windowTitle(), QStringLiteral("Downloading File ... "));
    QCOMPARE(w.size(), QSize(560, 193));
    QCOMPARE(w.pos(), QPoint(165, 201));
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
    QCOMPARE(child<QPushButton>(&w, "Command1")->text(), QStringLiteral("خروج"));
    QCOMPARE(child<QLabel>(&w, "SkinLabel1")->text(), QStringLiteral("Pallora"));
    QCOMPARE(child<QLabel>(&w, "Label3")->text(), QStringLiteral("sales@vendor.example"));
    QCOMPARE(child<QLabel>(&w, "SkinLabel2")->text(), QStringLiteral("0%"));
    auto *address = child<QLineEdit>(&w, "Text");
    QVERIFY(address->isHidden());
    QVERIFY(child(&w, "Label4")->isHidden());
    QCOMPARE(address->text(), m_server->url(QStringLiteral("/Soft/Pallora/setup-Pallora.exe")).toString());
    QCOMPARE(w.destination(), m_data->file(QStringLiteral("setup-Pallora.exe")));
    auto *bar = child<QProgressBar>(&w, "ProgressBar");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
}

// Real boxes: the success box is answered with Enter; only then does the
// installer start and the program end.
void TestUpdateWindows::downloadVerifiedAndStarted()
{
    QVERIFY(!Prompts::hook());
    configureVendor();
    serveInstaller(Installer);
    // An older installer is replaced whole.
    QFile older(m_data->file(QStringLiteral("setup-Pallora.exe")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write(QByteArray(50000, 'o'));
    older.close();
    QStringList started;
    int endedWhenStarted = -1;
    Progress w(links(), sha(Installer), [&](const QString &path) {
        endedWhenStarted = m_ended;
        return started << path, true;
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ModalDriver driver;
    bool startedBeforeAnswer = true;
    driver.then([&](QWidget *box) {
        startedBeforeAnswer = !started.isEmpty();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(!startedBeforeAnswer);
    QCOMPARE(driver.boxes.size(), 1);
    QCOMPARE(driver.boxes[0].title, QStringLiteral("Success"));
    QCOMPARE(driver.boxes[0].text, QStringLiteral("دانلود فايل با موفقيت به پايان رسيد "));
    QCOMPARE(driver.boxes[0].icon, QMessageBox::Information);
    QCOMPARE(started, QStringList { m_data->file(QStringLiteral("setup-Pallora.exe")) });
    QCOMPARE(endedWhenStarted, 0);
    QCOMPARE(m_ended, 1);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), Installer);
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
}

void TestUpdateWindows::downloadRefused_data()
{
    QTest::addColumn<QString>("serve"); // "installer", "missing", "no length"
    QTest::addColumn<QByteArray>("checksum");
    QTest::addColumn<bool>("starts"); // the starter's answer
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("requested");
    QTest::newRow("wrong checksum") << "installer" << sha("another file") << true
                                    << FileDownloader::checksumMismatchText() << true;
    QTest::newRow("no checksum published")
        << "installer" << QByteArray() << true
        << "کد کنترل (SHA-256) فايل نصب در سايت اعلام نشده است؛ فايل نصب را نمي توان بررسي کرد و دريافت نمي شود."
        << false;
    QTest::newRow("404") << "missing" << sha(Installer) << true << "The file, \"%URL%\" was not found!" << true;
    QTest::newRow("no length") << "no length" << sha(Installer) << true << "سرور فايلي نفرستاد؛ برنامه نصب دريافت نشد."
                               << true;
    QTest::newRow("installer does not start")
        << "installer" << sha(Installer) << false << "برنامه نصب اجرا نشد: %FILE%" << true;
}

// The installer is started only when it is there and matches its checksum;
// the program ends only when it started.
void TestUpdateWindows::downloadRefused()
{
    QFETCH(QString, serve);
    QFETCH(QByteArray, checksum);
    QFETCH(bool, starts);
    QFETCH(QString, told);
    QFETCH(bool, requested);
    configureVendor();
    if (serve == QLatin1String("installer"))
        serveInstaller(Installer);
    else if (serve == QLatin1String("no length"))
        m_server->route(
            QStringLiteral("/Soft/Pallora/setup-Pallora.exe"), LocalHttpServer::answer(200, Installer, false));
    PromptRecorder prompts;
    QStringList started;
    Progress w(links(), checksum, [&](const QString &path) { return started << path, starts; });
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    const QString file = m_data->file(QStringLiteral("setup-Pallora.exe"));
    told.replace(QLatin1String("%URL%"), m_server->url(QStringLiteral("/Soft/Pallora/setup-Pallora.exe")).toString());
    told.replace(QLatin1String("%FILE%"), DataFolder::displayPath(file)); // the path laid out left to right
    QCOMPARE(prompts.messages.last().text, told);
    QCOMPARE(prompts.messages.last().title, QStringLiteral("Error"));
    QCOMPARE(prompts.messages.last().icon, QMessageBox::Critical);
    QCOMPARE(m_server->requests.size(), requested ? 1 : 0);
    QCOMPARE(m_ended, 0);
    QCOMPARE(started.isEmpty(), starts);
    QCOMPARE(QFileInfo::exists(file), !starts);
    QVERIFY(w.isVisible());
    QCOMPARE(child<QPushButton>(&w, "cmdUpdate")->text(), QStringLiteral("دانلود"));
    QCOMPARE(child<QProgressBar>(&w, "ProgressBar")->value(), 0);
    QCOMPARE(QDir(m_data->path()).entryList({ "*.part" }, QDir::Files), QStringList());
}

// An answer without a length writes nothing: an installer left in the data
// folder by an earlier download (or put there by hand) is not the release
// just announced, and is neither reported as downloaded nor started.
void TestUpdateWindows::nothingSentDoesNotStartAnEarlierInstaller()
{
    configureVendor();
    m_server->route(QStringLiteral("/Soft/Pallora/setup-Pallora.exe"), LocalHttpServer::answer(200, Installer, false));
    const QString file = m_data->file(QStringLiteral("setup-Pallora.exe"));
    const QByteArray earlier = "an installer of an earlier release";
    QFile older(file);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write(earlier);
    older.close();
    PromptRecorder prompts;
    QStringList started;
    Progress w(links(), sha(Installer), [&](const QString &path) { return started << path, true; });
    w.show();
    QTest::mouseClick(child<QPushButton>(&w, "cmdUpdate"), Qt::LeftButton);
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(prompts.messages.size(), 1);
    QCOMPARE(prompts.messages[0].text, QStringLiteral("سرور فايلي نفرستاد؛ برنامه نصب دريافت نشد."));
    QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
    QVERIFY(started.isEmpty());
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
    const QByteArray big = QByteArray(600 * 1024, 'b');
    serveInstaller(big, 8192, 20);
    PromptRecorder prompts;
    QStringList started;
    Progress w(links(), sha(big), [&](const QString &path) { return started << path, true; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *button = child<QPushButton>(&w, "cmdUpdate");
    auto *percent = child<QLabel>(&w, "SkinLabel2");
    QString shownPercent, captionMeanwhile;
    bool sawPart = false;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!w.isDownloading() || percent->text() == QLatin1String("0%"))
            return;
        watch.stop();
        shownPercent = percent->text();
        captionMeanwhile = button->text();
        sawPart = !QDir(m_data->path()).entryList({ "setup-Pallora.exe.*.part" }, QDir::Files).isEmpty();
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
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(captionMeanwhile, QStringLiteral("انصراف"));
    QVERIFY(sawPart);
    const int shown = shownPercent.chopped(1).toInt();
    QVERIFY2(shown > 0 && shown < 100 && shownPercent.endsWith('%'), qPrintable(shownPercent));
    QVERIFY(prompts.messages.isEmpty());
    QVERIFY(started.isEmpty());
    QCOMPARE(m_ended, 0);
    QCOMPARE(QDir(m_data->path()).entryList({ "setup-Pallora*" }, QDir::Files), QStringList());
    QCOMPARE(button->text(), QStringLiteral("دانلود"));
    QCOMPARE(w.isVisible(), how == QLatin1String("cancel"));
}

PALLORA_GUI_TEST_MAIN(TestUpdateWindows)
#include "tst_updatewindows.moc"
