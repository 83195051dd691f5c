/*
 * Implements the write-then-rename scheme of ReplacingFile. open() clears stale temporary files
 * and creates a new one that must not already exist. The caller writes through file(), finish()
 * pushes the bytes to the disk, and commit() renames the temporary file over the target and syncs
 * its folder. commit() runs finish() itself if that has not yet succeeded, so a caller may skip
 * it. The destructor discards an uncommitted temporary file, so an early return leaves the target
 * as it was.
 */
#include "maintenance/ReplacingFile.h"

#include "store/Language.h"
#include "store/ProcessInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{

// errno must be read right after the failing call; any call in between that sets errno would
// change the message.
QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Both steps are needed: flush() only moves Qt's buffer into the operating system, while
// FlushFileBuffers or fsync makes the system write its cache to the disk. The error text is set
// only when false is returned.
bool syncFile(QFile &file, QString *error)
{
    if (!file.flush()) {
        *error = file.errorString();
        return false;
    }
#ifdef Q_OS_WIN
    // _get_osfhandle turns the C runtime descriptor that QFile holds into the Windows handle that
    // FlushFileBuffers needs.
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle())))) {
        *error = QStringLiteral("FlushFileBuffers failed");
        return false;
    }
#else
    if (::fsync(file.handle()) != 0) {
        *error = systemError();
        return false;
    }
#endif
    return true;
}

// Makes a rename in a folder survive a power cut.
void syncFolder(const QString &folder)
{
#ifndef Q_OS_WIN
    // On POSIX systems the folder entry itself must be synced after a rename; opening the folder
    // read-only gives a descriptor that fsync accepts. Failure to open or sync is ignored, since
    // the rename has already happened.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    // On Windows, replace() passes MOVEFILE_WRITE_THROUGH to MoveFileExW instead, so there is
    // nothing to do here.
    Q_UNUSED(folder);
#endif
}

QString randomTag()
{
    // There are 36 characters, but sizeof counts the terminating zero, hence the minus one:
    // bounded() yields 0..35 and never picks the terminator. Letters and length must stay in step
    // with the [a-z0-9]{6} in removeLeftovers().
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString tag;
    for (int i = 0; i < 6; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return tag;
}

} // namespace

ReplacingFile::ReplacingFile(const QString &target)
{
    // A link is followed: the file it points to is the one replaced.
    const QFileInfo info(target);
    // canonicalFilePath resolves the whole chain of links. A dangling link (exists() false) keeps
    // its own absolute path, so the link itself is what gets replaced.
    m_target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

ReplacingFile::~ReplacingFile()
{
    if (!m_committed)
        discard();
}

bool ReplacingFile::open(QString *error)
{
    // Cleanup comes first, so leftovers of killed writers do not pile up with each new write.
    removeLeftovers(m_target);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // NewOnly makes the open fail when the name is taken, so two writers never share a temporary
    // file. A clash of random tags is retried up to 20 times. A failure where no file of that name
    // exists (no folder, no rights) stops at once, because retrying would not help.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // For example, target data.db in process 4321 gives data.db.4321-a7k2q9.part.
        m_temp = m_target + QLatin1Char('.') + pid + QLatin1Char('-') + randomTag() + QStringLiteral(".part");
        m_file.setFileName(m_temp);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!QFileInfo::exists(m_temp))
            break;
    }
    *error = m_file.errorString();
    // An empty m_temp tells discard() there is nothing to remove.
    m_temp.clear();
    return false;
}

bool ReplacingFile::finish(QString *error)
{
    // A second call lands here, because the first one closed the file.
    if (!m_file.isOpen()) {
        *error = Language::pick(QStringLiteral("فايل باز نيست"), QStringLiteral("file not open"));
        return false;
    }
    // close() runs even after a failed sync so the handle is not kept open. A close error is
    // reported only when the sync succeeded, so the first error is the one the caller sees.
    const bool ok = syncFile(m_file, error);
    m_file.close();
    if (ok && m_file.error() != QFileDevice::NoError) {
        *error = m_file.errorString();
        return false;
    }
    // Only a clean finish lets commit() skip calling finish() again.
    m_finished = ok;
    return ok;
}

bool ReplacingFile::commit(QString *error)
{
    // A failed finish leaves m_finished false, so a retried commit calls finish() again, which
    // then reports that the file is not open.
    if (!m_finished && !finish(error))
        return false;
    // Keep the permissions of the file replaced.
    if (QFileInfo::exists(m_target))
        QFile::setPermissions(m_temp, QFile::permissions(m_target));
    // On failure the target is unchanged and the temporary file stays for discard() or the
    // destructor to remove.
    if (!replace(m_temp, m_target, error))
        return false;
    m_committed = true;
    return true;
}

void ReplacingFile::discard()
{
    if (m_file.isOpen())
        m_file.close();
    // After a commit the temporary name no longer exists, so nothing is removed.
    if (!m_temp.isEmpty() && !m_committed)
        QFile::remove(m_temp);
}

void ReplacingFile::removeLeftovers(const QString &target)
{
    // Only names this class makes, for files of the same kind as the one now
    // written, and only those whose writer has gone: a file of another
    // program, or of a copy still running, stays.
    const QFileInfo info(target);
    const QString suffix = info.suffix();
    // A target without an extension gets no cleanup at all, since the pattern needs a suffix to
    // tell kinds of files apart.
    if (suffix.isEmpty())
        return;
    // For target notes.db this matches notes.db.812-x3k9q0.part, or any other name in the folder
    // ending in .db.<digits>-<six characters>.part. The captured digits are the writer's process
    // id, and the pattern is passed on with the folder.
    const QRegularExpression leftover(QStringLiteral("^.+\\.%1\\.(\\d+)-[a-z0-9]{6}\\.part$")
                                          .arg(QRegularExpression::escape(suffix)));
    ProcessInfo::removeLeftovers(info.absolutePath(), leftover);
}

bool ReplacingFile::replace(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite an existing target, which MoveFileExW
    // refuses without it. The code from GetLastError goes into the message.
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = QStringLiteral("MoveFileEx failed (%1)").arg(GetLastError());
        return false;
    }
#else
    // On POSIX systems std::rename replaces an existing target in one step.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = systemError();
        return false;
    }
#endif
    // The folder is synced only after a successful rename.
    syncFolder(QFileInfo(to).absolutePath());
    return true;
}
