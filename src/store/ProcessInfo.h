#pragma once

#include <QtGlobal>

namespace ProcessInfo
{
// True while a process with this id runs (or when that cannot be told).
bool isRunning(qint64 pid);
}
