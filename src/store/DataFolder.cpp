/*
 * Keeps one process-wide data folder in a function-local static and builds every data path from
 * it. resolve() only computes a folder; setCurrent() stores it in absolute form; current() and
 * path() read the stored value, which stays empty until setCurrent() has run.
 */
#include "store/DataFolder.h"

#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace
{
QString &currentFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString DataFolder::resolve(const QString &commandLineDir, const QString &executableDir)
{
    if (!commandLineDir.isEmpty())
        return QDir(commandLineDir).absolutePath();
    if (const QString fromEnvironment = qEnvironmentVariable(EnvironmentVariable); !fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    // The executable's folder wins only when it already holds the main database file, so a fresh
    // copy of the program does not put its data beside itself.
    if (!executableDir.isEmpty() && QFileInfo::exists(QDir(executableDir).filePath(Schema::MainFile)))
        return QDir(executableDir).absolutePath();
    // Returned as the system gives it, not made absolute, and the folder may not exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void DataFolder::setCurrent(const QString &folder)
{
    currentFolder() = QDir(folder).absolutePath();
}

QString DataFolder::current()
{
    return currentFolder();
}

QString DataFolder::path(const QString &fileName)
{
    return QDir(currentFolder()).filePath(fileName);
}

QString DataFolder::displayPath(const QString &path)
{
    // LEFT-TO-RIGHT EMBEDDING ... POP DIRECTIONAL FORMATTING
    return QChar(0x202A) + QDir::toNativeSeparators(path) + QChar(0x202C);
}

QString DataFolder::fromArguments(const QStringList &args)
{
    // The first match wins; a bare --data-dir with nothing after it is skipped.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data-dir") && i + 1 < args.size())
            return args[i + 1];
        // mid(11) drops the 11 characters of "--data-dir=": "--data-dir=/srv/p" gives "/srv/p",
        // and "--data-dir=" alone gives an empty text, the same as no option.
        if (args[i].startsWith(QLatin1String("--data-dir=")))
            return args[i].mid(11);
    }
    return {};
}
