/*
 * Turns a verified download into an install. An installer program is made executable and started
 * detached. A Debian package is passed to apt-get through pkexec, and the exit code is mapped to
 * an Outcome. Running and waiting, finding on the search path and starting are held as function
 * objects so that a test can replace them; empty ones fall back to the defaults defined here.
 * Every package Outcome also carries a sudo line the user can run by hand.
 */
#include "maintenance/SystemInstaller.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace
{

int runAndWait(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // Standard input is the null device, so neither pkexec nor apt can hang waiting for a keyboard
    // answer; output goes to this program's own channels.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // A local event loop waits while the rest of the program keeps handling events.
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only FailedToStart ends the wait here. Other errors, such as a crash, are followed by
    // finished(), which quits the loop itself.
    QObject::connect(&p, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    p.start();
    // When start() fails at once, the state is already NotRunning and exec() would wait with
    // nothing left to quit it.
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    // A crash or a failure to start gives -1, which no normal exit code can equal.
    if (p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

bool startInstaller(const QString &path)
{
    // The owner and user execute bits are added so the downloaded file can be started where the
    // file system keeps them. It runs in its own folder.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

} // namespace

SystemInstaller::SystemInstaller(Runner run, Finder find, Starter start)
    : m_run(run ? std::move(run) : Runner(runAndWait))
    , m_find(find ? std::move(find) : Finder([](const QString &n) { return QStandardPaths::findExecutable(n); }))
    , m_start(start ? std::move(start) : Starter(startInstaller))
{
}

QStringList SystemInstaller::aptCommand(const QString &debPath)
{
    // A full path: apt takes it as a file, not as the name of a package.
    return { QStringLiteral("apt-get"), QStringLiteral("install"), QStringLiteral("--yes"),
        QFileInfo(debPath).absoluteFilePath() };
}

QString SystemInstaller::shellLine(const QStringList &words)
{
    // Words made only of these characters are left as they are. Others are put in single quotes,
    // with each inner quote written as '\'' (close, escaped quote, reopen): it's becomes
    // 'it'\''s'.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=+-]+$"));
    QStringList out;
    for (const QString &w : words)
        out << (plain.match(w).hasMatch() ? w
                                          : QLatin1Char('\'')
                    + QString(w).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\''));
    return out.join(QLatin1Char(' '));
}

SystemInstaller::Outcome SystemInstaller::install(ReleaseInfo::Download::Kind kind, const QString &path) const
{
    Outcome o;
    if (kind == ReleaseInfo::Download::Kind::Installer) {
        o.command = shellLine({ path });
        o.kind = m_start(path) ? Outcome::Kind::Started : Outcome::Kind::Failed;
        return o;
    }
    const QStringList apt = aptCommand(path);
    o.byHand = shellLine(QStringList { QStringLiteral("sudo") } + apt);
    const QString pkexec = m_find(QStringLiteral("pkexec"));
    if (pkexec.isEmpty()) {
        o.kind = Outcome::Kind::ByHand;
        return o;
    }
    o.command = shellLine(QStringList { QStringLiteral("pkexec") } + apt);
    o.exitCode = m_run(pkexec, apt);
    // 126 and 127 are the codes pkexec uses for a refused or impossible authorization. Any other
    // non-zero code, -1 included, counts as a failure.
    if (o.exitCode == 0)
        o.kind = Outcome::Kind::Installed;
    else if (o.exitCode == 126 || o.exitCode == 127)
        o.kind = Outcome::Kind::NotAllowed;
    else
        o.kind = Outcome::Kind::Failed;
    return o;
}
