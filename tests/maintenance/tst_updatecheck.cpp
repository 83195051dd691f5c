/*
 * Tests the update-check chain, which has four steps. ReleaseInfo::parse turns a version file's
 * text into a release number, an optional installer checksum and Debian package lines.
 * ReleaseInfo::downloadFor picks one download from that parse, the vendor links and a Platform.
 * UpdateCheck fetches the file asynchronously from a LocalHttpServer and reports once through its
 * finished signal. SystemInstaller passes a package to pkexec through injected functions for
 * running, locating and starting programs. Each test builds its inputs in memory or in a temporary
 * folder, so no test relies on state left by another.
 */
#include "LocalHttpServer.h"
#include "app/VendorLinks.h"
#include "maintenance/ReleaseInfo.h"
#include "maintenance/SystemInstaller.h"
#include "maintenance/UpdateCheck.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The version file, its reading from the vendor's site (over https only),
// the file it names for this platform and how that file reaches the system.
class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void releaseNumber();
    void versionFile_data();
    void versionFile();
    void fetch_data();
    void fetch();
    void onlyOverHttps_data();
    void onlyOverHttps();
    void packages_data();
    void packages();
    void downloadForPlatform_data();
    void downloadForPlatform();
    void systemInstaller_data();
    void systemInstaller();
};

void TestUpdateCheck::releaseNumber()
{
    // releaseNumber joins major and minor as decimal digits rather than computing major*10+minor:
    // (3, 10) gives 310 and (4, 0) gives 40, so the running 3.3 is release 33, and isNewer
    // compares against that 33.
    QCOMPARE(ReleaseInfo::current(), 33);
    QCOMPARE(ReleaseInfo::releaseNumber(3, 10), 310);
    QCOMPARE(ReleaseInfo::releaseNumber(4, 0), 40);
    QCOMPARE(ReleaseInfo::displayVersion(), QStringLiteral("Pallora 3.3"));
}

// Sha is a well-formed 64-digit lowercase hex SHA-256 text; only its shape matters to parse, not
// what it hashes.
static const QByteArray Sha = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

void TestUpdateCheck::versionFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // The release is a double, so a dotted "3.4" survives parsing as 3.4 and can be compared, as a
    // number, with 33.
    QTest::addColumn<double>("release");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QByteArray>("sha256");
    QTest::newRow("34") << QByteArray("34") << 34.0 << true << QByteArray();
    QTest::newRow("33") << QByteArray("33") << 33.0 << false << QByteArray();
    // Releases are whole numbers, not dotted versions: 3.4 is less than 33, so it is not newer.
    QTest::newRow("3.4 is below 33") << QByteArray("3.4") << 3.4 << false << QByteArray();
    QTest::newRow("34 and a line break") << QByteArray("34\n") << 34.0 << true << QByteArray();
    // Only the leading number is read; text after it on the first line is ignored.
    QTest::newRow("34 and text") << QByteArray("34 released in spring") << 34.0 << true << QByteArray();
    QTest::newRow("blanks first") << QByteArray("  35") << 35.0 << true << QByteArray();
    // Text that does not start with a number parses to release 0, which is never newer; empty
    // input gives the same result.
    QTest::newRow("an error page") << QByteArray("<html>Not Found</html>") << 0.0 << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << 0.0 << false << QByteArray();
    // The second line, after a CRLF break, is read as the installer's checksum.
    QTest::newRow("with its checksum") << "34\r\n" + Sha + "\r\n" << 34.0 << true << Sha;
    // A checksum in capitals is returned in lowercase, the form later compared with computed
    // hashes.
    QTest::newRow("checksum in capitals") << "34\n" + Sha.toUpper() << 34.0 << true << Sha;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF"
                                        "34\n"
            + Sha << 34.0 << true << Sha;
    // A checksum must be exactly 64 hex digits; 63 digits or a non-hex 'g' drop the checksum but
    // keep the release.
    QTest::newRow("checksum too short") << "34\n" + Sha.left(63) << 34.0 << true << QByteArray();
    QTest::newRow("not hex") << "34\n" + QByteArray(64, 'g') << 34.0 << true << QByteArray();
}

void TestUpdateCheck::versionFile()
{
    QFETCH(QByteArray, content);
    QFETCH(double, release);
    QFETCH(bool, newer);
    QFETCH(QByteArray, sha256);
    // parse keeps the release and the checksum independent, so a bad second line never changes the
    // first.
    const ReleaseInfo::VersionFile v = ReleaseInfo::parse(content);
    QCOMPARE(v.release, release);
    QCOMPARE(ReleaseInfo::isNewer(v.release), newer);
    QCOMPARE(v.sha256, sha256);
}

void TestUpdateCheck::fetch_data()
{
    QTest::addColumn<QByteArray>("answer"); // raw; "hang": no answer at all
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("error"); // the start of it
    // Content-Length 3 covers "34\n", so the break after the number is part of the body.
    QTest::newRow("newer") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n34\n") << true << true << "";
    QTest::newRow("same") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n33") << true << false << "";
    // An HTTP/1.0 answer without a length is read until the server closes the connection.
    QTest::newRow("no length") << QByteArray("HTTP/1.0 200 OK\r\n\r\n35") << true << true << "";
    // A non-200 status fails even though its body "34" would otherwise announce a newer release;
    // the error starts with the status code and reason.
    QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n34") << false << false
                         << "404 Not Found";
    // A malformed answer must fail; its empty expected prefix matches any error text.
    QTest::newRow("bare line break") << QByteArray("\r\n") << false << false << "";
    // A redirect from https to a plain http address is refused rather than followed.
    QTest::newRow("plain http redirect") << QByteArray(
        "HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:9/x\r\nContent-Length: 0\r\n\r\n")
                                         << false << false << "redirected to an address that is not secure";
    // "hang" keeps the connection open and silent, so the check ends by its own limit with an
    // error starting "no answer within".
    QTest::newRow("no answer") << QByteArray("hang") << false << false << "no answer within";
}

// A failure is a failure (never "you have the latest version").
void TestUpdateCheck::fetch()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, ok);
    QFETCH(bool, newer);
    QFETCH(QString, error);
    LocalHttpServer server;
    QVERIFY(server.listen());
    LocalHttpServer::Response r = LocalHttpServer::raw(answer);
    r.hang = answer == "hang";
    server.route(QStringLiteral("/Soft/Pallora/LastVersion.txt"), r);
    // The second argument is the set of trusted authorities; handing in the local server's
    // authority lets its TLS certificate pass.
    UpdateCheck check(nullptr, LocalHttpServer::authority());
    QSignalSpy done(&check, &UpdateCheck::finished);
    // start is given 1000 ms, far below the spy's 10000 ms wait, so the hang row ends through
    // UpdateCheck's own limit.
    check.start(server.url(QStringLiteral("/Soft/Pallora/LastVersion.txt")), 1000);
    // start returns at once; the check is still running until finished is emitted.
    QVERIFY(check.isRunning());
    QVERIFY(done.wait(10000));
    // The Result travels as the signal's first argument and is read back from the spy's recorded
    // QVariant.
    const auto result = done.at(0).at(0).value<UpdateCheck::Result>();
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.newer, newer);
    // Success and an error message are exclusive: ok rows carry an empty error and failing rows a
    // non-empty one.
    QCOMPARE(result.error.isEmpty(), ok);
    if (!ok)
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
    // Once finished has been emitted, the check no longer counts as running.
    QVERIFY(!check.isRunning());
}

void TestUpdateCheck::onlyOverHttps_data()
{
    QTest::addColumn<bool>("plain"); // a plain http server
    QTest::addColumn<bool>("trusted"); // its certificate's authority handed in
    QTest::addColumn<QString>("error");
    // %URL% is replaced by the server's address before comparing, because the message names the
    // rejected URL.
    QTest::newRow("plain http") << true << true << "%URL% is not a secure (https) address";
    // The TLS server is used with SecureGet::Authorities(), which lacks the local authority, so
    // the handshake fails; the empty but non-null "" matches any error.
    QTest::newRow("certificate of an authority not trusted") << false << false << "";
    // A null QString marks the row that must succeed; the test tells it apart from "" with isNull.
    QTest::newRow("trusted") << false << true << QString();
}

// Anyone on the path of a plain connection could announce a release: the
// version file is read over https only, from a server the system trusts.
void TestUpdateCheck::onlyOverHttps()
{
    QFETCH(bool, plain);
    QFETCH(bool, trusted);
    QFETCH(QString, error);
    LocalHttpServer server(plain ? LocalHttpServer::Security::Plain : LocalHttpServer::Security::Tls);
    QVERIFY(server.listen());
    server.route(QStringLiteral("/LastVersion.txt"), LocalHttpServer::answer(200, "34\n"));
    UpdateCheck check(nullptr, trusted ? LocalHttpServer::authority() : SecureGet::Authorities());
    QSignalSpy done(&check, &UpdateCheck::finished);
    const QUrl url = server.url(QStringLiteral("/LastVersion.txt"));
    check.start(url, 5000);
    QVERIFY(done.wait(10000));
    const auto result = done.at(0).at(0).value<UpdateCheck::Result>();
    QCOMPARE(result.ok, error.isNull());
    if (!error.isNull())
        QVERIFY2(result.error.startsWith(QString(error).replace(QLatin1String("%URL%"), url.toString())),
            qPrintable(result.error));
    QCOMPARE(result.newer, error.isNull());
    // Failing rows never reach the server: a plain http URL is refused before connecting, and a
    // failed handshake sends no request.
    QCOMPARE(server.requests.size(), error.isNull() ? 1 : 0);
}

// Sha2 is a second valid 64-digit hex text, distinct from Sha, so two packages can be told apart.
static const QByteArray Sha2 = QByteArray(64, 'a');

void TestUpdateCheck::packages_data()
{
    QTest::addColumn<QByteArray>("lines"); // after "34" and the installer's checksum
    QTest::addColumn<QStringList>("packages"); // "architecture file checksum"
    // Expected entries read "architecture file checksum", with the checksum in lowercase.
    const QString line = QStringLiteral("amd64 pallora_3.4_amd64.deb ") + QString::fromLatin1(Sha);
    QTest::newRow("none") << QByteArray() << QStringList();
    QTest::newRow("one") << "deb amd64 pallora_3.4_amd64.deb " + Sha << QStringList { line };
    // Extra blanks, a trailing CRLF and an uppercase checksum are all tolerated, and both lines
    // keep their order.
    QTest::newRow("two, blanks and capitals")
        << "  deb   amd64  pallora_3.4_amd64.deb  " + Sha.toUpper() + " \r\ndeb arm64 pallora_3.4_arm64.deb " + Sha2
        << QStringList { line, "arm64 pallora_3.4_arm64.deb " + QString::fromLatin1(Sha2) };
    // Only lines starting with "deb" are package lines; free text and an rpm line yield nothing.
    QTest::newRow("other lines ignored") << "released in spring\nrpm x86_64 pallora.rpm " + Sha << QStringList();
    // Only a plain file name beside the version file.
    QTest::newRow("a path") << "deb amd64 ../../etc/pallora.deb " + Sha << QStringList();
    // An absolute address is rejected like a relative path: the name must be a bare file name.
    QTest::newRow("an address") << "deb amd64 https://elsewhere.example/p.deb " + Sha << QStringList();
    // Only a .deb file name is accepted.
    QTest::newRow("not a package") << "deb amd64 pallora_3.4_amd64.sh " + Sha << QStringList();
    // The checksum is required and must be the full 64 digits.
    QTest::newRow("no checksum") << QByteArray("deb amd64 pallora_3.4_amd64.deb") << QStringList();
    QTest::newRow("short checksum") << "deb amd64 pallora_3.4_amd64.deb " + Sha.left(63) << QStringList();
    // An architecture written "AMD64;" is rejected whole, so the line yields no package.
    QTest::newRow("odd architecture") << "deb AMD64; pallora_3.4_amd64.deb " + Sha << QStringList();
}

// The two lines read before keep their meaning; further lines may name the
// release's Debian packages.
void TestUpdateCheck::packages()
{
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, packages);
    // Sha2 is the second line here, so the checksums of the installer and of the packages differ.
    const ReleaseInfo::VersionFile v = ReleaseInfo::parse("34\n" + Sha2 + "\n" + lines);
    QCOMPARE(v.release, 34.0);
    QCOMPARE(v.sha256, Sha2);
    QStringList found;
    for (const ReleaseInfo::Package &p : v.packages)
        found << p.architecture + ' ' + p.fileName + ' ' + QString::fromLatin1(p.sha256);
    QCOMPARE(found, packages);
}

void TestUpdateCheck::downloadForPlatform_data()
{
    QTest::addColumn<bool>("debian");
    QTest::addColumn<QString>("architecture");
    QTest::addColumn<bool>("runsInstaller");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("sha256");
    using K = ReleaseInfo::Download::Kind;
    // The URL is the vendor site from vendor.ini plus the fixed folder that holds the version
    // file.
    const QString site = QStringLiteral("https://vendor.example/Soft/Pallora/");
    QTest::newRow("Debian, amd64") << true << "amd64" << false << int(K::DebianPackage)
                                   << site + "pallora_3.4_amd64.deb" << Sha;
    QTest::newRow("Debian, arm64") << true << "arm64" << false << int(K::DebianPackage)
                                   << site + "pallora_3.4_arm64.deb" << Sha2;
    // A Debian machine with no matching package gets None; it does not fall back to the installer.
    QTest::newRow("Debian, no package for it")
        << true << "riscv64" << false << int(K::None) << QString() << QByteArray();
    // A platform that runs the installer gets the setup file, whose checksum is the version file's
    // second line (64 'e').
    QTest::newRow("Windows") << false << QString() << true << int(K::Installer) << site + "setup-Pallora.exe"
                             << QByteArray(64, 'e');
    // A machine that is neither Debian nor runs the installer gets None, even when a package
    // matches its architecture.
    QTest::newRow("another system") << false << "amd64" << false << int(K::None) << QString() << QByteArray();
}

// Debian takes a package for its architecture, never the Windows installer.
void TestUpdateCheck::downloadForPlatform()
{
    QFETCH(bool, debian);
    QFETCH(QString, architecture);
    QFETCH(bool, runsInstaller);
    QFETCH(int, kind);
    QFETCH(QString, url);
    QFETCH(QByteArray, sha256);
    QTemporaryDir dir;
    QFile ini(dir.filePath(VendorLinks::FileName));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // downloadFor takes the site from this vendor.ini, loaded from the temporary folder by
    // VendorLinks::load.
    ini.write("[vendor]\nsite=https://vendor.example/\n");
    ini.close();
    const ReleaseInfo::VersionFile v = ReleaseInfo::parse("34\n" + QByteArray(64, 'e')
        + "\ndeb amd64 pallora_3.4_amd64.deb " + Sha + "\ndeb arm64 pallora_3.4_arm64.deb " + Sha2 + "\n");
    ReleaseInfo::Platform platform;
    platform.debian = debian;
    platform.architecture = architecture;
    platform.runsInstaller = runsInstaller;
    const ReleaseInfo::Download d = ReleaseInfo::downloadFor(v, VendorLinks::load(dir.path()), platform);
    QCOMPARE(int(d.kind), kind);
    QCOMPARE(d.url.toString(), url);
    QCOMPARE(d.sha256, sha256);
    // fileName is the last segment of the URL; for None both are empty, since section of an empty
    // string is empty.
    QCOMPARE(d.fileName, url.section('/', -1));
}

void TestUpdateCheck::systemInstaller_data()
{
    QTest::addColumn<QString>("pkexec"); // where it is; empty: missing
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("outcome");
    using K = SystemInstaller::Outcome::Kind;
    QTest::newRow("installed") << "/usr/bin/pkexec" << 0 << int(K::Installed);
    // pkexec's exit codes 126 and 127, the permission prompt dismissed or refused, both map to
    // NotAllowed.
    QTest::newRow("leave dismissed") << "/usr/bin/pkexec" << 126 << int(K::NotAllowed);
    QTest::newRow("leave refused") << "/usr/bin/pkexec" << 127 << int(K::NotAllowed);
    // Any other non-zero exit, such as apt-get's 100, is Failed.
    QTest::newRow("apt failed") << "/usr/bin/pkexec" << 100 << int(K::Failed);
    // -1, for pkexec not running at all, is also Failed rather than NotAllowed.
    QTest::newRow("pkexec did not run") << "/usr/bin/pkexec" << -1 << int(K::Failed);
    // When pkexec cannot be located, nothing runs and the outcome is ByHand.
    QTest::newRow("no polkit") << QString() << 0 << int(K::ByHand);
}

// A verified package goes to the system's installer (the user's leave asked
// by polkit), never run by the program; without polkit the command to run
// is told instead.
void TestUpdateCheck::systemInstaller()
{
    QFETCH(QString, pkexec);
    QFETCH(int, exitCode);
    QFETCH(int, outcome);
    QStringList ran;
    // These are the three injected functions: run a program and return its exit code, locate a
    // program by name, and start a program without waiting. The last uses the comma operator to
    // record the start and return true.
    SystemInstaller installer(
        [&](const QString &program, const QStringList &args) {
            ran << program + ' ' + args.join(' ');
            return exitCode;
        },
        [&](const QString &name) { return name == QLatin1String("pkexec") ? pkexec : QString(); },
        [&](const QString &program) { return ran << QStringLiteral("started ") + program, true; });
    // The path contains a space, so the quoting of the shell commands is exercised.
    const QString deb = QStringLiteral("/home/clinic/Pallora data/pallora_3.4_amd64.deb");
    const SystemInstaller::Outcome o = installer.install(ReleaseInfo::Download::Kind::DebianPackage, deb);
    QCOMPARE(int(o.kind), outcome);
    // byHand is filled for every outcome, including a successful install, with sudo and the path
    // single-quoted.
    QCOMPARE(o.byHand, QStringLiteral("sudo apt-get install --yes '/home/clinic/Pallora data/pallora_3.4_amd64.deb'"));
    if (pkexec.isEmpty()) {
        QVERIFY(ran.isEmpty());
        return;
    }
    // The run function gets the located full path of pkexec and the package path as one unquoted
    // argument; no shell is involved.
    QCOMPARE(ran, QStringList { pkexec + " apt-get install --yes " + deb });
    QCOMPARE(o.exitCode, exitCode);
    QCOMPARE(
        o.command, QStringLiteral("pkexec apt-get install --yes '/home/clinic/Pallora data/pallora_3.4_amd64.deb'"));
    // shellLine quotes a word containing a quote as 'a'\''b': close the quote, add an escaped
    // quote, reopen. A word of plain characters such as plain-1.0 stays bare.
    QCOMPARE(SystemInstaller::shellLine({ "a'b", "plain-1.0" }), QStringLiteral("'a'\\''b' plain-1.0"));
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
