#pragma once

#include <QString>
#include <QStringList>

// What both executables do first: find the data folder, provision it and
// make it current.
struct Startup {
    bool ok = false;
    QString folder;
    QString message; // Persian, when !ok
    QStringList created;

    static Startup prepare(const QStringList &arguments, const QString &executableDir);

    // For commands that only read: the folder must exist and hold the given
    // files, each a usable database of this program; nothing is created or
    // written.  Files the command does not read are not looked at.
    static Startup openExisting(const QStringList &arguments, const QString &executableDir, const QStringList &files);
};
