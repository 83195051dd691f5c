/*
 * Deletes a subject's rows from the main file and the attached ThemeB file as one SQLite
 * transaction. remove checks that both files exist, opens a connection of its own and attaches
 * ThemeB. removeOn then sets the journal of each schema, takes the write lock and confirms an IDE
 * row exists. Next it calls removeFirst table by table and commits, or rolls back on the first
 * problem.
 */
#include "registry/SubjectDeletion.h"

#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace SubjectDeletion
{

namespace
{
const QString Attached = QStringLiteral("themeb");

// Prepares sql, binds values positionally in order and executes. firstValue receives column 0 of
// the first result row, or empty when there is none, and changed receives the affected-row count.
// error must be non-null because failures are written to it.
bool run(QSqlDatabase &db, const QString &sql, QString *error, const QVariantList &values = {},
    QString *firstValue = nullptr, int *changed = nullptr)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (firstValue)
        *firstValue = q.next() ? q.value(0).toString() : QString();
    if (changed)
        *changed = q.numRowsAffected();
    return true;
}

// Deletes the first row of the code in a table, when it has one.  Empty once
// the row is gone (or there was none); else what went wrong.
QString removeFirst(QSqlDatabase &db, const QString &table, const QString &code)
{
    QString error, row, stayed;
    int changed = 0;
    if (!run(db, QStringLiteral("SELECT rowid FROM %1 WHERE Code = ? ORDER BY rowid LIMIT 1").arg(table), &error,
            { code }, &row))
        return error;
    if (row.isEmpty())
        return {};
    // The row is selected again after the delete so that a statement that reports success but
    // leaves the row in place is still caught.
    if (!run(db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), &error, { row }, nullptr, &changed)
        || !run(db, QStringLiteral("SELECT rowid FROM %1 WHERE rowid = ?").arg(table), &error, { row }, &stayed))
        return error;
    // Exactly one row must have changed and the rowid must be gone; anything else fails the
    // deletion.
    if (changed != 1 || !stayed.isEmpty())
        return QStringLiteral("the subject's row stayed (the file skipped its deletion)");
    return {};
}

Status removeOn(QSqlDatabase &db, const QString &code, QString *error)
{
    QString mode;
    // The atomic commit over both files needs a rollback journal on each.
    for (const QString &schema : { QStringLiteral("main"), Attached }) {
        if (!run(db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema), error, {}, &mode))
            return Status::Failed;
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("%1 keeps the journal mode %2").arg(schema, mode);
            return Status::Failed;
        }
        if (!run(db, QStringLiteral("PRAGMA %1.synchronous=FULL").arg(schema), error))
            return Status::Failed;
    }
    // IMMEDIATE takes the write lock before the existence check, so no other writer can change the
    // rows between the check and the deletes; a busy lock is waited on up to the connection's
    // timeout.
    if (!run(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return Status::Failed;
    QString found;
    if (!run(db, QStringLiteral("SELECT rowid FROM main.IDE WHERE Code = ? ORDER BY rowid LIMIT 1"), error, { code },
            &found)
        || found.isEmpty()) {
        run(db, QStringLiteral("ROLLBACK"), error);
        // Reached when the check query failed or found no IDE row.
        return found.isEmpty() ? Status::NotFound : Status::Failed;
    }
    // Only the first row of the code in each table, as the lookup window
    // always did; a table without one is passed over.  Each row must really
    // go: a statement that changed less than it should (a file that skipped
    // it) fails the whole deletion.
    const QList<QPair<QString, QString>> tables { { QStringLiteral("main"), Schema::IDE },
        { QStringLiteral("main"), Schema::Answer }, { QStringLiteral("main"), Schema::Answer2 },
        { Attached, Schema::TafSave } };
    for (const auto &t : tables) {
        // The name is qualified by schema, for example the attached TafSave table under "themeb".
        const QString problem = removeFirst(db, t.first + QLatin1Char('.') + Database::quoted(t.second), code);
        if (!problem.isEmpty()) {
            *error = t.second + QStringLiteral(": ") + problem;
            QString ignored;
            // The rollback's own error is discarded so that *error keeps the table and problem
            // that caused it.
            run(db, QStringLiteral("ROLLBACK"), &ignored);
            return Status::Failed;
        }
    }
    if (!run(db, QStringLiteral("COMMIT"), error)) {
        QString ignored;
        // A failed COMMIT is rolled back so that no part of the deletion stays applied.
        run(db, QStringLiteral("ROLLBACK"), &ignored);
        return Status::Failed;
    }
    return Status::Deleted;
}
} // namespace

Status remove(const QString &code, QString *error)
{
    const QString main = DataFolder::path(Schema::MainFile);
    const QString themeB = DataFolder::path(Schema::ThemeBFile);
    // SQLite creates a missing file on open, so both files must already exist before anything is
    // attached.
    for (const QString &file : { main, themeB })
        if (!QFileInfo(file).isFile()) {
            *error = QStringLiteral("%1 is missing").arg(QFileInfo(file).fileName());
            return Status::Failed;
        }
    // A fresh connection name on each call keeps this connection apart from the application's
    // named connections.
    const QString name = QStringLiteral("pallora-delete:") + QUuid::createUuid().toString();
    Status status = Status::Failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(main);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else if (run(db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(Attached), error, { themeB })) {
            status = removeOn(db, code, error);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

} // namespace SubjectDeletion
