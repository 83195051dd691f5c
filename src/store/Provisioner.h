#pragma once

#include <QString>
#include <QStringList>

// Makes a data folder ready: creates whatever of the four database files and
// the skin files is missing, and checks that the database files present are
// usable databases of this program.  A file that is not is never touched.
class Provisioner
{
public:
    struct Result {
        bool ok = false;
        QString message; // Persian, for the user, when !ok
        QStringList created; // files created by this call
    };

    static Result ensure(const QString &folder);

    // Empty when the file is a usable database of this program; otherwise a
    // Persian sentence saying what is wrong with it.  Reads only.
    static QString check(const QString &path, const QString &fileName);

private:
    static bool create(const QString &folder, const QString &fileName, QString *error);
    static bool createSkins(const QString &folder, QStringList *created, QString *error);
};
