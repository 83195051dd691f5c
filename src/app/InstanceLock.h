#pragma once

#include <QString>

// One running program per data folder: a lock file in the folder, held for
// the life of the process.  A lock left behind by a process that no longer
// runs (a crash) is taken over.
namespace InstanceLock
{

inline const QString FileName = QStringLiteral("pallora.lock");

// True when this process holds (or now takes) the lock of the folder.
// Taking the lock of another folder gives up the one held before.
bool acquire(const QString &dataFolder);

// Why the last acquire() failed.
enum class Problem { None, HeldByAnother, CannotWrite };
Problem lastProblem();
// With CannotWrite: the system's reason, naming the lock file.
QString lastReason();
bool isHeld(const QString &dataFolder);
void release();

} // namespace InstanceLock
