/*
 * Models what the program's data folder should hold and reads what it does hold. apply folds each
 * logged operation into a Folder of subjects, interpretations, clinic name, logo digest and
 * backups; read builds the same Folder from the database files, the logo file and the backup
 * folder on disk; differences compares the two and lists every mismatch as one sentence. Each
 * database is opened on its own short-lived SQLite connection, read-only except for
 * integrityProblem. Subject rows never keep an empty value, so a cleared column and a missing one
 * compare equal.
 */
#include "DataState.h"

#include "maintenance/Backup.h"
#include "store/ClinicLogo.h"
#include "store/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <functional>

namespace DataState
{

namespace
{

// QJsonValue::toString gives an empty string for non-string values, so numbers and nulls are
// dropped along with empty text.
QMap<QString, QString> nonEmpty(const QJsonObject &o)
{
    QMap<QString, QString> out;
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!it.value().toString().isEmpty())
            out.insert(it.key(), it.value().toString());
    return out;
}

// An empty value removes the column instead of storing "", matching how read treats an empty or
// NULL cell.
void set(QMap<QString, QString> &row, const QString &column, const QString &value)
{
    if (value.isEmpty())
        row.remove(column);
    else
        row.insert(column, value);
}

// Only the two answer tables map to a row; readSubjects handles the IDE table itself.
QMap<QString, QString> *rowOf(Subject &s, const QString &table)
{
    if (table == Schema::Answer)
        return &s.answer;
    if (table == Schema::Answer2)
        return &s.answer2;
    return nullptr;
}

// Runs work on a connection of its own to path.
bool withDatabase(const QString &path, bool readOnly, const std::function<void(QSqlDatabase &)> &work, QString *error)
{
    // A fresh UUID name keeps this connection apart from any other open at the same time,
    // including the program's own connections.
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        // The handle lives only inside this block, so it is destroyed before removeDatabase, which
        // Qt requires for the connection to be removed cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=3000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        ok = db.open();
        if (ok)
            work(db);
        else if (error)
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Reports only whether the file opened; failures inside work reach the caller through the
    // variables it captures.
    return ok;
}

// Who a subject is: the same first and last name, registration date and time.
bool sameSubject(const Subject &a, const Subject &b)
{
    // A subject missing from a map compares as an empty Subject, so two missing subjects count as
    // the same; the restore check adds contains tests for that reason.
    for (const char *column : { "FName", "LName", "Date", "Time" })
        if (a.ide.value(QLatin1String(column)) != b.ide.value(QLatin1String(column)))
            return false;
    return true;
}

} // namespace

// Updates the expected folder for one logged operation, or returns false with the reason when the
// operation cannot follow from the state so far. The ack is read only for a restore's safety file.
bool apply(Folder &f, const QJsonObject &intent, const QJsonObject &ack, QString *why)
{
    const QString op = intent.value("op").toString();
    const QString code = intent.value("code").toString();
    if (op == QLatin1String("reg")) {
        if (f.subjects.contains(code)) {
            *why = QStringLiteral("code %1 registered twice").arg(code);
            return false;
        }
        // An interpretation still held for an unregistered code means the new subject would start
        // with someone else's text.
        if (f.interpretations.contains(code)) {
            *why = QStringLiteral("new subject %1 inherits an interpretation left by a restore").arg(code);
            return false;
        }
        // A new subject has IDE fields only; both answer rows start empty.
        f.subjects.insert(code, Subject { nonEmpty(intent.value("ide").toObject()), {}, {} });
        return true;
    }
    if (op == QLatin1String("delete")) {
        if (!f.subjects.remove(code)) {
            *why = QStringLiteral("deletion of unknown subject %1").arg(code);
            return false;
        }
        f.interpretations.remove(code);
        return true;
    }
    if (op == QLatin1String("answer") || op == QLatin1String("sheet") || op == QLatin1String("import")) {
        auto it = f.subjects.find(code);
        if (it == f.subjects.end()) {
            *why = QStringLiteral("answers for unknown subject %1").arg(code);
            return false;
        }
        // One "answer" sets a single column; "sheet" and "import" set every column listed under
        // each answer table, and an empty value clears it.
        if (op == QLatin1String("answer")) {
            set(*rowOf(*it, intent.value("table").toString()), intent.value("column").toString(),
                intent.value("value").toString());
            return true;
        }
        for (const QString &table : { Schema::Answer, Schema::Answer2 }) {
            const QJsonObject cols = intent.value(table).toObject();
            for (auto c = cols.begin(); c != cols.end(); ++c)
                set(*rowOf(*it, table), c.key(), c.value().toString());
        }
        return true;
    }
    if (op == QLatin1String("tafrow")) {
        // Keeps existing text: the row is created only when the code has none.
        if (!f.interpretations.contains(code))
            f.interpretations.insert(code, QString());
        return true;
    }
    if (op == QLatin1String("taf")) {
        f.interpretations.insert(code, intent.value("text").toString());
        return true;
    }
    if (op == QLatin1String("clinic")) {
        f.clinic = intent.value("name").toString();
        return true;
    }
    if (op == QLatin1String("logo")) {
        f.logo = intent.value("logo").toString();
        return true;
    }
    if (op == QLatin1String("backup")) {
        // A backup made here is a whole-record snapshot: subjects, interpretations, clinic name
        // and logo as they stand now.
        f.backups.insert(
            intent.value("file").toString(), Backup { f.subjects, f.interpretations, true, f.clinic, f.logo });
        return true;
    }
    if (op == QLatin1String("restore")) {
        const QString file = intent.value("file").toString();
        if (!f.backups.contains(file)) {
            *why = QStringLiteral("restore of unknown backup %1").arg(file);
            return false;
        }
        const Backup restored = f.backups.value(file);
        const QString safety = ack.value("safety").toString();
        // A safety file named in the ack is expected to hold the subjects as they were just before
        // the restore, as a database-only backup with no interpretations.
        if (!safety.isEmpty())
            f.backups.insert(safety, Backup { f.subjects, {}, false });
        if (restored.wholeRecord) {
            f.interpretations = restored.interpretations;
            f.clinic = restored.clinic;
            f.logo = restored.logo;
        } else {
            // A backup of the database alone: an interpretation stays only
            // where its code still belongs to the same person.
            for (auto it = f.interpretations.begin(); it != f.interpretations.end();)
                it = sameSubject(f.subjects.value(it.key()), restored.subjects.value(it.key()))
                        && f.subjects.contains(it.key()) && restored.subjects.contains(it.key())
                    ? std::next(it)
                    : f.interpretations.erase(it);
        }
        // Replaced only after the filter, which compares the current subjects with the restored
        // ones.
        f.subjects = restored.subjects;
        return true;
    }
    *why = QStringLiteral("unknown operation %1").arg(op);
    return false;
}

QString logoDigest(const QByteArray &bytes)
{
    // A hex SHA-1 lets the logo file and the backup's picture blob compare as short strings.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Reads the IDE table and both answer tables into one Subject per code, skipping the ID and Code
// columns. It clears the output first and reports through problems any code that has other than
// exactly one row in a table, e.g. "subject 12 has 0 Answer2 rows".
bool readSubjects(const QString &path, Subjects *out, QStringList *problems)
{
    out->clear();
    QString error;
    bool read = true;
    const bool opened = withDatabase(
        path, true,
        [&](QSqlDatabase &db) {
            // Rows of every code in each of the three tables.
            QMap<QString, QMap<QString, int>> rows; // code -> table -> count
            for (const QString &table : { Schema::IDE, Schema::Answer, Schema::Answer2 }) {
                QSqlQuery q(db);
                // The rowid order makes a repeated code merge its rows in file order, so the later
                // row's non-empty values win.
                if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
                    error = q.lastError().text();
                    read = false;
                    return;
                }
                const QSqlRecord rec = q.record();
                while (q.next()) {
                    const QString code = q.value(QStringLiteral("Code")).toString();
                    ++rows[code][table];
                    Subject &s = (*out)[code];
                    QMap<QString, QString> &row = table == Schema::IDE ? s.ide : *rowOf(s, table);
                    for (int i = 0; i < rec.count(); ++i) {
                        const QString column = rec.fieldName(i);
                        if (column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                            || column == QLatin1String("Code"))
                            continue;
                        set(row, column, q.value(i).toString());
                    }
                }
            }
            for (auto it = rows.cbegin(); it != rows.cend(); ++it)
                for (const QString &table : { Schema::IDE, Schema::Answer, Schema::Answer2 })
                    if (it.value().value(table) != 1)
                        problems->append(QStringLiteral("%1: subject %2 has %3 %4 rows")
                                             .arg(QDir(path).dirName(), it.key())
                                             .arg(it.value().value(table))
                                             .arg(table));
        },
        &error);
    // Returns false, with the reason in problems, when the file does not open or a table cannot be
    // queried.
    if (!opened || !read)
        problems->append(QStringLiteral("%1 not read: %2").arg(path, error));
    return opened && read;
}

// The TafSave rows of a file; *present false when it has no such table.
void readInterpretations(const QString &path, Interpretations *out, QStringList *problems, bool *present = nullptr)
{
    QString error;
    bool read = false;
    withDatabase(
        path, true,
        [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            // *present is assigned only when the query ran, and a file without the table counts as
            // read with no rows.
            if (present && q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'TafSave'"))
                && !(*present = q.next())) {
                read = true;
                return;
            }
            if (!q.exec(QStringLiteral("SELECT Code, Comment FROM TafSave ORDER BY rowid"))) {
                error = q.lastError().text();
                return;
            }
            while (q.next()) {
                const QString code = q.value(0).toString();
                // A repeated code is reported, and the later row's text is the one kept.
                if (out->contains(code))
                    problems->append(QStringLiteral("%1 TafSave: two rows for subject %2").arg(path, code));
                out->insert(code, q.value(1).toString());
            }
            read = true;
        },
        &error);
    if (!read)
        problems->append(QStringLiteral("%1 TafSave not read: %2").arg(path, error));
}

// The clinic's name in the Theme table of a file, and the logo's digest
// from a backup's PalloraLogo table.
void readClinic(const QString &path, QString *clinic, QString *logo, QStringList *problems)
{
    QString error;
    withDatabase(
        path, true,
        [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT Name FROM Theme ORDER BY rowid LIMIT 1")))
                problems->append(QStringLiteral("%1 Theme not read: %2").arg(path, q.lastError().text()));
            else if (q.next())
                *clinic = q.value(0).toString();
            // The logo is read only when asked for, and a missing table or row leaves it as it
            // was.
            if (logo && q.exec(QStringLiteral("SELECT Picture FROM PalloraLogo ORDER BY rowid LIMIT 1")) && q.next())
                *logo = logoDigest(q.value(0).toByteArray());
        },
        &error);
}

// Builds the folder's actual state. A backup counts as a whole record when it has a TafSave table,
// and only then are its clinic name and logo read. temporaries receives the number of "*.part"
// files in the backup folder plus the "*.part" and ".restore-*" entries, hidden ones included, in
// the folder itself.
Folder read(const QString &folder, QStringList *problems, int *temporaries)
{
    Folder f;
    const QDir dir(folder);
    readSubjects(dir.filePath(Schema::MainFile), &f.subjects, problems);
    // Read without the presence check, so a missing TafSave table in the main folder is reported
    // as a problem.
    readInterpretations(dir.filePath(Schema::ThemeBFile), &f.interpretations, problems);
    readClinic(dir.filePath(Schema::ThemeFile), &f.clinic, nullptr, problems);
    QFile logo(dir.filePath(ClinicLogo::FileName));
    if (logo.open(QIODevice::ReadOnly))
        f.logo = logoDigest(logo.readAll());

    const QDir back(dir.filePath(::Backup::FolderName));
    for (const QString &name : back.entryList({ QStringLiteral("*.") + ::Backup::Extension }, QDir::Files)) {
        DataState::Backup content;
        readSubjects(back.filePath(name), &content.subjects, problems);
        readInterpretations(back.filePath(name), &content.interpretations, problems, &content.wholeRecord);
        if (content.wholeRecord)
            readClinic(back.filePath(name), &content.clinic, &content.logo, problems);
        f.backups.insert(name, content);
    }
    if (temporaries)
        *temporaries = back.entryList({ QStringLiteral("*.part") }, QDir::Files).size()
            + dir.entryList({ QStringLiteral("*.part"), QStringLiteral(".restore-*") }, QDir::AllEntries | QDir::Hidden)
                  .size();
    return f;
}

// Runs SQLite's integrity check on a writable connection and returns nothing when the single
// result is "ok"; otherwise it returns all result lines joined, the error text, or "not opened".
QString integrityProblem(const QString &path)
{
    QString result, error;
    const bool opened = withDatabase(
        path, false,
        [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
                error = q.lastError().text();
                return;
            }
            QStringList lines;
            while (q.next())
                lines << q.value(0).toString();
            result = lines.join(QLatin1Char('\n'));
        },
        &error);
    if (!opened || !error.isEmpty())
        return error.isEmpty() ? QStringLiteral("not opened") : error;
    return result == QLatin1String("ok") ? QString() : result;
}

namespace
{
void compareRows(
    const QString &where, const QMap<QString, QString> &want, const QMap<QString, QString> &have, QStringList *out)
{
    // The union of both sides' columns, so a column missing on one side compares with an empty
    // value and is still reported.
    QStringList columns = want.keys() + have.keys();
    columns.removeDuplicates();
    for (const QString &c : columns)
        if (want.value(c) != have.value(c))
            out->append(QStringLiteral("%1 column %2: expected \"%3\", found \"%4\"")
                            .arg(where, c, want.value(c), have.value(c)));
}

void compareInterpretations(
    const QString &where, const Interpretations &want, const Interpretations &have, QStringList *out)
{
    QStringList codes = want.keys() + have.keys();
    codes.removeDuplicates();
    for (const QString &code : codes) {
        // Presence is checked apart from text, so an expected empty interpretation row still
        // counts as present.
        if (want.contains(code) != have.contains(code))
            out->append(QStringLiteral("%1 TafSave: row of subject %2 %3")
                            .arg(where, code, have.contains(code) ? "should not be there" : "is missing"));
        else if (want.value(code) != have.value(code))
            out->append(QStringLiteral("%1 TafSave: subject %2: expected \"%3\", found \"%4\"")
                            .arg(where, code, want.value(code), have.value(code)));
    }
}

void compareSubjects(const QString &where, const Subjects &want, const Subjects &have, QStringList *out)
{
    QStringList codes = want.keys() + have.keys();
    codes.removeDuplicates();
    for (const QString &code : codes) {
        // A missing or extra subject is reported once, not once per column.
        if (!have.contains(code)) {
            out->append(QStringLiteral("%1: subject %2 is missing").arg(where, code));
        } else if (!want.contains(code)) {
            out->append(QStringLiteral("%1: subject %2 should not be there").arg(where, code));
        } else {
            const QString at = QStringLiteral("%1: subject %2").arg(where, code);
            compareRows(at + QStringLiteral(" IDE"), want[code].ide, have[code].ide, out);
            compareRows(at + QStringLiteral(" Answer"), want[code].answer, have[code].answer, out);
            compareRows(at + QStringLiteral(" Answer2"), want[code].answer2, have[code].answer2, out);
        }
    }
}
} // namespace

// Lists every mismatch between the expected and actual folder. A backup in both is compared in
// full; a backup only on disk is accepted once, the first one equal to *allowedExtra, and its name
// is returned through extraName, which is left empty when none matched; any other unexpected or
// missing backup is reported.
QStringList differences(const Folder &expected, const Folder &actual, const Backup *allowedExtra, QString *extraName)
{
    QStringList out;
    compareSubjects(Schema::MainFile, expected.subjects, actual.subjects, &out);
    compareInterpretations(Schema::ThemeBFile, expected.interpretations, actual.interpretations, &out);
    if (expected.clinic != actual.clinic)
        out << QStringLiteral("Theme.skn: clinic \"%1\" expected, \"%2\" found").arg(expected.clinic, actual.clinic);
    if (expected.logo != actual.logo)
        out << QStringLiteral("logo %1 expected, %2 found").arg(expected.logo, actual.logo);
    QString extra;
    for (auto it = actual.backups.cbegin(); it != actual.backups.cend(); ++it) {
        if (expected.backups.contains(it.key())) {
            const Backup &want = expected.backups[it.key()];
            compareSubjects(it.key(), want.subjects, it.value().subjects, &out);
            compareInterpretations(it.key(), want.interpretations, it.value().interpretations, &out);
            if (want.clinic != it.value().clinic || want.logo != it.value().logo)
                out << QStringLiteral("%1: clinic or logo differ").arg(it.key());
            if (want.wholeRecord != it.value().wholeRecord)
                out << QStringLiteral("%1 should %2 the whole record")
                           .arg(it.key(), want.wholeRecord ? "hold" : "not hold");
        } else if (allowedExtra && extra.isEmpty() && *allowedExtra == it.value()) {
            extra = it.key();
        } else {
            out << QStringLiteral("backup %1 should not be there").arg(it.key());
        }
    }
    for (auto it = expected.backups.cbegin(); it != expected.backups.cend(); ++it)
        if (!actual.backups.contains(it.key()))
            out << QStringLiteral("backup %1 is missing").arg(it.key());
    if (extraName)
        *extraName = extra;
    return out;
}

} // namespace DataState
