#include "app/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

namespace InstanceLock
{

namespace
{
struct Held {
    QString folder;
    std::unique_ptr<QLockFile> file;
};

Held &held()
{
    static Held h;
    return h;
}

Problem &problem()
{
    static Problem p = Problem::None;
    return p;
}

QString &reason()
{
    static QString r;
    return r;
}

// Why the lock file cannot be written: the system's own words.
QString whyNotWritable(const QString &path)
{
    const bool existed = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    QFile f(path);
    if (f.open(QIODevice::Append)) {
        f.close();
        if (!existed)
            f.remove();
        return QStringLiteral("%1 cannot be taken").arg(QDir::toNativeSeparators(path));
    }
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
}
} // namespace

bool isHeld(const QString &dataFolder)
{
    const Held &h = held();
    return h.file && h.folder == QDir(dataFolder).absolutePath();
}

bool acquire(const QString &dataFolder)
{
    if (isHeld(dataFolder))
        return true;
    release();
    const QString folder = QDir(dataFolder).absolutePath();
    auto file = std::make_unique<QLockFile>(QDir(folder).filePath(FileName));
    // Only a dead owner makes a lock stale, never its age: the program may
    // run for days.
    file->setStaleLockTime(0);
    if (!file->tryLock(0)) {
        // Held by a running program (whose lock tells who it is), or the
        // folder cannot take the lock file at all (missing, read-only, no
        // right to write, something else under its name).
        qint64 pid = 0;
        QString host, app;
        const bool held = file->error() == QLockFile::LockFailedError && file->getLockInfo(&pid, &host, &app);
        problem() = held ? Problem::HeldByAnother : Problem::CannotWrite;
        reason() = held ? QString() : whyNotWritable(QDir(folder).filePath(FileName));
        return false;
    }
    problem() = Problem::None;
    reason().clear();
    held().folder = folder;
    held().file = std::move(file);
    return true;
}

Problem lastProblem()
{
    return problem();
}

QString lastReason()
{
    return reason();
}

void release()
{
    Held &h = held();
    if (h.file)
        h.file->unlock();
    h.file.reset();
    h.folder.clear();
}

} // namespace InstanceLock
