/*
 * Wraps SQLite's default file layer in a pass-through layer, registered as the new default, so
 * every file the engine opens gets a File record whose methods forward to the base layer's file
 * stored right behind it. Writes, truncations, syncs and deletions call step() first, which counts
 * them in one process-wide counter and raises SIGKILL once the count reaches the install()
 * threshold. killWhenGrowing(), killAfter() and killInSwap() add other kill points through the
 * same globals. install() must run before any connection opens, because only files opened through
 * the registered layer are counted.
 */
#include "IoKillSwitch.h"

#include <QFileInfo>
#include <csignal>
#include <sqlite3.h>

namespace IoKillSwitch
{

namespace
{

// The layer that was default at install(); once set, later install() calls only change the
// threshold.
sqlite3_vfs *g_base = nullptr;
// Copy of the base layer with xOpen, xDelete and the per-file size replaced; it is registered by
// address, so it must stay alive as a global.
sqlite3_vfs g_vfs;
// Changes counted by step() so far, across database files and file copies alike; it only grows.
qint64 g_count = 0;
// 0 disables the count kill; with 3 the third step() raises SIGKILL before that change reaches the
// base layer.
qint64 g_killBefore = 0;
QString g_growing;
QString g_afterOperation, g_afterPattern;
// Swap steps are counted in g_swapSteps, apart from g_count; g_swapKill 0 never kills.
int g_swapKill = 0, g_swapSteps = 0;

// Kills only when a pattern is set, the operation matches exactly and the file name contains the
// pattern; callers run it after the base call, so the change has already happened.
void killIfAfter(const char *operation, const char *name)
{
    if (name && !g_afterPattern.isEmpty() && g_afterOperation == QLatin1String(operation)
        && QString::fromUtf8(name).contains(g_afterPattern))
        std::raise(SIGKILL);
}

// The engine's file followed by the real file of the base layer.
struct File {
    // Must come first, so the engine's sqlite3_file pointer can be cast to File.
    sqlite3_file base;
    // Points just past this struct, into the space that szOsFile reserves.
    sqlite3_file *real;
    bool watched; // a database file of the name given to killWhenGrowing()
    const char *name; // valid until the file is closed (SQLite's promise)
};

sqlite3_file *real(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->real;
}

const sqlite3_io_methods *m(sqlite3_file *f)
{
    return real(f)->pMethods;
}

int xClose(sqlite3_file *f)
{
    return m(f)->xClose(real(f));
}
int xRead(sqlite3_file *f, void *buf, int n, sqlite3_int64 at)
{
    return m(f)->xRead(real(f), buf, n, at);
}
int xWrite(sqlite3_file *f, const void *buf, int n, sqlite3_int64 at)
{
    // A write that ends past the current size kills before it reaches the disk: at 4096 with n
    // 4096 on a 4096-byte file gives 8192 > 4096. An empty file is exempt, so creating a database
    // never triggers it; this kill also comes before step() and is not counted.
    if (reinterpret_cast<File *>(f)->watched) {
        sqlite3_int64 size = 0;
        if (m(f)->xFileSize(real(f), &size) == SQLITE_OK && size > 0 && at + n > size)
            std::raise(SIGKILL);
    }
    step();
    return m(f)->xWrite(real(f), buf, n, at);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    step();
    return m(f)->xTruncate(real(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    step();
    // The sync runs before the kill check, so a "sync" kill lands after the data was flushed.
    const int rc = m(f)->xSync(real(f), flags);
    killIfAfter("sync", reinterpret_cast<File *>(f)->name);
    return rc;
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return m(f)->xFileSize(real(f), size);
}
int xLock(sqlite3_file *f, int level)
{
    return m(f)->xLock(real(f), level);
}
int xUnlock(sqlite3_file *f, int level)
{
    return m(f)->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file *f, int *out)
{
    return m(f)->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file *f, int op, void *arg)
{
    return m(f)->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file *f)
{
    return m(f)->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file *f)
{
    return m(f)->xDeviceCharacteristics(real(f));
}
// Shared memory needs version 2 of the base methods; without it an I/O error is reported.
int xShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return m(f)->iVersion >= 2 ? m(f)->xShmMap(real(f), page, size, extend, out) : SQLITE_IOERR;
}
int xShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return m(f)->iVersion >= 2 ? m(f)->xShmLock(real(f), offset, n, flags) : SQLITE_IOERR;
}
void xShmBarrier(sqlite3_file *f)
{
    if (m(f)->iVersion >= 2)
        m(f)->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file *f, int deleteFlag)
{
    return m(f)->iVersion >= 2 ? m(f)->xShmUnmap(real(f), deleteFlag) : SQLITE_OK;
}
int xFetch(sqlite3_file *f, sqlite3_int64 at, int n, void **out)
{
    // Without memory-mapped fetch in the base file, a null pointer tells the engine to read the
    // page with xRead instead.
    if (m(f)->iVersion >= 3)
        return m(f)->xFetch(real(f), at, n, out);
    *out = nullptr;
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file *f, sqlite3_int64 at, void *p)
{
    return m(f)->iVersion >= 3 ? m(f)->xUnfetch(real(f), at, p) : SQLITE_OK;
}

// Version 3 advertises shared memory and fetch; the wrappers above fall back when the base file's
// methods are older.
const sqlite3_io_methods g_methods
    = { 3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
          xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch };

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    file->name = name;
    // The base file lives in the bytes after File, which install() reserves through szOsFile.
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    const int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
    // A failed open leaves the base file's pMethods null; copying that tells the engine not to
    // call xClose on a file that never opened.
    file->base.pMethods = file->real->pMethods ? &g_methods : nullptr;
    // Only the main database file whose bare file name equals the killWhenGrowing() name is
    // watched; its journal and other files are not.
    file->watched = !g_growing.isEmpty() && (flags & SQLITE_OPEN_MAIN_DB) && name
        && QFileInfo(QString::fromUtf8(name)).fileName() == g_growing;

    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // Counted before the deletion, checked for a "delete" kill after it.
    step();
    const int rc = g_base->xDelete(g_base, name, syncDir);
    killIfAfter("delete", name);
    return rc;
}

} // namespace

bool install(qint64 killBefore)
{
    // Set before the early return, so a second call changes the threshold of the layer already
    // installed.
    g_killBefore = killBefore;
    if (g_base)
        return true;
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return false;
    // Copies every base entry point, so calls not replaced here (access, full path name,
    // randomness and others) go straight to the base layer.
    g_vfs = *g_base;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "pallora-killswitch";
    // Each open file needs room for File followed by the base layer's own file.
    g_vfs.szOsFile = int(sizeof(File)) + g_base->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    // The 1 makes this the default layer, used by connections opened without naming a layer.
    return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
}

void killWhenGrowing(const QString &fileName)
{
    g_growing = fileName;
}

void killAfter(const QString &operation, const QString &pattern)
{
    g_afterOperation = operation;
    g_afterPattern = pattern;
}

void killInSwap(int n)
{
    g_swapKill = n;
}

void swapStep()
{
    if (g_swapKill > 0 && ++g_swapSteps >= g_swapKill)
        std::raise(SIGKILL);
}

void step()
{
    // Incremented before the check, so the change about to happen is number g_count.
    ++g_count;
    if (g_killBefore > 0 && g_count >= g_killBefore)
        std::raise(SIGKILL);
}

qint64 count()
{
    return g_count;
}

} // namespace IoKillSwitch
