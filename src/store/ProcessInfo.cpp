/*
 * Tells whether a process id is still alive and uses that to delete leftover files whose names
 * carry the id of a writer that has ended.
 */
#include "store/ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <signal.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace ProcessInfo
{

bool isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
#if defined(Q_OS_UNIX)
    // Signal 0 only probes: success, or EPERM (the process exists but belongs to another user),
    // means the process is there.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#elif defined(Q_OS_WIN)
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return running;
#else
    // Elsewhere every process counts as running, so removeLeftovers deletes nothing.
    return true;
#endif
}

void removeLeftovers(const QString &folder, const QRegularExpression &leftover)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = leftover.match(name);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid != QCoreApplication::applicationPid() && !isRunning(pid))
            QFile::remove(dir.filePath(name));
    }
}

} // namespace ProcessInfo
