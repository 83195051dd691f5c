#pragma once

#include <QList>
#include <QString>
#include <functional>

// Puts several files of the data folder in place together, all or none,
// across a crash too.  Files cannot be renamed together, so the new files
// are first made complete and synced in a staging folder inside the data
// folder (".restore-<process id>"); then a plan naming them is written,
// which is the moment the swap is decided; then each is renamed over its
// file and the plan is removed.  The next start finishes a swap that a
// crash cut short after its plan was written, and throws away what a crash
// left staged before that.
namespace RecordSwap
{

// The files a swap may touch: the data folder's database files and the logo.
bool isSwappable(const QString &fileName);

// This process's staging folder in the data folder, made when missing (the
// owner's only); empty when it cannot be made (*error says why).
QString stagingFolder(const QString &dataFolder, QString *error = nullptr);

struct Change {
    QString file; // a name in the data folder, e.g. "ThemeB.skn"
    bool remove = false; // the file goes; otherwise the staged file of that name takes its place
};

// Decides the swap (writes its plan) and carries it out.  Before each staged
// file takes its place, the side files of the file it replaces (-journal,
// -wal, -shm) are removed: they belong to the old file.  False only when the
// plan could not be written; nothing has changed then.
bool commit(const QString &dataFolder, const QList<Change> &changes, QString *error);

// Throws away this process's staging folder (a swap given up before its
// plan was written).
void discard(const QString &dataFolder);

// What every start does first: a swap whose process has ended is finished
// when it was decided, thrown away when not.  False, with a Persian
// sentence, while a process that still runs is carrying out a swap.
bool finishPending(const QString &dataFolder, QString *message);

// A decided swap not finished yet (for the check of a folder).
bool isPending(const QString &dataFolder);

// Runs before each step of a swap: before its plan is written ("plan"),
// before each file is put in place or removed (its name), and before the
// staging folder goes ("done").  Lets tests stop a swap between any two of
// its steps.  An empty function removes the hook.
using StepHook = std::function<void(const QString &step)>;
void setStepHook(StepHook hook);

} // namespace RecordSwap
