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

    // How far a check looks.  Quick reads a fixed number of pages whatever
    // the file's size: the header against the file's length, the whole
    // schema against the program's own, and the first and last row of every
    // table (used at every start).  Full reads every page besides and checks
    // every index against its table (before a backup is trusted, and by
    // pallora-cli check).
    enum class Depth { Quick, Full };

    // Empty when the file is a usable database of this program of the kind
    // given (a file name such as "DBpalor.mdb", or SchemaCatalog::RecordBackup)
    // holding exactly the objects this program makes; otherwise a Persian
    // sentence saying what is wrong with it (a file that is merely locked by
    // another program is told apart from a damaged one).  Reads only.
    static QString check(const QString &path, const QString &kind, Depth depth = Depth::Full);

    // Removes what an interrupted provisioning left in folder: temporary
    // files of processes that no longer run.
    static void removeStaleTemporaries(const QString &folder);

    // Removes the super-journal and the journals that a crash while a
    // deletion committed DBpalor.mdb and ThemeB.skn together left behind,
    // once nothing needs them (between writes the data files stand alone).
    static void removeInertJournals(const QString &folder);

    // Makes a new database file of the program at path (a missing or empty
    // file): every table, index and installed row of fileName's kind.
    static bool build(const QString &path, const QString &fileName, QString *error);

private:
    static bool create(const QString &folder, const QString &fileName, QString *error);
    static bool createSkins(const QString &folder, QStringList *created, QString *error);
};
