/*
 * Drives FileDownloader against LocalHttpServer, a local server whose routes return scripted heads
 * and bodies, and checks the signals, return value and files each answer produces. init() starts a
 * fresh server and temporary folder before every test, and cleanup() deletes both. download()
 * wires the error, event, progress and completion signals into a Run record and calls DownloadFile
 * for a route of that server into sub/ of the temporary folder. It then disconnects, so the same
 * downloader can be reused. Tests cover file names from addresses, status codes, progress
 * rounding, replacement and checksums, cancellation, disk space, credentials, timeouts and the
 * https-only rule.
 */
#include "LocalHttpServer.h"
#include "maintenance/FileDownloader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The downloader against scripted answers of a server on 127.0.0.1.
class TestDownloader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileName_data();
    void fileName();
    void answers_data();
    void answers();
    void wholePiecesReachHundred();
    void percentRoundsHalvesToEven();
    void existingFileReplacedWholeOrKept();
    void cancelMidwayLeavesNothing();
    void notEnoughSpaceWritesNothing();
    void unwritableFolder();
    void credentials_data();
    void credentials();
    void silentServerTimesOut();
    void onlyOverHttps_data();
    void onlyOverHttps();

private:
    // Collects one download: DownloadFile's return value, each signal's texts in order, and how
    // many times completion fired.
    struct Run {
        bool returned = false;
        QStringList errors, events, progress;
        int complete = 0;
    };
    Run download(FileDownloader &d, const QString &path = QStringLiteral("/setup-Pallora.exe"));
    // The destination lies in a sub folder that does not exist at first, so tests see whether the
    // downloader creates it.
    QString destination() const { return m_dir->filePath(QStringLiteral("sub/setup-Pallora.exe")); }
    // Everything left in the destination's folder.
    QStringList leftovers() const { return QDir(m_dir->filePath(QStringLiteral("sub"))).entryList(QDir::Files); }

    // Owned by the test object: init() replaces both for each test function, and cleanup() deletes
    // them.
    LocalHttpServer *m_server = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

// Builds a fixed byte pattern from each index, the same on every call, so bodies compare and hash
// exactly.
static QByteArray bytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + i / 251) & 0xff);
    return b;
}

// Lower-case hex SHA-256, the form given to setExpectedSha256; one test passes it upper-cased.
static QByteArray sha256(const QByteArray &b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

void TestDownloader::init()
{
    m_server = new LocalHttpServer;
    QVERIFY(m_server->listen());
    m_dir = new QTemporaryDir;
}

void TestDownloader::cleanup()
{
    delete m_server;
    delete m_dir;
}

TestDownloader::Run TestDownloader::download(FileDownloader &d, const QString &path)
{
    Run run;
    // The lambdas capture run by reference. Disconnecting before returning keeps them from
    // touching the destroyed local when the same downloader is used again.
    connect(&d, &FileDownloader::DownloadErrors, this, [&run](const QString &e) { run.errors << e; });
    connect(&d, &FileDownloader::DownloadEvents, this, [&run](const QString &e) { run.events << e; });
    connect(&d, &FileDownloader::DownloadProgress, this, [&run](const QString &p) { run.progress << p; });
    connect(&d, &FileDownloader::DowloadComplete, this, [&run] { ++run.complete; });
    // The test relies on DownloadFile returning only after the download ends, so every signal is
    // gathered before the disconnect.
    run.returned = d.DownloadFile(m_server->url(path).toString(), destination());
    d.disconnect(this);
    return run;
}

void TestDownloader::fileName_data()
{
    // GetFileName yields the last path segment only for an http or https address whose last
    // segment holds a point. Every other row expects an empty name.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::newRow("installer") << "http://vendor.example/Soft/Pallora/setup-Pallora.exe"
                               << "setup-Pallora.exe";
    QTest::newRow("package") << "https://vendor.example/Soft/Pallora/pallora_3.4_amd64.deb"
                             << "pallora_3.4_amd64.deb";
    QTest::newRow("https") << "https://vendor.example/Soft/Pallora/setup-Pallora.exe"
                           << "setup-Pallora.exe";
    QTest::newRow("no point in the last segment") << "http://vendor.example/Soft/setup"
                                                  << "";
    QTest::newRow("point only in the host") << "http://vendor.example/"
                                            << "";
    QTest::newRow("a folder") << "http://vendor.example/Soft/v3.4/"
                              << "";
    QTest::newRow("scheme only") << "http://"
                                 << "";
    QTest::newRow("not a web address") << "ftp://vendor.example/setup.exe"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one character") << "h"
                                   << "";
}

void TestDownloader::fileName()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(FileDownloader::GetFileName(address), name);
}

void TestDownloader::answers_data()
{
    QTest::addColumn<QByteArray>("head"); // "%LEN%" is replaced by the body's length
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("sendBody"); // -1: all
    QTest::addColumn<bool>("returned");
    QTest::addColumn<QStringList>("errors"); // "%URL%": the address
    QTest::addColumn<int>("complete");
    QTest::addColumn<bool>("fileWritten");

    const QByteArray body = bytes(3000);
    // Builds a status line and headers, each closing the connection. Passing false for length
    // leaves out Content-Length, as the 204 and no-length rows need.
    auto head = [](const QByteArray &status, bool length = true) {
        return "HTTP/1.1 " + status + "\r\n" + (length ? QByteArray("Content-Length: %LEN%\r\n") : QByteArray())
            + "Connection: close\r\n\r\n";
    };
    QTest::newRow("200") << head("200 OK") << body << -1 << true << QStringList() << 1 << true;
    // A 206 answer is treated like 200: the whole body is written and completion fires once.
    QTest::newRow("206 as 200") << head("206 Partial Content") << body << -1 << true << QStringList() << 1 << true;
    QTest::newRow("204") << head("204 No Content", false) << QByteArray() << -1 << true
                         << QStringList { "Nothing to download!" } << 0 << false;
    QTest::newRow("401") << head("401 Unauthorized") << QByteArray("no") << -1 << true
                         << QStringList { "Authorization failed!" } << 0 << false;
    QTest::newRow("404") << head("404 Not Found") << QByteArray("missing") << -1 << true
                         << QStringList { "The file, \"%URL%\" was not found!" } << 0 << false;
    // The 500 message repeats the server's status line, with bare carriage returns as line breaks.
    QTest::newRow("500") << head("500 Internal Server Error") << QByteArray("oops") << -1 << true
                         << QStringList { "The server returned the following response:\r\r"
                                          "HTTP/1.1 500 Internal Server Error\r" }
                         << 0 << false;
    // A head of just a line break, and a connection closed without any answer, both give the
    // connection error.
    QTest::newRow("bare line break") << QByteArray("\r\n") << QByteArray() << -1 << true
                                     << QStringList { "Cannot establish connection." } << 0 << false;
    QTest::newRow("closed connection") << QByteArray() << QByteArray() << -1 << true
                                       << QStringList { "Cannot establish connection." } << 0 << false;
    // Only 1000 of the promised 3000 bytes are sent before the close. DownloadFile returns false,
    // reports a reset and writes no file.
    QTest::newRow("body shorter than its length")
        << head("200 OK") << body << 1000 << false << QStringList { "The connection with the server was reset." } << 0
        << false;
    // Without Content-Length, or with Content-Length 0, the download counts as complete yet no
    // file is written.
    QTest::newRow("no length: nothing written, complete")
        << head("200 OK", false) << body << -1 << true << QStringList() << 1 << false;
    QTest::newRow("length 0") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                              << QByteArray() << -1 << true << QStringList() << 1 << false;
    // The redirect points to plain http on another port. It is refused rather than followed, and
    // the message carries the target address.
    QTest::newRow("redirect to plain http refused")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/setup-Pallora.exe\r\nContent-Length: "
                      "0\r\nConnection: close\r\n\r\n")
        << QByteArray() << -1 << true
        << QStringList { "Error: a redirect to http://127.0.0.1:9/setup-Pallora.exe, an address that is not secure, "
                         "was refused occurred." }
        << 0 << false;
}

// Every answer of the table: what is raised, what is returned, and that no
// file is left behind unless the download completed.
void TestDownloader::answers()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, body);
    QFETCH(int, sendBody);
    QFETCH(bool, returned);
    QFETCH(QStringList, errors);
    QFETCH(int, complete);
    QFETCH(bool, fileWritten);
    LocalHttpServer::Response r;
    // %LEN% is filled with the full body length even when sendBody cuts the body short, so the
    // server promises more than it sends.
    r.head = QByteArray(head).replace("%LEN%", QByteArray::number(body.size()));
    r.body = body;
    r.sendBody = sendBody;
    m_server->route(QStringLiteral("/setup-Pallora.exe"), r);

    // LocalHttpServer::authority() is handed in as the certificate authority the downloader
    // accepts, the same role it has in the onlyOverHttps rows.
    FileDownloader d(nullptr, LocalHttpServer::authority());
    const Run run = download(d);
    // Whatever the answer, the only event is the information request.
    QCOMPARE(run.events, QStringList { "Getting file information" });
    // %URL% is replaced with the route's full address before comparing.
    for (QString &e : errors)
        e.replace(QLatin1String("%URL%"), m_server->url(QStringLiteral("/setup-Pallora.exe")).toString());
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.returned, returned);
    QCOMPARE(run.complete, complete);
    QCOMPARE(QFileInfo::exists(destination()), fileWritten);
    if (fileWritten) {
        QFile f(destination());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), body);
        // A written file must have ended with progress 100.
        QCOMPARE(run.progress.last(), QStringLiteral("100"));
    }
    // Nothing else, such as a temporary part file, may remain beside the destination.
    QCOMPARE(leftovers(), fileWritten ? QStringList { "setup-Pallora.exe" } : QStringList());
    // Every request asks for the whole file.
    QVERIFY(!m_server->requests.isEmpty());
    // The first request must carry Range: bytes=0-, asking for the whole file from its start.
    QVERIFY(m_server->requests.first().contains("\r\nRange: bytes=0-\r\n"));
}

// 1024 × n bytes arrive in n pieces of 1024; the percentage reaches 100.
void TestDownloader::wholePiecesReachHundred()
{
    m_server->route(QStringLiteral("/setup-Pallora.exe"), LocalHttpServer::answer(200, bytes(4 * 1024)));
    FileDownloader d(nullptr, LocalHttpServer::authority());
    const Run run = download(d);
    QVERIFY(run.returned);
    QCOMPARE(run.progress, (QStringList { "25", "50", "75", "100" }));
    // bytesReceived counts body bytes and matches the written file's size.
    QCOMPARE(d.bytesReceived(), 4096);
    QCOMPARE(QFileInfo(destination()).size(), 4096);
}

void TestDownloader::percentRoundsHalvesToEven()
{
    // 200 pieces: piece k is k / 2 percent.
    m_server->route(QStringLiteral("/setup-Pallora.exe"), LocalHttpServer::answer(200, bytes(200 * 1024)));
    FileDownloader d(nullptr, LocalHttpServer::authority());
    const Run run = download(d);
    QVERIFY(run.returned);
    // Piece k of 200 gives k*100/200 = k/2 percent, rounded half to even. Pieces 1 to 6 give
    // 0.5→0, 1, 1.5→2, 2, 2.5→2, 3, and every piece emits one progress text.
    QCOMPARE(run.progress.mid(0, 6), (QStringList { "0", "1", "2", "2", "2", "3" }));
    QCOMPARE(run.progress.size(), 200);
}

// An older installer is replaced whole by a complete download, and left as
// it was by one that fails or does not match its checksum.
void TestDownloader::existingFileReplacedWholeOrKept()
{
    // Creates sub so the older installer can sit at the destination before any download.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("sub"))));
    const QByteArray older(10000, 'o');
    auto writeOlder = [&] {
        QFile f(destination());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(older);
    };
    auto content = [&] {
        QFile f(destination());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    const QByteArray body = bytes(3000);
    writeOlder();

    // The short route promises 3000 bytes but sends 500. The failed download must leave the older
    // file's 10000 bytes as they were.
    LocalHttpServer::Response shortBody = LocalHttpServer::answer(200, body);
    shortBody.sendBody = 500;
    m_server->route(QStringLiteral("/short.exe"), shortBody);
    m_server->route(QStringLiteral("/setup-Pallora.exe"), LocalHttpServer::answer(200, body));
    FileDownloader d(nullptr, LocalHttpServer::authority());
    QVERIFY(!download(d, QStringLiteral("/short.exe")).returned);
    QCOMPARE(content(), older);

    // The body can never match this checksum. The download fails with checksumMismatchText and no
    // completion, and the older file is kept.
    d.setExpectedSha256(sha256("something else"));
    Run run = download(d);
    QVERIFY(!run.returned);
    QCOMPARE(run.errors, QStringList { FileDownloader::checksumMismatchText() });
    QCOMPARE(run.complete, 0);
    QCOMPARE(content(), older);

    // The right checksum in upper case is accepted, so hex case does not matter. The older file is
    // then replaced by the body, and nothing else remains.
    d.setExpectedSha256(sha256(body).toUpper());
    run = download(d);
    QVERIFY(run.returned);
    QCOMPARE(run.complete, 1);
    QCOMPARE(content(), body);
    QCOMPARE(leftovers(), QStringList { "setup-Pallora.exe" });
}

void TestDownloader::cancelMidwayLeavesNothing()
{
    // 400 KiB goes out in 4096-byte pieces every 5 ms, so the download is still running when
    // progress passes 10.
    LocalHttpServer::Response slow = LocalHttpServer::answer(200, bytes(400 * 1024));
    slow.pieceSize = 4096;
    slow.pieceDelayMs = 5;
    m_server->route(QStringLiteral("/setup-Pallora.exe"), slow);
    FileDownloader d(nullptr, LocalHttpServer::authority());
    bool sawPartial = false;
    connect(&d, &FileDownloader::DownloadProgress, this, [&](const QString &p) {
        // At the first progress of 10 or more while running, the test notes whether a partial file
        // exists and cancels from inside the signal. isRunning keeps later signals from repeating
        // this.
        if (p.toInt() >= 10 && d.isRunning()) {
            sawPartial = !leftovers().isEmpty();
            d.Cancel();
        }
    });
    const Run run = download(d);
    QVERIFY(sawPartial);
    // A cancel is not an error: DownloadFile returns false, with no error text or completion.
    // Progress stops short of 100 and the partial file is removed.
    QVERIFY(!run.returned);
    QVERIFY(run.errors.isEmpty());
    QCOMPARE(run.complete, 0);
    QVERIFY(run.progress.last().toInt() < 100);
    QCOMPARE(leftovers(), QStringList());
}

void TestDownloader::notEnoughSpaceWritesNothing()
{
    m_server->route(QStringLiteral("/setup-Pallora.exe"), LocalHttpServer::answer(200, bytes(5000)));
    FileDownloader d(nullptr, LocalHttpServer::authority());
    QString askedFor;
    // The probe replaces the real free-space query. It records the folder asked about and reports
    // one byte less than the 5000-byte body.
    d.setFreeSpaceProbe([&](const QString &folder) {
        askedFor = folder;
        return qint64(4999);
    });
    const Run run = download(d);
    QVERIFY(!run.returned);
    QCOMPARE(run.errors, QStringList { "There is not enough free space on disk for this file." });
    QVERIFY(run.progress.isEmpty());
    // The probe is asked about the destination's folder, yet sub is never created when space is
    // short.
    QCOMPARE(askedFor, m_dir->filePath(QStringLiteral("sub")));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("sub"))));

    // Exactly 5000 free bytes is enough for the 5000-byte body.
    d.setFreeSpaceProbe([](const QString &) { return qint64(5000); });
    QVERIFY(download(d).returned);
}

// The destination's folder cannot be made (a file has its name).
void TestDownloader::unwritableFolder()
{
    // A plain file named sub stands where the destination's folder must go.
    QFile blocker(m_dir->filePath(QStringLiteral("sub")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_server->route(QStringLiteral("/setup-Pallora.exe"), LocalHttpServer::answer(200, bytes(5000)));
    FileDownloader d(nullptr, LocalHttpServer::authority());
    const Run run = download(d);
    QVERIFY(!run.returned);
    QCOMPARE(run.errors.size(), 1);
    // The message begins with a fixed text, followed by "Error " and the system's detail.
    QVERIFY2(
        run.errors[0].startsWith(QLatin1String("Cannot write file to disk.\r\rError ")), qPrintable(run.errors[0]));
    QCOMPARE(run.complete, 0);
    // The blocking file remains the only entry: the downloader neither removed it nor wrote
    // anywhere else in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList { "sub" });
}

void TestDownloader::credentials_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("written");
    QTest::newRow("right") << "s3cret" << true;
    QTest::newRow("wrong") << "guess" << false;
}

void TestDownloader::credentials()
{
    QFETCH(QString, password);
    QFETCH(bool, written);
    LocalHttpServer::Response r = LocalHttpServer::answer(200, bytes(2000));
    // The route demands Basic credentials clinic:s3cret; only the right password gets the file
    // written.
    r.basicAuth = "clinic:s3cret";
    m_server->route(QStringLiteral("/setup-Pallora.exe"), r);
    FileDownloader d(nullptr, LocalHttpServer::authority());
    QStringList errors;
    connect(&d, &FileDownloader::DownloadErrors, this, [&](const QString &e) { errors << e; });
    // DownloadFile returns true in both rows. A rejected login is reported through the error
    // signal, not the return value.
    QVERIFY(d.DownloadFile(m_server->url(QStringLiteral("/setup-Pallora.exe")).toString(), destination(),
        QStringLiteral("clinic"), password));
    QCOMPARE(QFileInfo::exists(destination()), written);
    QCOMPARE(errors, written ? QStringList() : QStringList { "Authorization failed!" });
}

// A server that takes the request and never answers.
void TestDownloader::silentServerTimesOut()
{
    LocalHttpServer::Response silent;
    // hang makes the server take the request and never answer.
    silent.hang = true;
    m_server->route(QStringLiteral("/setup-Pallora.exe"), silent);
    FileDownloader d(nullptr, LocalHttpServer::authority());
    // With a 300 ms transfer timeout, the run must end with the connection error well inside 10
    // seconds.
    d.setTransferTimeout(300);
    QElapsedTimer clock;
    clock.start();
    const Run run = download(d);
    QCOMPARE(run.errors, QStringList { "Cannot establish connection." });
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(run.complete, 0);
    QVERIFY(!QFileInfo::exists(destination()));
}

void TestDownloader::onlyOverHttps_data()
{
    QTest::addColumn<bool>("plain"); // a plain http server
    QTest::addColumn<bool>("trusted"); // its certificate's authority handed in
    QTest::addColumn<QString>("error"); // the start of it; "%URL%": the address
    QTest::newRow("plain http") << true << true << "Error: %URL% is not a secure (https) address occurred.";
    QTest::newRow("certificate of an authority not trusted") << false << false << "Error: ";
}

// Anyone on the path of a plain connection could hand over another file and
// its checksum: nothing is asked of an address that is not https, and a
// server whose certificate is not trusted gets no request through.
void TestDownloader::onlyOverHttps()
{
    QFETCH(bool, plain);
    QFETCH(bool, trusted);
    QFETCH(QString, error);
    // A separate server, plain or TLS per row, is used here instead of m_server.
    LocalHttpServer server(plain ? LocalHttpServer::Security::Plain : LocalHttpServer::Security::Tls);
    QVERIFY(server.listen());
    server.route(QStringLiteral("/setup-Pallora.exe"), LocalHttpServer::answer(200, bytes(3000)));
    // Rows that accept the certificate hand in the local server's authority. The other row hands
    // in SecureGet::Authorities(), which the test expects not to accept the local certificate.
    FileDownloader d(nullptr, trusted ? LocalHttpServer::authority() : SecureGet::Authorities());
    QStringList errors;
    connect(&d, &FileDownloader::DownloadErrors, this, [&](const QString &e) { errors << e; });
    const QString url = server.url(QStringLiteral("/setup-Pallora.exe")).toString();
    // Either return value passes, as long as an error was raised.
    QVERIFY(!d.DownloadFile(url, destination()) || !errors.isEmpty());
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(QString(error).replace(QLatin1String("%URL%"), url)), qPrintable(errors[0]));
    // The server records no request in either row: the plain address is refused before connecting,
    // and the rejected certificate lets no request through.
    QVERIFY(server.requests.isEmpty());
    QVERIFY(!QFileInfo::exists(destination()));
    QCOMPARE(leftovers(), QStringList());
}

QTEST_GUILESS_MAIN(TestDownloader)
#include "tst_downloader.moc"
