/*
 * Turns a data folder or a backup file into one text for comparison by reading chosen SQLite
 * tables through short-lived, read-only connections of its own. Each table gives its name on one
 * line, then one line per row in rowid order. Each field appears as name=value, joined by '|', and
 * blob values are replaced by their SHA-1 in hex. The logo comes last as "logo <sha1>" or "logo
 * none". It is read from a file in a folder and from a table in a backup, so the two dumps line
 * up.
 */
#include "support/RecordDump.h"

#include "store/ClinicLogo.h"
#include "store/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace RecordDump
{

namespace
{

QString tables(const QString &file, const QStringList &names)
{
    QString out;
    // A unique connection name keeps this from reusing or clashing with the program's own
    // connections.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return QStringLiteral("<%1 not opened>").arg(file);
        for (const QString &table : names) {
            QSqlQuery q(db);
            out += table + QLatin1Char('\n');
            if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
                // A table that cannot be read still shows: its name followed by <missing>.
                out += QStringLiteral("<missing>\n");
                continue;
            }
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.record().fieldName(i) + QLatin1Char('=')
                            + (q.value(i).typeId() == QMetaType::QByteArray ? QString::fromLatin1(
                                   QCryptographicHash::hash(q.value(i).toByteArray(), QCryptographicHash::Sha1).toHex())
                                                                            : q.value(i).toString());
                out += row.join(QLatin1Char('|')) + QLatin1Char('\n');
            }
        }
        db.close();
    }
    // Removed only after the inner block ends, once the last QSqlDatabase handle on the connection
    // is gone.
    QSqlDatabase::removeDatabase(connection);
    return out;
}

const QStringList DatabaseTables { Schema::IDE, Schema::Answer, Schema::Answer2, Schema::Qu };

QString logo(const QByteArray &bytes, bool present)
{
    return QStringLiteral("logo ")
        + (present ? QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
                   : QStringLiteral("none"))
        + QLatin1Char('\n');
}

} // namespace

QString ofFolder(const QString &folder)
{
    const QDir dir(folder);
    QFile picture(dir.filePath(ClinicLogo::FileName));
    // A logo file that cannot be opened counts as no logo, and readAll on it then gives nothing.
    const bool present = picture.open(QIODevice::ReadOnly);
    return ofDatabase(dir.filePath(Schema::MainFile)) + tables(dir.filePath(Schema::ThemeBFile), { Schema::TafSave })
        + tables(dir.filePath(Schema::ThemeFile), { Schema::Theme }) + logo(picture.readAll(), present);
}

QString ofBackup(const QString &file)
{
    QString out = ofDatabase(file) + tables(file, { Schema::TafSave, Schema::Theme });
    const QString pictures = tables(file, { QStringLiteral("PalloraLogo") });
    // With a picture row, the dump is the table name and then "Picture=<sha1>", so the second line
    // after '=' is the hash. With no row, only the name line is left and the logo is "none".
    const QStringList lines = pictures.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // PalloraLogo, then "Picture=<sha1>" when there is one.
    out += lines.size() > 1 ? QStringLiteral("logo ") + lines[1].section(QLatin1Char('='), 1) + QLatin1Char('\n')
                            : QStringLiteral("logo none\n");
    return out;
}

QString ofDatabase(const QString &file)
{
    return tables(file, DatabaseTables);
}

} // namespace RecordDump
