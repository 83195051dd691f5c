#include "store/Database.h"

#include "store/DataFolder.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>

namespace
{
QHash<QString, QString> &openNames()
{
    static QHash<QString, QString> names; // absolute path -> connection name
    return names;
}
} // namespace

QSqlDatabase Database::connection(const QString &fileName)
{
    return connectionForPath(DataFolder::path(fileName));
}

QSqlDatabase Database::connectionForPath(const QString &absolutePath)
{
    const QString path = QFileInfo(absolutePath).absoluteFilePath();
    auto &names = openNames();
    const auto it = names.constFind(path);
    if (it != names.constEnd()) {
        QSqlDatabase db = QSqlDatabase::database(*it, false);
        if (db.isOpen())
            return db;
    }
    const QString name = QStringLiteral("pallora:%1").arg(path);
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // Never create a file by opening it: a missing file is an error.
    if (!QFileInfo::exists(path))
        return db;
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (db.open()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        names.insert(path, name);
    }
    return db;
}

void Database::closeAll()
{
    auto &names = openNames();
    for (const QString &name : std::as_const(names)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    names.clear();
}

QStringList Database::columns(const QSqlDatabase &db, const QString &table)
{
    QStringList cols;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return cols;
    while (q.next())
        cols << q.value(1).toString();
    return cols;
}

QString Database::integerKey(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return {};
    while (q.next())
        if (q.value(5).toInt() == 1
            && q.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            return q.value(1).toString();
    return {};
}

QString Database::quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}
