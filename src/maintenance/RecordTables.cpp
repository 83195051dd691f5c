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

QString columnList(const QString &table)
{
    QStringList names;
    for (const QString &c : Schema::columnsOf(table))
        names << Database::quoted(c);
    return names.join(QLatin1Char(','));
}

bool readRows(QSqlDatabase &db, const QString &schema, const QString &table, QList<QVariantList> *out, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2.%3 ORDER BY rowid")
                    .arg(columnList(table), schema, Database::quoted(table)))) {
        *error = QStringLiteral("%1: %2").arg(table, q.lastError().text());
        return false;
    }
    const int columns = int(Schema::columnsOf(table).size());
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        out->append(row);
    }
    return true;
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
    if (rows >= 0 && q.numRowsAffected() != rows) {
        *error = QStringLiteral("%1 of %2 rows written (%3)").arg(q.numRowsAffected()).arg(rows).arg(sql.left(60));
        return false;
    }
    return true;
}

bool insertRows(QSqlQuery &q, const QString &table, const QList<QVariantList> &rows, QString *error)
{
    QStringList marks;
    for (int i = 0; i < Schema::columnsOf(table).size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoted(table), columnList(table), marks.join(QLatin1Char(',')));
    for (const QVariantList &row : rows)
        if (!run(q, sql, error, 1, row))
            return false;
    return true;
}

// Runs work in one transaction on a file's own connection, synced at commit;
// a backup to read from is attached as "backup" first.
bool inTransaction(
    const QString &path, const std::function<bool(QSqlQuery &)> &work, QString *error, const QString &backupPath = {})
{
    bool ok = false;
    const QString openError = Database::withOwnConnection(path, QString(), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        ok = (backupPath.isEmpty() || run(q, QStringLiteral("ATTACH DATABASE ? AS backup"), error, -1, { backupPath }))
            && run(q, QStringLiteral("PRAGMA journal_mode=DELETE"), error)
            && run(q, QStringLiteral("PRAGMA synchronous=FULL"), error)
            && run(q, QStringLiteral("BEGIN IMMEDIATE"), error) && work(q) && run(q, QStringLiteral("COMMIT"), error);
        if (!ok) {
            QString ignored;
            run(q, QStringLiteral("ROLLBACK"), &ignored);
        }
    });
    if (!openError.isEmpty()) {
        *error = openError;
        return false;
    }
    return ok;
}

} // namespace

bool read(QSqlDatabase db, const QString &dataFolder, Rows *rows, QString *error)
{
    if (!readRows(db, QStringLiteral("themeb"), Schema::TafSave, &rows->interpretations, error)
        || !readRows(db, QStringLiteral("theme"), Schema::Theme, &rows->clinic, error))
        return false;
    const QString logo = QDir(dataFolder).filePath(ClinicLogo::FileName);
    rows->hasLogo = QFileInfo(logo).isFile();
    if (!rows->hasLogo)
        return true;
    QFile f(logo);
    if (f.size() > MaxLogoBytes) {
        *error = QStringLiteral("%1 is larger than %2 MB").arg(ClinicLogo::FileName).arg(MaxLogoBytes >> 20);
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(ClinicLogo::FileName, f.errorString());
        return false;
    }
    rows->logo = f.readAll();
    return true;
}

bool add(const QString &path, const Rows &rows, QString *error)
{
    const QStringList own = SchemaCatalog::statements(Schema::MainFile);
    return inTransaction(
        path,
        [&](QSqlQuery &q) {
            for (const QString &sql : SchemaCatalog::statements(SchemaCatalog::RecordBackup))
                if (!own.contains(sql) && !run(q, sql, error))
                    return false;
            if (!insertRows(q, Schema::TafSave, rows.interpretations, error)
                || !insertRows(q, Schema::Theme, rows.clinic, error))
                return false;
            if (rows.hasLogo
                && !run(q,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                        .arg(Database::quoted(SchemaCatalog::LogoTable), Database::quoted(SchemaCatalog::LogoColumn)),
                    error, 1, { rows.logo }))
                return false;
            return run(q, QStringLiteral("PRAGMA user_version = %1").arg(SchemaCatalog::Version), error);
        },
        error);
}

bool isWholeRecord(const QString &path)
{
    bool whole = false;
    Database::withOwnConnection(path, QStringLiteral("QSQLITE_OPEN_READONLY"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        whole = q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'TafSave'"))
            && q.next();
    });
    return whole;
}

bool replaceRows(const QString &path, const QString &table, const QString &backupPath, QString *error)
{
    qint64 rows = 0;
    const QString name = Database::quoted(table);
    Database::withOwnConnection(backupPath, QStringLiteral("QSQLITE_OPEN_READONLY"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)) && q.next())
            rows = q.value(0).toLongLong();
    });
    return inTransaction(
        path,
        [&](QSqlQuery &q) {
            return run(q, QStringLiteral("DELETE FROM main.%1").arg(name), error)
                && run(q,
                    QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM backup.%1 ORDER BY rowid")
                        .arg(name, columnList(table)),
                    error, rows);
        },
        error, backupPath);
}

bool strip(const QString &path, QString *error)
{
    QStringList added;
    for (const QString &table : SchemaCatalog::tables(SchemaCatalog::RecordBackup))
        if (!SchemaCatalog::tables(Schema::MainFile).contains(table))
            added << table;
    return inTransaction(
        path,
        [&](QSqlQuery &q) {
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
    return ok && openError.isEmpty();
}

} // namespace RecordTables
