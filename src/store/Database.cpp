#include "store/Database.h"

#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QThread>
#include <sqlite3.h>

namespace
{
// How long a statement waits for a file that another program holds, and
// how long after such a wait failed the next statement gives up at once, so
// that one user action with many statements waits once, not once each (a
// new key or mouse press ends that at once).
constexpr int MaxWaitMs = 2500;
constexpr int GiveUpAgainForMs = 5000;

struct BusyWait {
    QElapsedTimer waiting;
    QElapsedTimer sinceGivenUp;
};

BusyWait &busyWait()
{
    static BusyWait w;
    return w;
}

// Called by SQLite while the file is locked; non-zero means "try again".
// The wait keeps the program's windows painting (user input waits).
int waitWhileBusy(void *, int attempt)
{
    BusyWait &w = busyWait();
    if (attempt == 0) {
        if (w.sinceGivenUp.isValid() && w.sinceGivenUp.elapsed() < GiveUpAgainForMs)
            return 0;
        w.waiting.start();
    }
    if (w.waiting.elapsed() >= MaxWaitMs) {
        w.sinceGivenUp.start();
        return 0;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(15);
    return 1;
}

// A new press of a key or a mouse button starts a new user action, which
// may wait again.
class NewAction : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            busyWait().sinceGivenUp.invalidate();
        return false;
    }
};

void installBusyWait(const QSqlDatabase &db)
{
    static bool watching = false;
    if (!watching && QCoreApplication::instance()) {
        watching = true;
        QCoreApplication::instance()->installEventFilter(new NewAction(QCoreApplication::instance()));
    }
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        if (sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData()))
            sqlite3_busy_handler(handle, &waitWhileBusy, nullptr);
}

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
    if (db.open()) {
        installBusyWait(db);
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        names.insert(path, name);
    }
    return db;
}

QString Database::withOwnConnection(
    const QString &path, const QString &options, const std::function<void(QSqlDatabase &)> &work)
{
    static int serial = 0;
    const QString name = QStringLiteral("pallora-own:%1:%2").arg(++serial).arg(path);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        if (db.open())
            work(db);
        else
            error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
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

QStringList Database::columns(const QSqlDatabase &db, const QString &table, QString *error)
{
    QStringList cols;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
        if (error)
            *error = q.lastError().text();
        return cols;
    }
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
