/*
 * Both entry paths resolve the data folder from the command-line arguments and the executable's
 * folder. prepare hands the folder to Provisioner::ensure and passes its outcome through.
 * openExisting only reads: it needs the folder, finishes a pending RecordSwap restore, then checks
 * each named file in the given order and stops at the first failure with a sentence chosen by
 * Language::pick. In both paths the folder is made current only when the result is ok.
 */
#include "store/Startup.h"

#include "store/DataFolder.h"
#include "store/Language.h"
#include "store/Provisioner.h"
#include "store/RecordSwap.h"

#include <QDir>
#include <QFileInfo>

Startup Startup::prepare(const QStringList &arguments, const QString &executableDir)
{
    Startup s;
    s.folder = DataFolder::resolve(DataFolder::fromArguments(arguments), executableDir);
    const Provisioner::Result r = Provisioner::ensure(s.folder);
    s.ok = r.ok;
    s.message = r.message;
    s.created = r.created;
    // When provisioning fails, the current folder is left as it was and message carries
    // Provisioner's text.
    if (s.ok)
        DataFolder::setCurrent(s.folder);
    return s;
}

Startup Startup::openExisting(const QStringList &arguments, const QString &executableDir, const QStringList &files)
{
    Startup s;
    s.folder = DataFolder::resolve(DataFolder::fromArguments(arguments), executableDir);
    if (!QFileInfo(s.folder).isDir()) {
        s.message = Language::pick(QStringLiteral("پوشه داده ها پيدا نشد: %1"), QStringLiteral("no data folder %1"))
                        .arg(DataFolder::displayPath(s.folder));
        return s;
    }
    // A restore that a crash cut short is finished first: its files belong
    // together.
    if (!RecordSwap::finishPending(s.folder, &s.message))
        return s;
    for (const QString &file : files) {
        const QString path = QDir(s.folder).filePath(file);
        if (!QFileInfo::exists(path)) {
            s.message = Language::pick(QStringLiteral("فايل «%1» در پوشه داده ها نيست"),
                QStringLiteral("the file \"%1\" is not in the data folder"))
                            .arg(DataFolder::displayPath(path));
            return s;
        }
        // A file that is present but fails the quick check ends the loop. The sentence names the
        // file and carries Provisioner's reason.
        const QString problem = Provisioner::check(path, file, Provisioner::Depth::Quick);
        if (!problem.isEmpty()) {
            s.message = Language::pick(
                QStringLiteral("فايل «%1» قابل استفاده نيست: %2"), QStringLiteral("the file \"%1\" cannot be used: %2"))
                            .arg(DataFolder::displayPath(path), problem);
            return s;
        }
    }
    s.ok = true;
    DataFolder::setCurrent(s.folder);
    return s;
}
