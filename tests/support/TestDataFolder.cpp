/*
 * Gives each test a temporary data folder, provisioned by the program's own provisioner and made
 * current, plus helpers that reach its SQLite files directly. Each helper opens a uniquely named
 * connection, runs one statement, then closes and removes that connection, leaving the program's
 * connections untouched. A 5000 ms busy timeout lets it wait out the program's locks. Construction
 * and destruction both close all the program's connections, so no database stays open while the
 * folder is swapped or deleted.
 */
#include "support/TestDataFolder.h"

#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/Provisioner.h"
#include "store/Schema.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

TestDataFolder::TestDataFolder(bool provision)
{
    // Connections left by an earlier test still point at its folder; closing them first makes the
    // program reopen files here.
    Database::closeAll();
    m_ok = m_dir.isValid();
    if (m_ok && provision)
        m_ok = Provisioner::ensure(m_dir.path()).ok;
    // Made current even when creation or provisioning failed; callers check isValid.
    DataFolder::setCurrent(m_dir.path());
}

TestDataFolder::~TestDataFolder()
{
    // The destructor body runs before m_dir is destroyed and removes the folder, so no program
    // connection still holds a file in it.
    Database::closeAll();
}

QString TestDataFolder::file(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool TestDataFolder::exec(const QString &fileName, const QString &sql, QString *error) const
{
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file(fileName));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            // error is set only when the statement fails; a file that does not open returns false
            // and leaves it untouched.
            if (!ok && error)
                *error = q.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QString TestDataFolder::scalar(const QString &fileName, const QString &sql) const
{
    const QString name = QUuid::createUuid().toString();
    QString out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file(fileName));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            // Only the first column of the first row is read; no row, a failed query or a file
            // that does not open all give an empty string.
            if (q.exec(sql) && q.next())
                out = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

bool TestDataFolder::failWrites(const QString &fileName, const QString &table) const
{
    const QString t = Database::quoted(table);
    // Three BEFORE triggers abort inserts, updates and deletes with 'disk full', and && stops at
    // the first that fails. Trigger names use the raw table name, so a second call on the same
    // table hits the existing names and returns false.
    return exec(fileName,
               QStringLiteral("CREATE TRIGGER fail_ins_%1 BEFORE INSERT ON %2 BEGIN SELECT RAISE(ABORT, "
                              "'disk full'); END")
                   .arg(table, t))
        && exec(fileName,
            QStringLiteral("CREATE TRIGGER fail_upd_%1 BEFORE UPDATE ON %2 BEGIN SELECT RAISE(ABORT, "
                           "'disk full'); END")
                .arg(table, t))
        && exec(fileName,
            QStringLiteral("CREATE TRIGGER fail_del_%1 BEFORE DELETE ON %2 BEGIN SELECT RAISE(ABORT, "
                           "'disk full'); END")
                .arg(table, t));
}

bool TestDataFolder::addSubject(const QString &code, const QString &jens) const
{
    QString c = code;
    // Single quotes are doubled for the SQL literal: a'b becomes a''b.
    c.replace(QLatin1Char('\''), QLatin1String("''"));
    QString j = jens;
    j.replace(QLatin1Char('\''), QLatin1String("''"));
    // The three inserts stop at the first failure, and rows already written stay.
    return exec(QStringLiteral("DBpalor.mdb"),
               QStringLiteral("INSERT INTO IDE (Code, FName, LName, Sen, Jens, \"Group\", Date) VALUES ('%1', "
                              "'نام', 'نام خانوادگي', '30', '%2', 'A', '1403/01/17')")
                   .arg(c, j))
        && exec(QStringLiteral("DBpalor.mdb"), QStringLiteral("INSERT INTO Answer (Code) VALUES ('%1')").arg(c))
        && exec(QStringLiteral("DBpalor.mdb"), QStringLiteral("INSERT INTO Answer2 (Code) VALUES ('%1')").arg(c));
}

bool TestDataFolder::setAnswers(const QString &code, const std::function<QString(int)> &answer) const
{
    auto quoted = [](QString text) {
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    };
    for (const QString &table : { Schema::Answer, Schema::Answer2 }) {
        QStringList sets;
        for (int n = 1; n <= Schema::ItemCount; ++n)
            if (Schema::itemPlace(n).table == table)
                sets << QStringLiteral("\"%1\" = %2").arg(n).arg(quoted(answer(n)));
        if (!exec(Schema::MainFile,
                QStringLiteral("UPDATE %1 SET %2 WHERE Code = %3")
                    .arg(table, sets.join(QLatin1Char(',')), quoted(code))))
            return false;
    }
    return true;
}

bool TestDataFolder::addSubjects(int count) const
{
    for (const char *table : { "IDE", "Answer", "Answer2" })
        if (!exec(QStringLiteral("DBpalor.mdb"),
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO %2 (Code) SELECT i FROM n")
                    .arg(count)
                    .arg(QLatin1String(table))))
            return false;
    return true;
}
