/*
 * Writes each file through a uniquely named temporary sibling and renames it into place only after
 * its bytes are synced. create() first clears leftovers, then claims a name made of the process id
 * and a random tag, trying up to 20 times. Reads and writes use positioned calls on the raw
 * descriptor at the QIODevice position. finish() or handOver() closes the descriptor, and commit()
 * syncs what is still unsynced, runs the test hook, then publish() renames the file by replacing
 * or only-if-free. m_fd, m_temp, m_synced and m_committed carry the state between these calls, and
 * the destructor discards any write not committed.
 */
#include "store/DurableFile.h"

#include "store/ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

// One hook shared by all objects; while it is empty, commit() skips it.
DurableFile::CommitHook &commitHook()
{
    static DurableFile::CommitHook hook;
    return hook;
}

// The default argument reads errno when the call is made, so callers call this right after the
// failing system call.
QString systemError(int number = errno)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(QDir::toNativeSeparators(path));
}

bool closeDescriptor(int fd)
{
#ifdef Q_OS_WIN
    return _close(fd) == 0;
#else
    return ::close(fd) == 0;
#endif
}

QString randomTag()
{
    // 36 characters; sizeof minus 1 leaves out the terminating NUL, so bounded(36) picks an index
    // from 0 to 35.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return tag;
}

#ifdef Q_OS_WIN
// Points into the QString's own buffer, so it is valid only while that QString lives; callers pass
// named locals or temporaries that last through the call.
const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}
#endif

// Renames from to to only when to does not exist; never copies and never
// writes over a file that appeared meanwhile.  *taken is set when to exists.
bool renameIfFree(const QString &from, const QString &to, bool *taken, QString *error)
{
#ifdef Q_OS_WIN
    const QString f = QDir::toNativeSeparators(from), t = QDir::toNativeSeparators(to);
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the target name already exists.
    if (MoveFileExW(wide(f), wide(t), MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD code = GetLastError();
    *taken = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS;
    *error = QStringLiteral("MoveFileEx failed (%1)").arg(code);
    return false;
#else
    const QByteArray f = native(from), t = native(to);
#ifdef RENAME_NOREPLACE
    // RENAME_NOREPLACE makes the kernel check for the name and rename in one step, failing with
    // EEXIST when the name is taken.
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL, ENOSYS and ENOTSUP mean the kernel or file system lacks this flag, so the code falls
    // through to the hard-link way.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        *taken = errno == EEXIST;
        *error = systemError();
        return false;
    }
#endif
    // A file system without that rename: a second name, then the first gone.
    if (::link(f.constData(), t.constData()) == 0) {
        ::unlink(f.constData());
        return true;
    }
    // EPERM, ENOTSUP and ENOSYS mean the file system has no hard links.
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) {
        *taken = errno == EEXIST;
        *error = systemError();
        return false;
    }
    // Nor links (a FAT stick): the name is claimed empty first, then replaced.
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *taken = errno == EEXIST;
        *error = systemError();
        return false;
    }
    ::close(fd);
    // The rename replaces the empty placeholder just claimed; if it fails, the placeholder is
    // removed so the name is free again.
    if (std::rename(f.constData(), t.constData()) == 0)
        return true;
    *error = systemError();
    ::unlink(t.constData());
    return false;
#endif
}

} // namespace

DurableFile::DurableFile(const QString &target, Publish how)
    : m_how(how)
{
    // A link is followed: the file it points to is the one replaced.
    const QFileInfo info(target);
    // Only Replace follows a symlink to its real file; with OnlyIfFree, or with a dangling link,
    // the link's own absolute path is kept.
    m_target = how == Publish::Replace && info.isSymLink() && info.exists() ? info.canonicalFilePath()
                                                                            : info.absoluteFilePath();
}

DurableFile::~DurableFile()
{
    if (!m_committed)
        discard();
}

// Sets the device's error text and the optional out text, and always returns false so callers can
// write return fail(...).
bool DurableFile::fail(QString *error, const QString &why)
{
    setErrorString(why);
    if (error)
        *error = why;
    return false;
}

bool DurableFile::create(QString *error)
{
    // A second create is refused while a temporary name is held, even after finish() has closed
    // the descriptor.
    if (m_fd >= 0 || !m_temp.isEmpty())
        return fail(error, QStringLiteral("the file is already open"));
    removeLeftovers(m_target);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // For example "/d/DBpalor.mdb.4211-k3x9q2.part"; O_EXCL makes an existing name fail, and only
    // such a clash (EEXIST) draws a new tag, up to 20 times.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString temp
            = m_target + QLatin1Char('.') + pid + QLatin1Char('-') + randomTag() + QStringLiteral(".part");
#ifdef Q_OS_WIN
        int fd = -1;
        _wsopen_s(&fd, wide(QDir::toNativeSeparators(temp)), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
            _S_IREAD | _S_IWRITE);
#else
        const int fd = ::open(native(temp).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
#endif
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
            m_synced = false;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    // The text of the last failure; after 20 clashes this is the EEXIST text.
    return fail(error, systemError());
}

bool DurableFile::open(QString *error)
{
    if (!create(error))
        return false;
    // Unbuffered, so each write() goes straight to writeData at the current position.
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    return true;
}

bool DurableFile::open(OpenMode mode)
{
    // When already open, this is true only if the requested read and write bits match the current
    // ones.
    if (isOpen())
        return (mode & ReadWrite) == (openMode() & ReadWrite);
    // The cast selects the QString* overload instead of this one.
    return open(static_cast<QString *>(nullptr));
}

bool DurableFile::reserve(QString *error)
{
    if (!create(error))
        return false;
    // The closed temporary keeps m_temp set and m_synced false, so commit() syncs it through its
    // path.
    closeDescriptor(m_fd);
    m_fd = -1;
    return true;
}

void DurableFile::close()
{
    // The error is dropped here, but fail() has already put it in errorString().
    QString ignored;
    finish(&ignored);
}

qint64 DurableFile::size() const
{
    // With no descriptor the size comes from the file on disk, and is 0 when the file is missing.
    if (m_fd < 0)
        return QFileInfo(m_temp).size();
#ifdef Q_OS_WIN
    // This moves the Windows file pointer; readData and writeData seek again before each call, so
    // the move does no harm.
    return _lseeki64(m_fd, 0, SEEK_END) >= 0 ? _filelengthi64(m_fd) : 0;
#else
    struct stat st;
    return ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : 0;
#endif
}

bool DurableFile::seek(qint64 pos)
{
    // Seeking is refused once the descriptor is closed; the QIODevice position is what the
    // positioned reads and writes use.
    return m_fd >= 0 && pos >= 0 && QIODevice::seek(pos);
}

qint64 DurableFile::readData(char *data, qint64 maxSize)
{
    if (m_fd < 0)
        return -1;
#ifdef Q_OS_WIN
    _lseeki64(m_fd, pos(), SEEK_SET);
    const int n = _read(m_fd, data, unsigned(qMin<qint64>(maxSize, INT_MAX)));
#else
    qint64 n;
    do
        n = ::pread(m_fd, data, size_t(maxSize), off_t(pos()));
    while (n < 0 && errno == EINTR);
#endif
    if (n < 0)
        setErrorString(systemError());
    return n;
}

qint64 DurableFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0)
        return -1;
    // A short write is carried on until the system says why it stops.
    qint64 done = 0;
    // A short write continues from where it stopped: if 4 MB of 10 MB go through, the next call
    // writes 6 MB at pos()+4 MB.
    while (done < size) {
#ifdef Q_OS_WIN
        _lseeki64(m_fd, pos() + done, SEEK_SET);
        const int n = _write(m_fd, data + done, unsigned(qMin<qint64>(size - done, INT_MAX)));
#else
        const qint64 n = ::pwrite(m_fd, data + done, size_t(size - done), off_t(pos() + done));
#endif
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 bytes is reported with the full-disk (ENOSPC) text.
        if (n <= 0) {
            setErrorString(n < 0 ? systemError() : systemError(ENOSPC));
            return -1;
        }
        done += n;
    }
    // Any new byte makes an earlier sync stale.
    m_synced = false;
    return done;
}

bool DurableFile::finish(QString *error)
{
    if (m_fd < 0)
        return m_temp.isEmpty() ? fail(error, QStringLiteral("the file is not open")) : true;
#ifdef Q_OS_WIN
    const bool synced = _commit(m_fd) == 0;
#else
    int rc;
    do
        rc = ::fsync(m_fd);
    while (rc != 0 && errno == EINTR);
    const bool synced = rc == 0;
#endif
    // The sync error is captured before close() can change errno.
    const QString why = synced ? QString() : systemError();
    const bool closed = closeDescriptor(m_fd);
    const QString closeWhy = closed ? QString() : systemError();
    m_fd = -1;
    QIODevice::close();
    // The descriptor is closed either way; a sync failure is reported in place of a close failure.
    if (!synced)
        return fail(error, why);
    if (!closed)
        return fail(error, closeWhy);
    m_synced = true;
    return true;
}

bool DurableFile::handOver(QString *error)
{
    if (m_fd < 0)
        return fail(error, QStringLiteral("the file is not open"));
    const bool closed = closeDescriptor(m_fd);
    // Read even on success; the text is used only when the close failed.
    const QString why = systemError();
    m_fd = -1;
    // Unsynced, so commit() will sync through the path after the outside writer is done.
    m_synced = false;
    QIODevice::close();
    return closed || fail(error, why);
}

bool DurableFile::commit(QString *error)
{
    if (m_temp.isEmpty())
        return fail(error, QStringLiteral("the file is not open"));
    // If finishing fails, the temporary stays and the destructor removes it.
    if (m_fd >= 0 && !finish(error))
        return false;
    // A file another writer filled through its path is synced here.
    if (!m_synced && !syncFile(m_temp, error))
        return false;
    m_synced = true;
    // A false hook stops the write before the name changes; the synced temporary is then removed
    // by discard() or the destructor.
    if (commitHook() && !commitHook()(m_target))
        return fail(error, QCoreApplication::translate("DurableFile", "نوشتن فايل نيمه کاره رها شد"));
    if (!publish(error))
        return false;
    // From here on, discard() and the destructor leave the files alone.
    m_committed = true;
    return true;
}

bool DurableFile::publish(QString *error)
{
    QString why;
    if (m_how == Publish::Replace) {
        // Keep the permissions of the file replaced.
        if (QFileInfo::exists(m_target))
            QFile::setPermissions(m_temp, QFile::permissions(m_target));
        if (!replace(m_temp, m_target, &why))
            return fail(error, why);
        return true;
    }
    if (!renameIfFree(m_temp, m_target, &m_nameTaken, &why))
        return fail(error, m_nameTaken ? QStringLiteral("%1 exists").arg(QDir::toNativeSeparators(m_target)) : why);
    // replace() syncs the folder itself; this branch has to do it here.
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void DurableFile::discard()
{
    if (m_fd >= 0) {
        closeDescriptor(m_fd);
        m_fd = -1;
        QIODevice::close();
    }
    if (!m_temp.isEmpty() && !m_committed) {
        QFile::remove(m_temp);
        // Also removes the "-journal" rollback file SQLite keeps beside a database it writes, here
        // beside the temporary.
        QFile::remove(m_temp + QStringLiteral("-journal"));
    }
}

bool DurableFile::save(const QString &path, const QByteArray &content, QString *error, Publish how)
{
    DurableFile file(path, how);
    if (!file.open(error))
        return false;
    // On a short write, the temporary is removed by the destructor when file goes out of scope.
    if (file.write(content) != content.size()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return file.commit(error);
}

bool DurableFile::makeFolder(const QString &path, QString *error)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // The missing folders, outermost first.
    QStringList missing;
    // Collects the nonexistent ancestors, stopping at an existing path, at any symlink, or at the
    // root, where absolutePath() equals the path; with /a present, "/a/b/c" gives ["/a/b",
    // "/a/b/c"].
    for (QString at = absolute; !QFileInfo::exists(at) && !QFileInfo(at).isSymLink();) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        if (up == at)
            break;
        at = up;
    }
    for (const QString &folder : std::as_const(missing)) {
        // Each folder is made with mode 0700; a folder that another process made meanwhile makes
        // mkdir fail but still counts as done.
        if (QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) || QFileInfo(folder).isDir())
            continue;
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), systemError());
        return false;
    }
    // The final check catches a path that exists as a file or as a dangling link.
    if (QFileInfo(absolute).isDir())
        return true;
    if (error)
        *error = QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(absolute));
    return false;
}

void DurableFile::syncFolder(const QString &folder)
{
#ifndef Q_OS_WIN
    // fsync on a directory descriptor makes its renames and removals durable; on Windows nothing
    // is done here.
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

bool DurableFile::syncFile(const QString &path, QString *error)
{
#ifdef Q_OS_WIN
    int fd = -1;
    _wsopen_s(&fd, wide(QDir::toNativeSeparators(path)), _O_RDWR | _O_BINARY, _SH_DENYNO, 0);
    const bool ok = fd >= 0 && _commit(fd) == 0;
    const QString why = systemError();
    if (fd >= 0)
        _close(fd);
#else
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    const QString why = systemError();
    if (fd >= 0)
        ::close(fd);
#endif
    if (!ok && error)
        *error = why;
    return ok;
}

bool DurableFile::replace(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    if (!MoveFileExW(wide(QDir::toNativeSeparators(from)), wide(QDir::toNativeSeparators(to)),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = QStringLiteral("MoveFileEx failed (%1)").arg(GetLastError());
        return false;
    }
#else
    // On POSIX, rename replaces an existing target in one step.
    if (std::rename(native(from).constData(), native(to).constData()) != 0) {
        *error = systemError();
        return false;
    }
#endif
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}

void DurableFile::removeLeftovers(const QString &target)
{
    // Only names made here, for files of the same kind as the one now
    // written, and only those whose writer has gone: a file of another
    // program, or of a copy still running, stays.
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    // For "DBpalor.mdb" the pattern is "^.+\.mdb\.(\d+)-[a-z0-9]{6}\.part(-journal)?$", so it
    // matches the temporaries of any .mdb file in the folder; for a name with no suffix, such as
    // "logo", only that name's temporaries match. The captured digits are the process id that
    // create() put in the name.
    const QString finalName = suffix.isEmpty() ? QRegularExpression::escape(info.fileName())
                                               : QStringLiteral(".+\\.") + QRegularExpression::escape(suffix);
    const QRegularExpression leftover(QStringLiteral("^%1\\.(\\d+)-[a-z0-9]{6}\\.part(-journal)?$").arg(finalName));
    ProcessInfo::removeLeftovers(info.absolutePath(), leftover);
}

void DurableFile::setCommitHook(CommitHook hook)
{
    // Because commit() tests whether the hook is set, storing an empty function turns it off.
    commitHook() = std::move(hook);
}
