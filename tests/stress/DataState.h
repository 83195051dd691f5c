#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// What a data folder holds of the subjects' data, as the crash campaign
// compares it: what the log says must be there, and what is there.
namespace DataState
{

// One subject's rows: IDE, Answer and Answer2 by column (the code left
// out); only non-empty values are kept, so an empty and a missing value are
// the same.
struct Subject {
    QMap<QString, QString> ide, answer, answer2;
    bool operator==(const Subject &o) const { return ide == o.ide && answer == o.answer && answer2 == o.answer2; }
    bool operator!=(const Subject &o) const { return !(*this == o); }
};
using Subjects = QMap<QString, Subject>; // by code
using Interpretations = QMap<QString, QString>; // TafSave: code -> Comment, one per row

// A backup file: a whole-record one holds the interpretations too; a safety
// copy holds the database alone.
struct Backup {
    Subjects subjects;
    Interpretations interpretations;
    bool wholeRecord = false;
    QString clinic, logo; // as in Folder, of a whole-record backup
    bool operator==(const Backup &o) const
    {
        return subjects == o.subjects && interpretations == o.interpretations && wholeRecord == o.wholeRecord
            && clinic == o.clinic && logo == o.logo;
    }
};

struct Folder {
    Subjects subjects; // DBpalor.mdb
    Interpretations interpretations; // ThemeB.skn
    QString clinic; // the clinic's name (Theme.skn)
    QString logo; // logoDigest of PalloraLogo.jpg, empty without a logo
    QMap<QString, Backup> backups; // Back/*.mdbB by file name
};

// The logo's bytes as the campaign compares them.
QString logoDigest(const QByteArray &bytes);

// Applies one acknowledged (or assumed landed) operation of the log: its
// intent line and the fields of its ack line.  False for an operation that
// cannot be applied (*why says why).
bool apply(Folder &folder, const QJsonObject &intent, const QJsonObject &ack, QString *why);

// Reads the subjects of a database file.  Rows of one subject that do not
// go together (an IDE row without its Answer and Answer2 rows, or two of
// one) are put in *problems.
bool readSubjects(const QString &path, Subjects *out, QStringList *problems);

// Reads a data folder; what cannot be read or does not go together is put
// in *problems.  Temporary files of unfinished copies are counted in
// *temporaries.
Folder read(const QString &folder, QStringList *problems, int *temporaries = nullptr);

// "PRAGMA integrity_check" of a file: empty when it answers "ok".
QString integrityProblem(const QString &path);

// How actual differs from expected.  A backup file that expected does not
// know is accepted once when its content equals *allowedExtra (its name is
// then put in *extraName).
QStringList differences(
    const Folder &expected, const Folder &actual, const Backup *allowedExtra = nullptr, QString *extraName = nullptr);

} // namespace DataState
