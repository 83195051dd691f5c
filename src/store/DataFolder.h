#pragma once

#include <QString>

// The folder that holds the program's data (database files, skins, logo,
// backups).  Resolved once at start-up and then read by every window.
class DataFolder
{
public:
    // --data-dir wins; else the folder named by PALLORA_DATA; else the
    // executable's folder when it already holds the data; else the per-user
    // application data folder.
    static QString resolve(const QString &commandLineDir, const QString &executableDir);
    static constexpr const char *EnvironmentVariable = "PALLORA_DATA";

    static void setCurrent(const QString &folder);
    static QString current();
    static QString path(const QString &fileName); // file inside the current folder

    // A path as it shows inside a Persian sentence: in native separators,
    // laid out left to right as one piece (its leading "/" stays in front).
    static QString displayPath(const QString &path);

    // Looks for --data-dir DIR or --data-dir=DIR in the arguments.
    static QString fromArguments(const QStringList &args);
};
