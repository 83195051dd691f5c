// The crash campaign: the program at work (crash_worker) is killed with
// SIGKILL at random moments, again and again on one data folder; after each
// kill the folder must start normally and hold every write the program had
// acknowledged, nothing half-written.
//
//   PALLORA_CRASH_TRIALS  number of kills (default 10)
//   PALLORA_CRASH_SEED    seed of the campaign (default 20240617)
//   PALLORA_CRASH_KEEP=1  keeps the data folder and the log
#include "CrashTrials.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

namespace
{
int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}
} // namespace

class TestCrashCampaign : public QObject
{
    Q_OBJECT
private slots:
    void campaign();
    void killedAsAFileGrows_data();
    void killedAsAFileGrows();
    void killedWhileProvisioning_data();
    void killedWhileProvisioning();
    void killedWhileDeleting_data();
    void killedWhileDeleting();
    void killedWhileRestoring_data();
    void killedWhileRestoring();
};

// Half of the kills come from here at a random time; the other half at a
// random one of the worker's counted changes to its files, which reaches the
// moments between two writes of one commit that a timer seldom hits.
void TestCrashCampaign::campaign()
{
    CrashTrials trials;
    QVERIFY(trials.isValid());
    QRandomGenerator rng(quint32(envNumber("PALLORA_CRASH_SEED", 20240617)));
    const int count = envNumber("PALLORA_CRASH_TRIALS", 10);
    int atChange = 0, atTime = 0;
    for (int trial = 1; trial <= count; ++trial) {
        const QString label = QStringLiteral("trial %1").arg(trial);
        const bool byChange = rng.bounded(2) == 0;
        const qint64 killBefore = rng.bounded(1, 4000);
        // A quarter of the timed kills come early, while the program starts.
        const int delayMs = rng.bounded(4) == 0 ? rng.bounded(10, 400) : rng.bounded(400, 3000);
        const quint32 seed = rng.generate();
        if (byChange)
            trials.run(label, seed, { QStringLiteral("--kill-before"), QString::number(killBefore) }, 0);
        else
            trials.run(label, seed, {}, delayMs);
        if (!QTest::currentTestFailed())
            trials.check(label);
        if (QTest::currentTestFailed()) {
            trials.keep();
            return;
        }
        ++(byChange ? atChange : atTime);
    }
    QString operations;
    for (auto it = trials.byOperation.cbegin(); it != trials.byOperation.cend(); ++it)
        operations += QStringLiteral(" %1=%2").arg(it.key()).arg(it.value());
    qInfo("crash campaign: %d trials (%d killed at a counted file change, %d at a random time, %d during start-up); "
          "%d acknowledged writes checked, lost 0;%s; unacknowledged at the kill: %d landed, %d not landed, %d "
          "without effect; %d temporary copy files left",
        count, atChange, atTime, trials.killedStarting, trials.acknowledged, qPrintable(operations), trials.landed,
        trials.notLanded, trials.noDifference, trials.temporaries);
    if (qEnvironmentVariableIsSet("PALLORA_CRASH_KEEP"))
        trials.keep();
}

// The narrowest moment of a commit that makes a database file longer: its
// first page (whose header gives the new length) is written, the pages
// that make the file that long are not.  The next start must roll the
// commit back, not refuse the file as cut short.
void TestCrashCampaign::killedAsAFileGrows_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("operation");
    QTest::newRow("registrations") << Schema::MainFile << "reg";
    QTest::newRow("interpretations") << Schema::ThemeBFile << "taf";
}

void TestCrashCampaign::killedAsAFileGrows()
{
    QFETCH(QString, file);
    QFETCH(QString, operation);
    CrashTrials trials;
    QVERIFY(trials.isValid());
    trials.run(QStringLiteral("growing"), 7,
        { QStringLiteral("--kill-when-growing"), file, QStringLiteral("--only"), operation }, 0);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(QFileInfo(trials.folder() + QLatin1Char('/') + file + QStringLiteral("-journal")).size() > 0);
    trials.check(QStringLiteral("killed as %1 grew").arg(file));
    if (QTest::currentTestFailed())
        trials.keep();
    QVERIFY(trials.acknowledged > 0);
}

// The first start makes the data files: a kill at any of its steps must
// leave a folder that the next start completes.
void TestCrashCampaign::killedWhileProvisioning_data()
{
    QTest::addColumn<int>("killBefore");
    for (int k : { 1, 3, 12, 30, 60, 85 })
        QTest::addRow("before change %d", k) << k;
}

void TestCrashCampaign::killedWhileProvisioning()
{
    QFETCH(int, killBefore);
    CrashTrials trials;
    QVERIFY(trials.isValid());
    trials.run(QStringLiteral("provisioning"), 3, { QStringLiteral("--kill-before"), QString::number(killBefore) }, 0);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(trials.endedStarting());
    trials.check(QStringLiteral("killed while provisioning"));
    QVERIFY(!QTest::currentTestFailed());
    // The next start goes on from there, and its writes are kept.
    trials.run(QStringLiteral("after provisioning"), 4, { QStringLiteral("--kill-before"), QStringLiteral("300") }, 0);
    QVERIFY(!QTest::currentTestFailed());
    trials.check(QStringLiteral("after provisioning"));
    if (QTest::currentTestFailed())
        trials.keep();
    QVERIFY(trials.acknowledged > 0);
}

// A deletion commits DBpalor.mdb and ThemeB.skn together through a
// super-journal.  Killed just after its commit point (the super-journal
// deleted), it leaves both journals; killed before any journal names the
// super-journal, it leaves that.  The next start removes them: between
// writes the data files stand alone.
void TestCrashCampaign::killedWhileDeleting_data()
{
    QTest::addColumn<QString>("killAfter");
    QTest::addColumn<QString>("left"); // what the kill leaves beside the files
    QTest::newRow("after the commit point") << "delete:-mj"
                                            << "*-journal";
    QTest::newRow("before a journal names the super-journal") << "sync:-mj"
                                                              << "DBpalor.mdb-mj*";
}

void TestCrashCampaign::killedWhileDeleting()
{
    QFETCH(QString, killAfter);
    QFETCH(QString, left);
    CrashTrials trials;
    QVERIFY(trials.isValid());
    trials.run(QStringLiteral("deleting"), 11,
        { QStringLiteral("--only"), QStringLiteral("reg,taf,delete"), QStringLiteral("--kill-after"), killAfter }, 0);
    QVERIFY(!QTest::currentTestFailed());
    const QDir folder(trials.folder());
    QVERIFY2(!folder.entryList({ left }, QDir::Files).isEmpty(), qPrintable(folder.entryList().join(' ')));
    trials.check(QStringLiteral("killed while deleting"));
    if (QTest::currentTestFailed())
        trials.keep();
    QCOMPARE(folder.entryList({ QStringLiteral("*-journal"), QStringLiteral("*-mj*") }, QDir::Files), QStringList());
}

// A restore of a whole-record backup puts four files in place: killed
// before its plan is written the record is whole-old, after it whole-new
// (the next start finishes it), at any step between.
void TestCrashCampaign::killedWhileRestoring_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("landed");
    QTest::newRow("before the plan") << 1 << false;
    QTest::newRow("after the plan, nothing in place") << 2 << true;
    QTest::newRow("the database in place, the interpretations not") << 3 << true;
    QTest::newRow("every file in place, the staging folder not gone") << 6 << true;
}

void TestCrashCampaign::killedWhileRestoring()
{
    QFETCH(int, step);
    QFETCH(bool, landed);
    CrashTrials trials;
    QVERIFY(trials.isValid());
    // Subjects, notes, clinic details and a logo; a backup; other ones; the
    // restore.
    trials.run(QStringLiteral("restoring"), 13,
        { QStringLiteral("--only"), QStringLiteral("reg,taf,clinic,logo,backup,reg,taf,clinic,logo,restore"),
            QStringLiteral("--kill-in-swap"), QString::number(step) },
        0);
    QVERIFY(!QTest::currentTestFailed());
    trials.check(QStringLiteral("killed while restoring"));
    if (QTest::currentTestFailed())
        trials.keep();
    QCOMPARE(trials.byOperation.value(QStringLiteral("backup")), 1);
    QCOMPARE(QDir(trials.folder()).entryList({ QStringLiteral(".restore-*") }, QDir::AllEntries | QDir::Hidden),
        QStringList());
    QCOMPARE(trials.landed, landed ? 1 : 0);
    QCOMPARE(trials.notLanded + trials.noDifference, landed ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestCrashCampaign)
#include "tst_crashcampaign.moc"
