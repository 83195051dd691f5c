/*
 * Checks a data folder and returns findings, each a file and a message in the current language.
 * run inspects, in order, an unfinished restore, the four database files, orphaned
 * interpretations, the Back folder's permissions, the installed rows and the skin files. Checks
 * that query a database run only on files that passed Provisioner's full check, which run records
 * in its sound list. An empty list means nothing was found.
 */
#include "store/DataCheck.h"

#include "store/Database.h"
#include "store/Language.h"
#include "store/Provisioner.h"
#include "store/RecordSwap.h"
#include "store/Schema.h"
#include "store/SeedData.h"
#include "store/SkinTheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace DataCheck
{

namespace
{
// Rows the program installs and relies on: table, the least number of rows,
// and a query that counts the ones that are right.
struct Installed {
    // file is the database opened; countRight yields the number of correct rows, compared with
    // rows; problem is the finding when the count falls short.
    QString file, table;
    int rows;
    QString countRight;
    QString problem;
};

QList<Installed> installedRows()
{
    // Each query yields one number: distinct valid IDs for the item and interpretation tables,
    // with IDs cast so text IDs count and blank item texts do not, and MIN(COUNT(*), 1), which is
    // 0 or 1, for tables that need one row.
    return {
        { Schema::MainFile, Schema::Qu, Schema::ItemCount,
            QStringLiteral("SELECT COUNT(DISTINCT CAST(ID AS INTEGER)) FROM Qu WHERE CAST(ID AS INTEGER) BETWEEN 1 AND "
                           "187 AND TRIM(COALESCE(QUS, '')) <> ''"),
            Language::pick(QStringLiteral("متن بعضي از 187 سوال در جدول Qu نيست"),
                QStringLiteral("some of the 187 item texts are missing from table Qu")) },
        { Schema::ThemeFile, Schema::Theme, 1, QStringLiteral("SELECT MIN(COUNT(*), 1) FROM Theme"),
            Language::pick(QStringLiteral("رديف مشخصات کلينيک در جدول Theme نيست"),
                QStringLiteral("the clinic details row is missing from table Theme")) },
        { Schema::ThemeBFile, Schema::Tafsir, SeedData::TafsirRows,
            QStringLiteral("SELECT COUNT(DISTINCT CAST(id AS INTEGER)) FROM Tafsir WHERE CAST(id AS INTEGER) "
                           "BETWEEN 1 AND 21"),
            Language::pick(QStringLiteral("بعضي از 21 بند تفسير در جدول Tafsir نيست"),
                QStringLiteral("some of the 21 interpretation rows are missing from table Tafsir")) },
        { Schema::LogoFile, Schema::Answer, 1, QStringLiteral("SELECT MIN(COUNT(*), 1) FROM Answer"),
            Language::pick(QStringLiteral("رديف کمکي جدول Answer نيست"),
                QStringLiteral("the staging row of table Answer is missing")) },
        { Schema::LogoFile, Schema::Answer2, 1, QStringLiteral("SELECT MIN(COUNT(*), 1) FROM Answer2"),
            Language::pick(QStringLiteral("رديف کمکي جدول Answer2 نيست"),
                QStringLiteral("the staging row of table Answer2 is missing")) },
    };
}

// Saved interpretations whose code no subject has: left by a restore of an
// earlier release, they would show under whoever is given the code next.
QString orphanInterpretations(const QString &folder)
{
    QStringList codes;
    // The interpretation file is opened read-only with a busy timeout, and the main file is
    // attached so one query can compare both.
    Database::withOwnConnection(QDir(folder).filePath(Schema::ThemeBFile),
        QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1500"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS data"));
            q.addBindValue(QDir(folder).filePath(Schema::MainFile));
            // IS NOT NULL matters: a single NULL code in IDE would make NOT IN match nothing. If
            // attaching or either query fails, codes stays empty and no finding is made.
            if (!q.exec()
                || !q.exec(QStringLiteral("SELECT DISTINCT Code FROM main.TafSave WHERE Code NOT IN (SELECT Code FROM "
                                          "data.IDE WHERE Code IS NOT NULL) ORDER BY rowid")))
                return;
            while (q.next())
                codes << q.value(0).toString();
        });
    if (codes.isEmpty())
        return {};
    // Example: 25 orphan codes list the first 20 and add "and 5 more codes".
    const int shown = 20;
    QString list = codes.mid(0, shown).join(Language::pick(QStringLiteral("، "), QStringLiteral(", ")));
    if (codes.size() > shown)
        list += Language::pick(QStringLiteral(" و %1 کد ديگر"), QStringLiteral(" and %1 more codes"))
                    .arg(codes.size() - shown);
    return Language::pick(QStringLiteral("تفسير ذخيره شده براي کد %1 هست ولي آزمودني با اين کد نيست"),
        QStringLiteral("there is a saved interpretation for code %1 but no subject with that code"))
        .arg(list);
}

// Health data must be readable by its owner only.
QString readableByOthers(const QString &path)
{
#ifdef Q_OS_UNIX
    // Only the group and other read bits count; on other systems no warning is given.
    const QFile::Permissions p = QFile::permissions(path);
    if (p & (QFile::ReadGroup | QFile::ReadOther))
        return Language::pick(QStringLiteral("هشدار: ديگران هم مي توانند اين فايل را بخوانند؛ آن را فقط براي خودتان "
                                             "خواندني کنيد (chmod 600)"),
            QStringLiteral("warning: others can read this file too; make it readable by you alone (chmod 600)"));
#else
    Q_UNUSED(path);
#endif
    return {};
}

QString countRows(const QString &path, const QString &sql, int *count)
{
    QString error;
    const QString openError = Database::withOwnConnection(
        path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1500"), [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                *count = q.value(0).toInt();
            else
                error = q.lastError().text();
        });
    // An open failure takes precedence over a query failure; on either, *count keeps the caller's
    // value.
    return openError.isEmpty() ? error : openError;
}
} // namespace

QList<Finding> run(const QString &folder)
{
    const QDir dir(folder);
    QList<Finding> found;
    QStringList sound;
    // The finding names no file because it concerns the folder.
    if (RecordSwap::isPending(folder))
        found << Finding { QString(),
            Language::pick(QStringLiteral("بازيابي اطلاعات نيمه کاره مانده است؛ برنامه را باز کنيد تا آن را "
                                          "تمام کند"),
                QStringLiteral("a restore was left unfinished; open the program to finish it")) };
    for (const QString &file : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile }) {
        const QString path = dir.filePath(file);
        if (!QFileInfo::exists(path)) {
            found << Finding { file,
                Language::pick(QStringLiteral("فايل نيست"), QStringLiteral("the file is missing")) };
            continue;
        }
        // A file that fails this check still gets its permission warning below.
        const QString problem = Provisioner::check(path, file, Provisioner::Depth::Full);
        if (problem.isEmpty())
            sound << file;
        else
            found << Finding { file, problem };
        if (const QString warning = readableByOthers(path); !warning.isEmpty())
            found << Finding { file, warning };
    }
    // Both databases must have passed, because the query reads TafSave from one and IDE from the
    // other.
    if (sound.contains(Schema::MainFile) && sound.contains(Schema::ThemeBFile))
        if (const QString orphans = orphanInterpretations(folder); !orphans.isEmpty())
            found << Finding { Schema::ThemeBFile, orphans };
    const QDir back(dir.filePath(QStringLiteral("Back")));
    // Every file in Back, hidden ones included, gets the permission check; a missing Back folder
    // lists nothing.
    for (const QString &name : back.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (const QString warning = readableByOthers(back.filePath(name)); !warning.isEmpty())
            found << Finding { QStringLiteral("Back/") + name, warning };
    for (const Installed &i : installedRows()) {
        // Only files in sound are queried, so a file with a problem gets no second finding here.
        if (!sound.contains(i.file))
            continue;
        // If the query gives no row and no error text, count stays 0 and the file is reported as
        // short.
        int count = 0;
        const QString error = countRows(dir.filePath(i.file), i.countRight, &count);
        if (!error.isEmpty())
            found << Finding { i.file,
                Language::pick(QStringLiteral("خوانده نشد: "), QStringLiteral("could not be read: ")) + error };
        else if (count < i.rows)
            found << Finding { i.file, i.problem };
    }

    // The theme number is parsed here so the two skin.txt findings can be told apart: a missing
    // file, or a value that is not a whole number from 1 to SkinTheme::Count.
    const QString current = SkinTheme::currentName(folder);
    bool isNumber = false;
    const int n = current.toInt(&isNumber);
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("skin/skin.txt"))))
        found << Finding { QStringLiteral("skin/skin.txt"),
            Language::pick(QStringLiteral("فايل نيست (تم 1 به کار مي رود)"),
                QStringLiteral("the file is missing (theme 1 is used)")) };
    else if (!isNumber || n < 1 || n > SkinTheme::Count)
        found << Finding { QStringLiteral("skin/skin.txt"),
            Language::pick(QStringLiteral("شماره تم «%1» بين 1 و %2 نيست (تم 1 به کار مي رود)"),
                QStringLiteral("theme number \"%1\" is not between 1 and %2 (theme 1 is used)"))
                .arg(current, QString::number(SkinTheme::Count)) };
    // Every theme file from 1 to Count must open and parse, whichever theme is chosen.
    for (int k = 1; k <= SkinTheme::Count; ++k) {
        const QString rel = QStringLiteral("skin/%1.skn").arg(k);
        QFile f(dir.filePath(rel));
        // t only receives the parse result; its colours are not used.
        SkinTheme t;
        if (!f.open(QIODevice::ReadOnly))
            found << Finding { rel,
                Language::pick(QStringLiteral("فايل نيست"), QStringLiteral("the file is missing")) };
        else if (!SkinTheme::parse(QString::fromUtf8(f.readAll()), &t))
            found << Finding { rel,
                Language::pick(
                    QStringLiteral("رنگهاي آن خوانده نمي شود"), QStringLiteral("its colours cannot be read")) };
    }
    return found;
}

} // namespace DataCheck
