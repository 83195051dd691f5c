/*
 * Drives the crash test on one temporary folder. run starts crash_worker on the data folder and
 * log and requires it to end by SIGKILL. check first reads the log lines added since the last
 * check and replays each acknowledged operation into m_expected. It then runs pallora-cli init and
 * check, tests every database file's integrity, and reads the folder. The folder must match the
 * expected state either without or with the operation that was under way. Calls must alternate
 * run, check, because check consumes the log from m_logRead and builds on m_expected.
 */
#include "CrashTrials.h"

#include "store/Schema.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace
{
// Output is merged, and the wait is up to a minute. A hang or a crash gives exit code -1.
QString runCli(const QStringList &args, int *exitCode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PALLORA_CLI), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        *exitCode = -1;
        return QStringLiteral("did not finish");
    }
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}
} // namespace

CrashTrials::CrashTrials()
{
    // Both paths lie inside the temporary directory, and the worker creates the data folder
    // itself.
    m_folder = m_work.filePath(QStringLiteral("data"));
    m_logPath = m_work.filePath(QStringLiteral("operations.log"));
}

CrashTrials::~CrashTrials() = default;

void CrashTrials::keep()
{
    // With auto-remove off, the directory outlives this object.
    m_work.setAutoRemove(false);
    qInfo("data folder and log kept in %s", qPrintable(m_work.path()));
}

void CrashTrials::run(const QString &label, quint32 seed, const QStringList &arguments, int killAfterMs)
{
    QProcess worker;
    worker.start(QStringLiteral(CRASH_WORKER),
        QStringList { QStringLiteral("--data-dir"), m_folder, QStringLiteral("--log"), m_logPath,
            QStringLiteral("--seed"), QString::number(seed) }
            + arguments);
    QVERIFY2(worker.waitForStarted(), qPrintable(worker.errorString()));
    // With killAfterMs 0 the worker must be killed by something other than this code within a
    // minute, or the run fails. Otherwise the kill is sent here.
    if (!worker.waitForFinished(killAfterMs > 0 ? killAfterMs : 60000)) {
        QVERIFY2(killAfterMs > 0, qPrintable(label + QStringLiteral(": the worker was not killed within a minute")));
        worker.kill();
        QVERIFY(worker.waitForFinished(10000));
    }
    // Killed, and by nothing else (an abort or a fault of the worker is a
    // failure of its own).
    QVERIFY2(worker.exitStatus() == QProcess::CrashExit && worker.exitCode() == SIGKILL,
        qPrintable(QStringLiteral("%1: the worker ended by itself (%2 %3):\n%4")
                       .arg(label, worker.exitStatus() == QProcess::CrashExit ? "signal" : "exit status")
                       .arg(worker.exitCode())
                       .arg(QString::fromLocal8Bit(worker.readAllStandardError().right(4000)))));
}

// Only complete lines count. With "A\nB\nhal" after m_logRead, end is 4: A and B are parsed,
// m_logRead grows by 4 and "hal" is cut off. With no newline at all, end is 0 and nothing is
// consumed. ReadWrite is needed for the resize, and a log that cannot be opened yields no lines.
QList<QJsonObject> CrashTrials::newLogLines()
{
    QList<QJsonObject> lines;
    QFile log(m_logPath);
    if (!log.open(QIODevice::ReadWrite))
        return lines;
    log.seek(m_logRead);
    const QByteArray bytes = log.readAll();
    const qsizetype end = bytes.lastIndexOf('\n') + 1;
    for (const QByteArray &line : bytes.left(end).split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    m_logRead += end;
    log.resize(m_logRead); // the line the kill cut short
    return lines;
}

void CrashTrials::check(const QString &label)
{
    const QList<QJsonObject> lines = newLogLines();
    const QString at = label + QStringLiteral(": ");
    // What the log says: acknowledged operations, and at most one that had
    // started when the kill came.
    QJsonObject inFlight;
    bool ready = false;
    for (const QJsonObject &line : lines) {
        const QString t = line.value("t").toString();
        // Written by the worker's restartProgram when a restart fails.
        if (t == QLatin1String("startfail"))
            QFAIL(qPrintable(at + QStringLiteral("the program did not start: ") + line.value("why").toString()));
        if (t == QLatin1String("nak"))
            QFAIL(qPrintable(at + QStringLiteral("the program reported a failure: ") + line.value("why").toString()));
        if (t == QLatin1String("ready"))
            ready = true;
        if (t == QLatin1String("intent")) {
            // Intents must alternate with answers.
            QVERIFY2(inFlight.isEmpty(), qPrintable(at + QStringLiteral("an operation without an answer")));
            inFlight = line;
        }
        if (t == QLatin1String("ack")) {
            QVERIFY2(line.value("n") == inFlight.value("n"), qPrintable(at + QStringLiteral("an answer out of turn")));
            QString why;
            // apply folds the intent and its ack into m_expected, and sets why when they do not
            // fit.
            QVERIFY2(DataState::apply(m_expected, inFlight, line, &why), qPrintable(at + why));
            ++acknowledged;
            ++byOperation[inFlight.value("op").toString()];
            inFlight = {};
        }
    }
    // No ready line among this run's lines means the kill came during start-up.
    if (!ready)
        ++killedStarting;
    m_ready = ready;

    // The program's own start-up first, as the next start would meet the
    // files: then the full check of the command line.
    int exitCode = 0;
    QString output = runCli({ QStringLiteral("init"), QStringLiteral("--data-dir"), m_folder }, &exitCode);
    // Each tool must exit with 0, and its output goes into the failure message.
    QVERIFY2(exitCode == 0, qPrintable(at + QStringLiteral("pallora-cli init: ") + output));
    output = runCli({ QStringLiteral("check"), QStringLiteral("--data-dir"), m_folder }, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(at + QStringLiteral("pallora-cli check: ") + output));

    const QDir dir(m_folder);
    // Checked files are the main, theme, themeB and logo files, plus every *.mdbB under Back.
    QStringList files { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile };
    for (const QString &backup : QDir(dir.filePath(QStringLiteral("Back"))).entryList({ "*.mdbB" }, QDir::Files))
        files << QStringLiteral("Back/") + backup;
    for (const QString &file : files) {
        const QString problem = DataState::integrityProblem(dir.filePath(file));
        QVERIFY2(problem.isEmpty(), qPrintable(at + file + QStringLiteral(": ") + problem));
    }

    QStringList problems;
    int temporaries = 0;
    // read also counts temporary files, which are kept as a figure rather than a failure.
    const DataState::Folder actual = DataState::read(m_folder, &problems, &temporaries);
    this->temporaries = temporaries;
    QVERIFY2(problems.isEmpty(), qPrintable(at + problems.join(QLatin1Char('\n'))));

    // The operation under way when the kill came landed whole or not at all.
    const QString op = inFlight.value("op").toString();
    // The expected state as it would be if the pending intent had landed, applied with an empty
    // ack.
    DataState::Folder ifLanded = m_expected;
    if (!inFlight.isEmpty()) {
        QString why;
        QVERIFY2(DataState::apply(ifLanded, inFlight, {}, &why), qPrintable(at + why));
    }
    // A restore keeps the database it replaces as a copy whose name only it
    // knows.
    const DataState::Backup before { m_expected.subjects, {}, false };
    // Only a restore may leave an extra backup. differences reports its file name through
    // extraIfNot or extraIfLanded.
    const DataState::Backup *extra = op == QLatin1String("restore") ? &before : nullptr;
    QString extraIfNot, extraIfLanded;
    const QStringList notLandedDiff = DataState::differences(m_expected, actual, extra, &extraIfNot);
    const QStringList landedDiff = DataState::differences(ifLanded, actual, extra, &extraIfLanded);
    // If the folder matches the state without the pending operation, it is counted as notLanded,
    // or as noDifference when both states match. Nothing is counted if no operation was pending.
    // Any safety copy found is added to the expected backups.
    if (notLandedDiff.isEmpty()) {
        if (!inFlight.isEmpty())
            ++(landedDiff.isEmpty() ? noDifference : notLanded);
        if (!extraIfNot.isEmpty())
            m_expected.backups.insert(extraIfNot, before);
    } else if (landedDiff.isEmpty()) {
        // The operation landed whole, so its result becomes the expected state.
        m_expected = ifLanded;
        ++landed;
        if (!extraIfLanded.isEmpty())
            m_expected.backups.insert(extraIfLanded, before);
    } else {
        // Neither state matches. Each list of differences is cut to its first 20 entries.
        QString report = at + QStringLiteral("the data differ from what was acknowledged");
        if (!inFlight.isEmpty())
            report += QStringLiteral(" (operation under way: %1)\nif it had not landed:\n  %2\nif it had landed:\n  %3")
                          .arg(QString::fromUtf8(QJsonDocument(inFlight).toJson(QJsonDocument::Compact)),
                              notLandedDiff.mid(0, 20).join(QStringLiteral("\n  ")),
                              landedDiff.mid(0, 20).join(QStringLiteral("\n  ")));
        else
            report += QStringLiteral(":\n  ") + notLandedDiff.mid(0, 20).join(QStringLiteral("\n  "));
        QFAIL(qPrintable(report));
    }
}
