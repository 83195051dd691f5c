// The program at work, to be killed: see CrashWorker.
//   crash_worker --data-dir DIR --log FILE --seed N [--kill-before N]
//                [--kill-when-growing FILE] [--kill-after OP:PATTERN]
//                [--kill-in-swap N] [--only OP[,OP...]] [--ops N]
// --kill-before N ends the process with SIGKILL just before its N-th change
// to a file (see IoKillSwitch); without it the process runs until it is
// killed from outside or has done --ops operations (default: no limit).
// --kill-when-growing FILE kills it as a commit makes that database file
// longer (see IoKillSwitch::killWhenGrowing); --kill-after delete:PATTERN or
// sync:PATTERN just after the engine deleted or synced such a file;
// --kill-in-swap N before the N-th step of a restore's swap of files.
// --only OP[,OP...] does those operations only, in turn (see
// CrashWorker::step).
#include "CrashLog.h"
#include "CrashWorker.h"
#include "IoKillSwitch.h"
#include "store/RecordSwap.h"
#include "support/GuiTest.h"

#include <QApplication>

namespace
{
QString option(const QStringList &args, const QString &name)
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    GuiTest::setUp(app);
    const QStringList args = app.arguments();
    const QString logPath = option(args, QStringLiteral("--log"));
    if (logPath.isEmpty() || option(args, QStringLiteral("--data-dir")).isEmpty())
        return 64;
    if (!IoKillSwitch::install(option(args, QStringLiteral("--kill-before")).toLongLong()))
        return 65;
    IoKillSwitch::killWhenGrowing(option(args, QStringLiteral("--kill-when-growing")));
    CrashLog log(logPath);
    if (!log.isOpen())
        return 66;
    log.write({ { "t", "start" }, { "pid", qint64(QCoreApplication::applicationPid()) } });

    const QString after = option(args, QStringLiteral("--kill-after"));
    if (!after.isEmpty())
        IoKillSwitch::killAfter(after.section(QLatin1Char(':'), 0, 0), after.section(QLatin1Char(':'), 1));
    IoKillSwitch::killInSwap(option(args, QStringLiteral("--kill-in-swap")).toInt());
    RecordSwap::setStepHook([](const QString &) {
        IoKillSwitch::swapStep();
        IoKillSwitch::step();
    });
    CrashWorker worker(log, option(args, QStringLiteral("--seed")).toUInt());
    const QString only = option(args, QStringLiteral("--only"));
    worker.only(only.isEmpty() ? QStringList() : only.split(QLatin1Char(',')));
    QString message;
    if (!worker.start(args, &message)) {
        log.write({ { "t", "startfail" }, { "why", message } });
        return 3;
    }
    log.write({ { "t", "ready" } });
    const qint64 ops = option(args, QStringLiteral("--ops")).toLongLong();
    for (qint64 done = 0; ops <= 0 || done < ops; ++done)
        worker.step();
    log.write({ { "t", "done" }, { "changes", IoKillSwitch::count() } });
    return 0;
}
