#pragma once

#include <QString>

// Ends the process with SIGKILL just before its n-th change to a file: a
// write, sync, truncation or deletion made by the database engine (through
// a pass-through layer installed as its default file system), or a piece of
// a file copy (step() is called before each).  Counting these moments lets
// a kill land between any two of them, where a kill at a random time would
// seldom land.
namespace IoKillSwitch
{

// Installs the pass-through layer; killBefore 0 never kills.  Call before
// any database is opened.
bool install(qint64 killBefore);

// Kills just before the first write that makes an existing database file of
// that name (e.g. "DBpalor.mdb") longer: the moment a commit has written the
// file's first page, whose header gives the new length, and not yet the
// pages that make the file that long.
void killWhenGrowing(const QString &fileName);

// Kills just after the engine deleted ("delete") or synced ("sync") a file
// whose name contains pattern: e.g. right after a commit over two files
// deleted its super-journal ("-mj"), its commit point.
void killAfter(const QString &operation, const QString &pattern);

// Kills just before the n-th step of a swap of the data folder's files
// (see RecordSwap::setStepHook), counted apart from the other changes.
void killInSwap(int n);
void swapStep();

// One more change; kills when its turn has come.
void step();

// Changes counted so far.
qint64 count();

} // namespace IoKillSwitch
