/*
 * Builds, inspects and takes apart the extra tables of a whole-record backup inside its copy of
 * the database. Every change goes through inTransaction, which opens the file on its own
 * connection, attaches the files to read from, runs the work between BEGIN and COMMIT with a full
 * sync, and rolls back on any failure, so a file is either changed entirely or left as it was.
 * Rows move with copyRows, which counts the source table first and fails unless the INSERT lands
 * exactly that many rows.
 */
#include "maintenance/RecordTables.h"

#include "store/ClinicLogo.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SchemaCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace RecordTables
{

namespace
{

// Each column quoted and comma-joined; the same list is used on both sides of INSERT … SELECT, so
// columns match by name and not by their position in either file.
QString columnList(const QString &table)
{
    QStringList names;
    for (const QString &c : Schema::columnsOf(table))
        names << Database::quoted(c);
    return names.join(QLatin1Char(','));
}

// One statement that must change exactly `rows` rows.
bool run(QSqlQuery &q, const QString &sql, QString *error, qint64 rows = -1, const QVariantList &values = {})
{
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    // The message carries the first 60 characters of the statement, so a short write says which
    // statement it was.
    if (rows >= 0 && q.numRowsAffected() != rows) {
        *error = QStringLiteral("%1 of %2 rows written (%3)").arg(q.numRowsAffected()).arg(rows).arg(sql.left(60));
        return false;
    }
    return true;
}

// Every row of a table of an attached file copied in its order; as many
// rows must land as the file has.
bool copyRows(QSqlQuery &q, const QString &schema, const QString &table, QString *error)
{
    const QString name = Database::quoted(table);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, name)) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    const qint64 rows = q.value(0).toLongLong();
    // Releases the COUNT result before the same query object is prepared again for the insert.
    q.finish();
    return run(q,
        QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1 ORDER BY rowid")
            .arg(name, columnList(table), schema),
        error, rows);
}

// Runs work in one transaction on a file's own connection, synced at commit;
// files to read from are attached first (schema name, path).
bool inTransaction(const QString &path, const std::function<bool(QSqlQuery &)> &work, QString *error,
    const QList<QPair<QString, QString>> &attached = {})
{
    bool ok = false;
    const QString openError = Database::withOwnConnection(path, QString(), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        ok = true;
        // The schema name is formatted into the statement while the path is bound as a value;
        // callers pass only fixed schema names.
        for (const auto &file : attached)
            ok = ok && run(q, QStringLiteral("ATTACH DATABASE ? AS %1").arg(file.first), error, -1, { file.second });
        // Journal mode and sync are set before BEGIN, outside the transaction, so the commit is
        // written with a rollback journal and synced in full.
        ok = ok && run(q, QStringLiteral("PRAGMA journal_mode=DELETE"), error)
            && run(q, QStringLiteral("PRAGMA synchronous=FULL"), error)
            && run(q, QStringLiteral("BEGIN"), error) && work(q) && run(q, QStringLiteral("COMMIT"), error);
        if (!ok) {
            // The rollback's own error is dropped so that *error keeps the first failure.
            QString ignored;
            run(q, QStringLiteral("ROLLBACK"), &ignored);
        }
    });
    // A file that could not be opened reports the connection's error instead of whatever the work
    // left.
    if (!openError.isEmpty()) {
        *error = openError;
        return false;
    }
    return ok;
}

} // namespace

bool add(const QString &path, const QString &dataFolder, QString *error)
{
    const QDir data(dataFolder);
    QFile logo(data.filePath(ClinicLogo::FileName));
    QByteArray picture;
    const bool hasLogo = logo.exists();
    // The size is checked before any read; 64 << 20 is 67108864 bytes, shown as 64 MB by the shift
    // of 20.
    if (hasLogo && logo.size() > MaxLogoBytes) {
        *error = QStringLiteral("%1 is larger than %2 MB").arg(ClinicLogo::FileName).arg(MaxLogoBytes >> 20);
        return false;
    }
    if (hasLogo) {
        if (!logo.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(ClinicLogo::FileName, logo.errorString());
            return false;
        }
        picture = logo.readAll();
    }
    // The statements the database already has are skipped, so only the tables the backup adds are
    // created.
    const QStringList own = SchemaCatalog::statements(Schema::MainFile);
    return inTransaction(path,
        [&](QSqlQuery &q) {
            for (const QString &sql : SchemaCatalog::statements(SchemaCatalog::RecordBackup))
                if (!own.contains(sql) && !run(q, sql, error))
                    return false;
            if (!copyRows(q, QStringLiteral("themeb"), Schema::TafSave, error)
                || !copyRows(q, QStringLiteral("theme"), Schema::Theme, error))
                return false;
            // No logo file means no row in the logo table, which is how logo() later tells there
            // was none; with a logo exactly one row must be inserted.
            if (hasLogo
                && !run(q,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                        .arg(Database::quoted(SchemaCatalog::LogoTable), Database::quoted(SchemaCatalog::LogoColumn)),
                    error, 1, { picture }))
                return false;
            // The version is set inside the same transaction, so a failed add leaves neither rows
            // nor version behind.
            return run(q, QStringLiteral("PRAGMA user_version = %1").arg(SchemaCatalog::Version), error);
        },
        error,
        { { QStringLiteral("themeb"), data.filePath(Schema::ThemeBFile) },
            { QStringLiteral("theme"), data.filePath(Schema::ThemeFile) } });
}

bool isWholeRecord(const QString &path)
{
    bool whole = false;
    // Read-only; a file that cannot be opened or queried counts as not a whole-record backup.
    Database::withOwnConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        whole = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TafSave'"))
            && q.next();
    });
    return whole;
}

bool replaceRows(const QString &path, const QString &table, const QString &backupPath, QString *error)
{
    return inTransaction(path,
        [&](QSqlQuery &q) {
            // Deletion and copy share one transaction: if fewer rows land than the backup holds,
            // the rollback restores the rows that were deleted.
            return run(q, QStringLiteral("DELETE FROM main.%1").arg(Database::quoted(table)), error)
                && copyRows(q, QStringLiteral("backup"), table, error);
        },
        error, { { QStringLiteral("backup"), backupPath } });
}

bool strip(const QString &path, QString *error)
{
    QStringList added;
    // The added tables are those named for a record backup but not for the main database file.
    for (const QString &table : SchemaCatalog::tables(SchemaCatalog::RecordBackup))
        if (!SchemaCatalog::tables(Schema::MainFile).contains(table))
            added << table;
    return inTransaction(
        path,
        [&](QSqlQuery &q) {
            // With secure_delete on, the pages freed by the drops are overwritten with zeros.
            if (!run(q, QStringLiteral("PRAGMA secure_delete = ON"), error))
                return false;
            for (const QString &table : added)
                if (!run(q, QStringLiteral("DROP TABLE %1").arg(Database::quoted(table)), error))
                    return false;
            return true;
        },
        error);
}

bool logo(const QString &backupPath, bool *present, QByteArray *bytes, QString *error)
{
    *present = false;
    bool ok = false;
    const QString openError
        = Database::withOwnConnection(backupPath, QStringLiteral("QSQLITE_OPEN_READONLY"), [&](QSqlDatabase &db) {
              QSqlQuery q(db);
              const QString from
                  = QStringLiteral("FROM %1 ORDER BY rowid LIMIT 1").arg(Database::quoted(SchemaCatalog::LogoTable));
              const QString column = Database::quoted(SchemaCatalog::LogoColumn);
              // Bounded before it is read.
              ok = q.exec(QStringLiteral("SELECT length(%1) %2").arg(column, from));
              if (!ok) {
                  *error = q.lastError().text();
                  return;
              }
              // An empty logo table leaves ok true and *present false: a backup without a logo is
              // not an error.
              if (!(*present = q.next()))
                  return;
              if (q.value(0).toLongLong() > MaxLogoBytes) {
                  ok = false;
                  *error = QStringLiteral("the logo is larger than %1 MB").arg(MaxLogoBytes >> 20);
                  return;
              }
              ok = q.exec(QStringLiteral("SELECT %1 %2").arg(column, from)) && q.next();
              if (ok)
                  *bytes = q.value(0).toByteArray();
              else
                  *error = q.lastError().text();
          });
    if (!openError.isEmpty())
        *error = openError;
    // True only when both the connection opened and every query succeeded.
    return ok && openError.isEmpty();
}

} // namespace RecordTables
