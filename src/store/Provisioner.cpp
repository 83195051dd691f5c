#include "store/Provisioner.h"

#include "store/DataFolder.h"
#include "store/Database.h"
#include "store/DurableFile.h"
#include "store/Language.h"
#include "store/ProcessInfo.h"
#include "store/RecordSwap.h"
#include "store/Schema.h"
#include "store/SchemaCatalog.h"
#include "store/SeedData.h"
#include "store/SkinTheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace
{

bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    if (q.exec(sql))
        return true;
    *error = q.lastError().text();
    return false;
}

bool insertRow(
    QSqlDatabase &db, const QString &table, const QStringList &cols, const QStringList &values, QString *error)
{
    QSqlQuery q(db);
    QStringList names, marks;
    for (const QString &c : cols) {
        names << Database::quoted(c);
        marks << QStringLiteral("?");
    }
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Database::quoted(table), names.join(','), marks.join(',')));
    for (const QString &v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

bool seed(QSqlDatabase &db, const QString &fileName, QString *error)
{
    if (fileName == Schema::MainFile) {
        for (int i = 1; i <= Schema::ItemCount; ++i) {
            const QStringList ch = SeedData::itemChoices(i);
            if (!insertRow(db, Schema::Qu, { "ID", "QUS", "A", "B", "C" },
                    { QString::number(i), SeedData::itemText(i), ch[0], ch[1], ch[2] }, error))
                return false;
        }
    } else if (fileName == Schema::ThemeFile) {
        return insertRow(db, Schema::Theme, { "Name", "Adress", "T1", "T2", "T3", "T4", "T5", "T6", "Check1" },
            { "", "", "", "", "", "", "", "", "0" }, error);
    } else if (fileName == Schema::ThemeBFile) {
        for (int i = 1; i <= SeedData::TafsirRows; ++i) {
            const SeedData::Paragraphs p = SeedData::tafsir(i);
            if (!insertRow(db, Schema::Tafsir, { "id", "up", "Down", "radown" },
                    { QString::number(i), p.up, p.down, "" }, error))
                return false;
        }
    } else if (fileName == Schema::LogoFile) {
        // The staging tables hold one empty row each.
        QSqlQuery q(db);
        return exec(q, QStringLiteral("INSERT INTO Answer DEFAULT VALUES"), error)
            && exec(q, QStringLiteral("INSERT INTO Answer2 DEFAULT VALUES"), error);
    }
    return true;
}

bool isLockedError(const QString &text)
{
    return text.contains(QLatin1String("locked"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("busy"), Qt::CaseInsensitive);
}

QString lockedOrDamaged(const QString &driverText)
{
    return isLockedError(driverText)
        ? Language::pick(QStringLiteral("فايل قفل است و در دست برنامه ديگري است"),
            QStringLiteral("the file is locked by another program"))
        : Language::pick(QStringLiteral("فايل آسيب ديده است: "), QStringLiteral("the file is damaged: ")) + driverText;
}

// Reads the first and the last row of a table: the pages on both edges of
// its tree, whatever the number of rows.  Refuses tables without row
// numbers, which the program cannot use.
QString probeTable(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    for (const char *order : { "ASC", "DESC" }) {
        if (!q.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid %2 LIMIT 1")
                        .arg(Database::quoted(table), QLatin1String(order)))) {
            const QString err = q.lastError().text();
            if (err.contains(QLatin1String("rowid"), Qt::CaseInsensitive))
                return Language::pick(QStringLiteral("جدول %1 شکل جدولهاي اين برنامه را ندارد (شماره رديف ندارد)"),
                    QStringLiteral("table %1 is not shaped like this program's tables (it has no row numbers)"))
                    .arg(table);
            return lockedOrDamaged(err);
        }
        while (q.next()) { }
    }
    return {};
}
} // namespace

QString Provisioner::check(const QString &path, const QString &kind, Depth depth)
{
    // A commit cut short by a crash or a power cut leaves its journal beside
    // the file, and the file itself half-written: its header may already give
    // a length the file does not have yet.  The database engine rolls such a
    // commit back when the file is opened below; only then can the length
    // be judged.
    const bool journal = QFileInfo(path + QStringLiteral("-journal")).size() > 0;
    const SchemaCatalog::Length length
        = kind == SchemaCatalog::RecordBackup ? SchemaCatalog::Length::Exact : SchemaCatalog::Length::NotShorter;
    if (const QString why = SchemaCatalog::checkHeader(path, journal ? SchemaCatalog::Length::Unknown : length);
        !why.isEmpty())
        return why;

    QString problem;
    const QString openError
        = Database::withOwnConnection(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=1500"), [&](QSqlDatabase &db) {
              QSqlQuery q(db);
              if (depth == Depth::Full) {
                  // Every page, and every index against its table.
                  if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
                      problem = lockedOrDamaged(q.lastError().text());
                  else if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
                      problem = Language::pick(
                                    QStringLiteral("فايل آسيب ديده است: "), QStringLiteral("the file is damaged: "))
                          + q.value(0).toString().simplified().left(200);
              } else if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
                  problem = lockedOrDamaged(q.lastError().text());
              }
              q.finish();
              if (problem.isEmpty())
                  problem = SchemaCatalog::compare(db, kind);
              for (const QString &table : SchemaCatalog::tables(kind))
                  if (problem.isEmpty())
                      problem = probeTable(db, table);
          });
    if (!openError.isEmpty())
        problem = Language::pick(QStringLiteral("فايل باز نمي شود: "), QStringLiteral("the file does not open: "))
            + openError;
    if (journal)
        if (const QString why = SchemaCatalog::checkHeader(path, length); !why.isEmpty())
            problem = why;
    return problem;
}

void Provisioner::removeInertJournals(const QString &folder)
{
    const QDir dir(folder);
    const QString main = dir.filePath(Schema::MainFile), themeB = dir.filePath(Schema::ThemeBFile);
    QStringList left = dir.entryList({ Schema::MainFile + QStringLiteral("-mj*") }, QDir::Files | QDir::Hidden);
    for (const QString &file : { Schema::MainFile, Schema::ThemeBFile })
        if (QFileInfo::exists(dir.filePath(file + QStringLiteral("-journal"))))
            left << file + QStringLiteral("-journal");
    if (left.isEmpty() || !QFileInfo::exists(main) || !QFileInfo::exists(themeB))
        return;
    // Holding both files against writers (which first rolls back a commit
    // that a crash cut short, and takes its super-journal with it), what is
    // left is no one's: journals of a commit that was done, and a
    // super-journal that no journal names.  A file another program is
    // writing now is left alone.
    Database::withOwnConnection(main, QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS themeb"));
        q.addBindValue(themeB);
        if (!q.exec() || !q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return;
        for (const QString &name :
            dir.entryList({ Schema::MainFile + QStringLiteral("-mj*"), Schema::MainFile + QStringLiteral("-journal"),
                              Schema::ThemeBFile + QStringLiteral("-journal") },
                QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(name));
        DurableFile::syncFolder(folder);
        q.exec(QStringLiteral("ROLLBACK"));
    });
}

void Provisioner::removeStaleTemporaries(const QString &folder)
{
    // The names of earlier releases too.
    static const QRegularExpression earlier(QStringLiteral("^.+\\.new-(\\d+)(-journal)?$"));
    ProcessInfo::removeLeftovers(folder, earlier);
    for (const QString &file : { Schema::MainFile, Schema::ThemeFile })
        DurableFile::removeLeftovers(QDir(folder).filePath(file));
}

bool Provisioner::build(const QString &path, const QString &fileName, QString *error)
{
    // The file is the owner's alone; the engine keeps that, its journal too.
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) {
        *error = file.errorString();
        return false;
    }
    file.close();
    bool ok = false;
    const QString openError = Database::withOwnConnection(path, QString(), [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        ok = exec(q, QStringLiteral("PRAGMA journal_mode=DELETE"), error)
            && exec(q, QStringLiteral("PRAGMA synchronous=FULL"), error) && db.transaction();
        ok = ok && SchemaCatalog::create(db, fileName, error) && seed(db, fileName, error);
        if (ok && !db.commit()) {
            ok = false;
            *error = db.lastError().text();
        }
    });
    if (!openError.isEmpty()) {
        *error = openError;
        ok = false;
    }
    return ok;
}

bool Provisioner::create(const QString &folder, const QString &fileName, QString *error)
{
    // Made whole under a temporary name, and given its name only if no other
    // start has given that name a file meanwhile: never over another file.
    DurableFile file(QDir(folder).filePath(fileName), DurableFile::Publish::OnlyIfFree);
    if (!file.reserve(error) || !build(file.temporaryPath(), fileName, error))
        return false;
    if (file.commit(error))
        return true;
    // Another start provisioning the same folder was first: its file is
    // complete (it too took the name only when whole) and serves.
    if (file.nameTaken() && check(file.target(), fileName, Depth::Quick).isEmpty()) {
        *error = QString();
        return false;
    }
    if (error->isEmpty())
        *error = Language::pick(QStringLiteral("نمي توان فايل را ساخت"), QStringLiteral("the file cannot be made"));
    return false;
}

bool Provisioner::createSkins(const QString &folder, QStringList *created, QString *error)
{
    QDir dir(folder);
    if (!DurableFile::makeFolder(dir.filePath(QStringLiteral("skin")))) {
        *error = Language::pick(
            QStringLiteral("پوشه skin ساخته نشد"), QStringLiteral("the folder skin could not be made"));
        return false;
    }
    for (int n = 1; n <= SkinTheme::Count; ++n) {
        const QString rel = QStringLiteral("skin/%1.skn").arg(n);
        if (QFileInfo::exists(dir.filePath(rel)))
            continue;
        if (DurableFile::save(
                dir.filePath(rel), SkinTheme::builtIn(n).toText().toUtf8(), error, DurableFile::Publish::OnlyIfFree))
            created->append(rel);
        else if (!QFileInfo::exists(dir.filePath(rel))) // not made meanwhile by another start
            return false;
    }
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("skin/skin.txt")))) {
        if (!SkinTheme::writeCurrent(folder, SkinTheme::DefaultNumber)) {
            *error = Language::pick(
                QStringLiteral("فايل skin.txt نوشته نشد"), QStringLiteral("skin.txt could not be written"));
            return false;
        }
        created->append(QStringLiteral("skin/skin.txt"));
    }
    return true;
}

Provisioner::Result Provisioner::ensure(const QString &folder)
{
    Result r;
    if (!DurableFile::makeFolder(folder)) {
        r.message = Language::pick(
            QStringLiteral("پوشه داده ها ساخته نشد: %1"), QStringLiteral("the data folder could not be made: %1"))
                        .arg(folder);
        return r;
    }
    // A restore that a crash cut short is finished (or undone) before the
    // files are looked at.
    if (!RecordSwap::finishPending(folder, &r.message))
        return r;
    removeStaleTemporaries(folder);
    const QStringList files { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile };
    // Check every present file before creating anything.
    for (const QString &file : files) {
        const QString path = QDir(folder).filePath(file);
        if (!QFileInfo::exists(path))
            continue;
        const QString problem = check(path, file, Depth::Quick);
        if (!problem.isEmpty()) {
            r.message = Language::pick(QStringLiteral("فايل «%1» قابل استفاده نيست: %2.\nاين فايل دست نخورده ماند؛ "
                                                      "آن را بررسي کنيد يا از نسخه پشتيبان بازگردانيد."),
                QStringLiteral("the file \"%1\" cannot be used: %2.\nIt was left untouched; check it or restore it "
                               "from a backup."))
                            .arg(DataFolder::displayPath(path), problem);
            return r;
        }
    }
    for (const QString &file : files) {
        if (QFileInfo::exists(QDir(folder).filePath(file)))
            continue;
        QString error;
        if (!create(folder, file, &error)) {
            if (error.isEmpty())
                continue; // made meanwhile by another start
            r.message = Language::pick(
                QStringLiteral("فايل «%1» ساخته نشد: %2"), QStringLiteral("the file \"%1\" could not be made: %2"))
                            .arg(DataFolder::displayPath(QDir(folder).filePath(file)), error);
            return r;
        }
        r.created << file;
    }
    removeInertJournals(folder);
    QString error;
    if (!createSkins(folder, &r.created, &error)) {
        r.message = Language::pick(
            QStringLiteral("فايلهاي پوسته ساخته نشد: %1"), QStringLiteral("the theme files could not be made: %1"))
                        .arg(error);
        return r;
    }
    r.ok = true;
    return r;
}
