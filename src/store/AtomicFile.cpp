/*
 * Writes a file through QSaveFile, which writes to a temporary file and renames it over the target
 * on commit. An optional process-wide hook can veto that commit.
 */
#include "store/AtomicFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
AtomicFile::CommitHook &commitHook()
{
    static AtomicFile::CommitHook hook;
    return hook;
}
} // namespace

namespace AtomicFile
{

void setCommitHook(CommitHook hook)
{
    commitHook() = std::move(hook);
}

bool write(const QString &path, const QByteArray &content, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QSaveFile file(path);
    // Without this, Qt may write straight into the target when no temporary file can be made.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(content) != content.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    // The hook sees the absolute path, whatever form the caller passed.
    if (commitHook() && !commitHook()(QFileInfo(path).absoluteFilePath())) {
        file.cancelWriting();
        return fail(QCoreApplication::translate("AtomicFile", "نوشتن فايل نيمه کاره رها شد"));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace AtomicFile
