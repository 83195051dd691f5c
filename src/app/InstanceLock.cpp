#include "app/InstanceLock.h"

#include <QDir>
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
        // Held by a running program, or the folder cannot take the lock
        // file at all (missing, read-only, no right to write).
        problem() = file->error() == QLockFile::LockFailedError ? Problem::HeldByAnother : Problem::CannotWrite;
        return false;
    }
    problem() = Problem::None;
    held().folder = folder;
    held().file = std::move(file);
    return true;
}

Problem lastProblem()
{
    return problem();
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
