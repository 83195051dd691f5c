#include "LocalHttpServer.h"
#include "maintenance/ReleaseInfo.h"
#include "maintenance/UpdateCheck.h"

#include <QSignalSpy>
#include <QtTest>

// The version file and its reading from the vendor's site.
class TestUpdateCheck : public QObject
{
    Q_OBJECT
private slots:
    void releaseNumber();
    void versionFile_data();
    void versionFile();
    void fetch_data();
    void fetch();
};

void TestUpdateCheck::releaseNumber()
{
    QCOMPARE(ReleaseInfo::current(), 33);
    QCOMPARE(ReleaseInfo::releaseNumber(3, 10), 310);
    QCOMPARE(ReleaseInfo::releaseNumber(4, 0), 40);
    QCOMPARE(ReleaseInfo::displayVersion(), QStringLiteral("Pallora 3.3"));
}

static const QByteArray Sha = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

void TestUpdateCheck::versionFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("release");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QByteArray>("sha256");
    QTest::newRow("34") << QByteArray("34") << 34.0 << true << QByteArray();
    QTest::newRow("33") << QByteArray("33") << 33.0 << false << QByteArray();
    QTest::newRow("3.4 is below 33") << QByteArray("3.4") << 3.4 << false << QByteArray();
    QTest::newRow("34 and a line break") << QByteArray("34\n") << 34.0 << true << QByteArray();
    QTest::newRow("34 and text") << QByteArray("34 released in spring") << 34.0 << true << QByteArray();
    QTest::newRow("blanks first") << QByteArray("  35") << 35.0 << true << QByteArray();
    QTest::newRow("an error page") << QByteArray("<html>Not Found</html>") << 0.0 << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << 0.0 << false << QByteArray();
    QTest::newRow("with its checksum") << "34\r\n" + Sha + "\r\n" << 34.0 << true << Sha;
    QTest::newRow("checksum in capitals") << "34\n" + Sha.toUpper() << 34.0 << true << Sha;
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF"
                                        "34\n"
            + Sha << 34.0 << true << Sha;
    QTest::newRow("checksum too short") << "34\n" + Sha.left(63) << 34.0 << true << QByteArray();
    QTest::newRow("not hex") << "34\n" + QByteArray(64, 'g') << 34.0 << true << QByteArray();
}

void TestUpdateCheck::versionFile()
{
    QFETCH(QByteArray, content);
    QFETCH(double, release);
    QFETCH(bool, newer);
    QFETCH(QByteArray, sha256);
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
    QTest::newRow("newer") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n34\n") << true << true << "";
    QTest::newRow("same") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n33") << true << false << "";
    QTest::newRow("no length") << QByteArray("HTTP/1.0 200 OK\r\n\r\n35") << true << true << "";
    QTest::newRow("404") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n34") << false << false
                         << "404 Not Found";
    QTest::newRow("bare line break") << QByteArray("\r\n") << false << false << "";
    QTest::newRow("plain http redirect") << QByteArray(
        "HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1:9/x\r\nContent-Length: 0\r\n\r\n")
                                         << false << false << "redirected to an address that is not secure";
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
    UpdateCheck check;
    QSignalSpy done(&check, &UpdateCheck::finished);
    check.start(server.url(QStringLiteral("/Soft/Pallora/LastVersion.txt")), 1000);
    QVERIFY(check.isRunning());
    QVERIFY(done.wait(10000));
    const auto result = done.at(0).at(0).value<UpdateCheck::Result>();
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.newer, newer);
    QCOMPARE(result.error.isEmpty(), ok);
    if (!ok)
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
    QVERIFY(!check.isRunning());
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
