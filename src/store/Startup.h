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
};
