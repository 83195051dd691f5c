#pragma once

#include <QtGlobal>

class QRegularExpression;
class QString;

namespace ProcessInfo
{
// True while a process with this id runs (or when that cannot be told).
bool isRunning(qint64 pid);

// Removes the files of folder (hidden ones too) whose whole name matches
// leftover, the first capture being the id of the process that wrote it,
// when that process has ended.  For temporary files a killed writer left.
void removeLeftovers(const QString &folder, const QRegularExpression &leftover);
}
