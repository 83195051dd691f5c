#include "store/DataCheck.h"

#include "store/Database.h"
#include "store/Language.h"
#include "store/Provisioner.h"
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
    QString file, table;
    int rows;
    QString countRight;
    QString problem;
};

QList<Installed> installedRows()
{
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
    return openError.isEmpty() ? error : openError;
}
} // namespace

QList<Finding> run(const QString &folder)
{
    const QDir dir(folder);
    QList<Finding> found;
    QStringList sound;
    for (const QString &file : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile }) {
        const QString path = dir.filePath(file);
        if (!QFileInfo::exists(path)) {
            found << Finding { file,
                Language::pick(QStringLiteral("فايل نيست"), QStringLiteral("the file is missing")) };
            continue;
        }
        const QString problem = Provisioner::check(path, file, Provisioner::Depth::Full);
        if (problem.isEmpty())
            sound << file;
        else
            found << Finding { file, problem };
    }
    for (const Installed &i : installedRows()) {
        if (!sound.contains(i.file))
            continue;
        int count = 0;
        const QString error = countRows(dir.filePath(i.file), i.countRight, &count);
        if (!error.isEmpty())
            found << Finding { i.file,
                Language::pick(QStringLiteral("خوانده نشد: "), QStringLiteral("could not be read: ")) + error };
        else if (count < i.rows)
            found << Finding { i.file, i.problem };
    }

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
    for (int k = 1; k <= SkinTheme::Count; ++k) {
        const QString rel = QStringLiteral("skin/%1.skn").arg(k);
        QFile f(dir.filePath(rel));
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
