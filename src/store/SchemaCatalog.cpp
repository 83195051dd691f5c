/*
 * Gives each kind of file its expected schema as an ordered list of versioned SQL steps, creates
 * that schema in a database, and checks an existing database against it. The expected layout is
 * made by running the same steps on an in-memory database and reading its catalog back through
 * describe(), so SQLite's own catalog is compared on both sides. compare() checks user_version
 * first, then the tables and their columns, then the indexes, then any object the program does not
 * make. checkHeader() reads the raw 100-byte file header with plain file reads. Every check
 * returns a message, and empty text means no problem was found.
 */
#include "store/SchemaCatalog.h"

#include "store/Database.h"
#include "store/Language.h"
#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

namespace SchemaCatalog
{

namespace
{

QString tr(const char *text)
{
    return QString::fromUtf8(text);
}

// One change of the schema: a statement run on the files of some kinds.
struct Step {
    // The schema version the step belongs to; statementsUpTo() keeps steps whose version is at
    // most the one asked.
    int version;
    // The kinds of file that get this step: a data file name, or RecordBackup.
    QStringList kinds;
    QString sql;
};

// With storeId, an "ID" INTEGER PRIMARY KEY AUTOINCREMENT column comes first, which also makes
// SQLite keep a sqlite_sequence table. Every other column is TEXT unless a type is given, and
// every name goes through Database::quoted.
QString createTable(const QString &table, const QStringList &columns, bool storeId, const QString &type = {})
{
    QStringList cols;
    if (storeId)
        cols << QStringLiteral("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const QString &c : columns)
        cols << Database::quoted(c) + QLatin1Char(' ') + (type.isEmpty() ? QStringLiteral("TEXT") : type);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoted(table), cols.join(QStringLiteral(", ")));
}

// Every step, in order.  Version 1: the tables of the four files as the
// program has always made them, an index on each column looked up by value
// (none unique: the program itself keeps codes unique), and the tables of a
// whole-record backup.
const QList<Step> &steps()
{
    static const QList<Step> list = [] {
        QList<Step> out;
        // Steps of the main file also go to RecordBackup, so a backup holds the main file's tables
        // and indexes as well as its own extras.
        auto kindsOf = [](const QString &file) {
            return file == Schema::MainFile ? QStringList { file, RecordBackup } : QStringList { file };
        };
        for (const Schema::TableDef &def : Schema::tables()) {
            // Only these four tables get the store-assigned ID; Theme, Tafsir and TafSave do not.
            const bool storeId = def.table == Schema::IDE || def.table == Schema::Answer || def.table == Schema::Answer2
                || def.table == Schema::Qu;
            out << Step { 1, kindsOf(def.file), createTable(def.table, def.columns, storeId) };
        }
        const QList<QPair<QString, QStringList>> indexed {
            { Schema::IDE, { "Code", "FName", "LName", "Group" } },
            { Schema::Answer, { "Code" } },
            { Schema::Answer2, { "Code" } },
            { Schema::TafSave, { "Code" } },
        };
        // An index step is made for a file only when the indexed table belongs to that file, and
        // only after all the tables exist. Each index is named ix_<table>_<column>, e.g.
        // ix_IDE_Code. Answer and Answer2 are in both the main and the logo file, so both get
        // ix_Answer_Code. TafSave belongs only to ThemeBFile, so the backup's copy of TafSave has
        // no index.
        for (const QString &file : { Schema::MainFile, Schema::ThemeFile, Schema::ThemeBFile, Schema::LogoFile })
            for (const auto &idx : indexed)
                if (Schema::tablesOf(file).contains(idx.first))
                    for (const QString &c : idx.second)
                        out << Step { 1, kindsOf(file),
                            QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                .arg(Database::quoted(QStringLiteral("ix_%1_%2").arg(idx.first, c)),
                                    Database::quoted(idx.first), Database::quoted(c)) };
        // The backup's copies of TafSave and Theme have the same columns but no ID.
        for (const QString &table : { Schema::TafSave, Schema::Theme })
            out << Step { 1, { RecordBackup }, createTable(table, Schema::columnsOf(table), false) };
        // One more backup table, with a single BLOB column for the logo.
        out << Step { 1, { RecordBackup }, createTable(LogoTable, { LogoColumn }, false, QStringLiteral("BLOB")) };
        return out;
    }();
    return list;
}

// Keeps the order of steps(); a kind that no step names gives an empty list.
QStringList statementsUpTo(const QString &kind, int version)
{
    QStringList out;
    for (const Step &s : steps())
        if (s.version <= version && s.kinds.contains(kind))
            out << s.sql;
    return out;
}

// What a database holds, as compared here.
struct Column {
    QString name, type, defaultValue;
    int notNull = 0, key = 0, hidden = 0;
};
struct Object {
    QString type, name, table, sql;
    QList<Column> columns;
    bool strict = false, withoutRowid = false;
};
struct Description {
    QList<Object> objects; // in the order of sqlite_master
    QString error;
    // Matches names without regard to case and returns the first match in catalog order, or
    // nullptr when there is none. The pointer stays valid only while objects is not changed.
    const Object *find(const QString &name) const
    {
        for (const Object &o : objects)
            if (o.name.compare(name, Qt::CaseInsensitive) == 0)
                return &o;
        return nullptr;
    }
};

// A failed query stops the description at once: the objects read so far are returned with error
// set.
Description describe(QSqlDatabase &db)
{
    Description d;
    QSqlQuery q(db);
    // Ordering by rowid keeps the catalog order, which is also the order in which the objects were
    // created.
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"))) {
        d.error = q.lastError().text();
        return d;
    }
    while (q.next())
        d.objects << Object { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), {}, false, false };
    for (Object &o : d.objects) {
        if (o.type != QLatin1String("table"))
            continue;
        // table_xinfo, unlike table_info, also lists generated and hidden columns, so
        // compareColumns() can reject them.
        if (!q.exec(QStringLiteral("PRAGMA table_xinfo(%1)").arg(Database::quoted(o.name)))) {
            d.error = q.lastError().text();
            return d;
        }
        while (q.next())
            o.columns << Column { q.value(1).toString(), q.value(2).toString(), q.value(4).toString(),
                q.value(3).toInt(), q.value(5).toInt(), q.value(6).toInt() };
        // Known from SQLite 3.37 on; older ones say nothing, and the
        // statement's text below still tells these tables apart.
        if (q.exec(QStringLiteral("PRAGMA table_list(%1)").arg(Database::quoted(o.name))))
            while (q.next())
                if (q.value(0).toString() == QLatin1String("main")) {
                    // Columns 4 and 5 of table_list are the WITHOUT ROWID and STRICT flags. Only
                    // the "main" row counts, because a temp table of the same name may be listed
                    // as well.
                    o.withoutRowid = q.value(4).toInt() != 0;
                    o.strict = q.value(5).toInt() != 0;
                }
    }
    return d;
}

const Description &expected(const QString &kind)
{
    // One Description per kind, built on the first request. A failed build is stored too, so later
    // calls return the same error and do not try again.
    static QHash<QString, Description> made;
    auto it = made.find(kind);
    if (it == made.end()) {
        Description d;
        const QString openError = Database::withOwnConnection(QStringLiteral(":memory:"), {}, [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            // Goes on after a failed statement, so d.error holds the last failure; the catalog is
            // read only when every statement succeeded.
            for (const QString &sql : statementsUpTo(kind, Version))
                if (!q.exec(sql))
                    d.error = q.lastError().text();
            if (d.error.isEmpty())
                d = describe(db);
        });
        // A connection that could not be opened replaces any statement error.
        if (!openError.isEmpty())
            d.error = openError;
        it = made.insert(kind, d);
    }
    return *it;
}

// Every wanted column must be present first. Then each present column is checked in turn:
// generated or hidden, unknown, type, then NOT NULL, key and default. After that come the table
// flags and, last, the exact CREATE text. For example, a column declared "text" passes the type
// check, which ignores case, but fails the text comparison.
QString compareColumns(const Object &want, const Object &have)
{
    for (const Column &w : want.columns) {
        bool found = false;
        for (const Column &h : have.columns)
            found = found || h.name.compare(w.name, Qt::CaseInsensitive) == 0;
        if (!found)
            return Language::pick(
                QStringLiteral("ستون %1 در جدول %2 نيست"), QStringLiteral("column %1 is missing from table %2"))
                .arg(w.name, want.name);
    }
    for (int i = 0; i < have.columns.size(); ++i) {
        const Column &h = have.columns[i];
        const Column *w = nullptr;
        for (const Column &c : want.columns)
            if (c.name.compare(h.name, Qt::CaseInsensitive) == 0)
                w = &c;
        // Checked before the unknown-name test, so a generated column gets this message even when
        // its name is also unknown.
        if (h.hidden != 0)
            return Language::pick(
                QStringLiteral("ستون %1 در جدول %2 ستون محاسبه شده (generated) است که اين برنامه نمي سازد"),
                QStringLiteral("column %1 of table %2 is a generated column, which this program does not make"))
                .arg(h.name, have.name);
        if (!w)
            return Language::pick(QStringLiteral("ستون %1 در جدول %2 را اين برنامه نساخته است"),
                QStringLiteral("column %1 of table %2 was not made by this program"))
                .arg(h.name, have.name);
        if (h.type.compare(w->type, Qt::CaseInsensitive) != 0)
            return Language::pick(QStringLiteral("نوع ستون %1 در جدول %2 «%3» است و اين برنامه آن را «%4» مي سازد"),
                QStringLiteral("column %1 of table %2 has the type \"%3\"; this program makes it \"%4\""))
                .arg(h.name, have.name, h.type, w->type);
        if (h.notNull != w->notNull || h.key != w->key || h.defaultValue != w->defaultValue)
            return Language::pick(QStringLiteral("ستون %1 در جدول %2 قيدي (constraint) دارد که اين برنامه نمي سازد"),
                QStringLiteral("column %1 of table %2 has a constraint this program does not make"))
                .arg(h.name, have.name);
    }
    if (have.withoutRowid)
        return Language::pick(QStringLiteral("جدول %1 شکل جدولهاي اين برنامه را ندارد (شماره رديف ندارد)"),
            QStringLiteral("table %1 is not shaped like this program's tables (it has no row numbers)"))
            .arg(have.name);
    if (have.strict)
        return Language::pick(QStringLiteral("جدول %1 از نوع STRICT است که اين برنامه نمي سازد"),
            QStringLiteral("table %1 is STRICT, which this program does not make"))
            .arg(have.name);
    // The stored CREATE text must match exactly. This catches table constraints that the column
    // checks cannot see, such as CHECK or FOREIGN KEY.
    if (have.sql != want.sql)
        return Language::pick(QStringLiteral("تعريف جدول %1 قيد (constraint) يا بخشي دارد که اين برنامه نمي سازد"),
            QStringLiteral("the definition of table %1 has a constraint or a part this program does not make"))
            .arg(have.name);
    return {};
}

QString extraObject(const Object &o)
{
    if (o.type == QLatin1String("trigger"))
        return Language::pick(QStringLiteral("تريگر (trigger) «%1» روي جدول %2 را اين برنامه نساخته است"),
            QStringLiteral("the trigger \"%1\" on table %2 was not made by this program"))
            .arg(o.name, o.table);
    if (o.type == QLatin1String("view"))
        return Language::pick(QStringLiteral("نماي (view) «%1» را اين برنامه نساخته است"),
            QStringLiteral("the view \"%1\" was not made by this program"))
            .arg(o.name);
    // SQLite makes sqlite_autoindex_ indexes for UNIQUE constraints and for non-integer primary
    // keys, so the table is named rather than the index.
    if (o.type == QLatin1String("index") && o.name.startsWith(QLatin1String("sqlite_autoindex_")))
        return Language::pick(QStringLiteral("جدول %1 قيد يکتايي (UNIQUE يا PRIMARY KEY) دارد که اين برنامه نمي سازد"),
            QStringLiteral("table %1 has a UNIQUE or PRIMARY KEY constraint this program does not make"))
            .arg(o.table);
    if (o.type == QLatin1String("index"))
        return Language::pick(QStringLiteral("شاخص (index) «%1» روي جدول %2 را اين برنامه نساخته است"),
            QStringLiteral("the index \"%1\" on table %2 was not made by this program"))
            .arg(o.name, o.table);
    // Anything else, a table or a type not named above, is reported as a table.
    return Language::pick(
        QStringLiteral("جدول %1 را اين برنامه نساخته است"), QStringLiteral("table %1 was not made by this program"))
        .arg(o.name);
}

} // namespace

QStringList statements(const QString &kind)
{
    return statementsUpTo(kind, Version);
}

// The expected table names as SQLite holds them, in creation order, without internal sqlite_
// tables such as sqlite_sequence. Empty when the expected layout could not be built.
QStringList tables(const QString &kind)
{
    QStringList out;
    for (const Object &o : expected(kind).objects)
        if (o.type == QLatin1String("table") && !o.name.startsWith(QLatin1String("sqlite_")))
            out << o.name;
    return out;
}

// Runs the steps and then sets user_version, stopping at the first failure. Statements already run
// stay unless the caller rolls them back.
bool create(QSqlDatabase &db, const QString &kind, QString *error)
{
    QSqlQuery q(db);
    for (const QString &sql :
        statements(kind) + QStringList { QStringLiteral("PRAGMA user_version = %1").arg(Version) })
        if (!q.exec(sql)) {
            *error = q.lastError().text();
            return false;
        }
    return true;
}

QString compare(QSqlDatabase &db, const QString &kind)
{
    QSqlQuery q(db);
    // A file that never set user_version reads 0.
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return Language::pick(QStringLiteral("فايل خوانده نشد: "), QStringLiteral("the file could not be read: "))
            + q.lastError().text();
    const int version = q.value(0).toInt();
    if (version > Version)
        return Language::pick(QStringLiteral("فايل را نسخه جديدتري از اين برنامه ساخته است (نسخه ساختار %1)"),
            QStringLiteral("the file was made by a newer version of this program (schema version %1)"))
            .arg(version);
    // user_version is a signed 32-bit value, so a negative number can be stored.
    if (version < 0)
        return Language::pick(QStringLiteral("نسخه ساختار فايل (%1) از اين برنامه نيست"),
            QStringLiteral("the file's schema version (%1) is not one of this program"))
            .arg(version);
    q.finish();

    const Description &want = expected(kind);
    if (!want.error.isEmpty())
        return want.error;
    const Description have = describe(db);
    if (!have.error.isEmpty())
        return Language::pick(QStringLiteral("فايل آسيب ديده است: "), QStringLiteral("the file is damaged: "))
            + have.error;
    // Internal sqlite_ tables are skipped here. A view that has the name of a wanted table counts
    // as a missing table.
    for (const Object &w : want.objects) {
        if (w.type != QLatin1String("table") || w.name.startsWith(QLatin1String("sqlite_")))
            continue;
        const Object *h = have.find(w.name);
        if (!h || h->type != QLatin1String("table"))
            return Language::pick(QStringLiteral("جدول %1 در آن نيست"), QStringLiteral("table %1 is missing"))
                .arg(w.name);
        if (const QString problem = compareColumns(w, *h); !problem.isEmpty())
            return problem;
    }
    for (const Object &w : want.objects) {
        if (w.type != QLatin1String("index"))
            continue;
        const Object *h = have.find(w.name);
        if (!h || h->type != QLatin1String("index"))
            return Language::pick(
                QStringLiteral("شاخص (index) %1 در آن نيست"), QStringLiteral("the index %1 is missing"))
                .arg(w.name);
        // An index must match by its CREATE text and by its table.
        if (h->sql != w.sql || h->table != w.table)
            return Language::pick(QStringLiteral("شاخص (index) «%1» با شاخصي که اين برنامه مي سازد فرق دارد"),
                QStringLiteral("the index \"%1\" differs from the one this program makes"))
                .arg(w.name);
    }
    for (const Object &h : have.objects) {
        // sqlite_stat1, written by ANALYZE, is always allowed. sqlite_sequence is allowed only
        // when the expected layout has it. Any other object the layout lacks is reported,
        // including other internal sqlite_ tables.
        const bool own = h.name == QLatin1String("sqlite_stat1")
            || (h.name == QLatin1String("sqlite_sequence") && want.find(h.name));
        if (!own && !want.find(h.name))
            return extraObject(h);
    }
    return {};
}

QString checkHeader(const QString &path, Length length)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Language::pick(QStringLiteral("فايل را نمي توان خواند (دسترسي ندارد يا در دست برنامه ديگري است)"),
            QStringLiteral("the file cannot be read (no permission, or another program holds it)"));
    const QByteArray head = f.read(100);
    // Too short, or without the SQLite magic text; the "empty" message is given only for a
    // zero-length file.
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return f.size() == 0
            ? Language::pick(QStringLiteral("فايل خالي است"), QStringLiteral("the file is empty"))
            : Language::pick(QStringLiteral("قالب فايل از اين برنامه نيست (شايد فايل برنامه ديگري باشد)"),
                QStringLiteral("the file is not in this program's format (perhaps it belongs to another program)"));
    const auto byte = [&head](int at) { return quint8(head.at(at)); };
    // The page size is the big-endian 16-bit value at offset 16, where 1 stands for 65536.
    uint pageSize = qFromBigEndian<quint16>(head.constData() + 16);
    if (pageSize == 1)
        pageSize = 65536;
    // The page size must be a power of two of at least 512, e.g. 4096 passes (4096 & 4095 is 0)
    // and 3000 fails. There must be no reserved bytes per page (offset 20), and the text encoding
    // at offset 56 must be 1, UTF-8.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || byte(20) != 0
        || qFromBigEndian<quint32>(head.constData() + 56) != 1)
        return Language::pick(QStringLiteral("قالب فايل از اين برنامه نيست (شايد فايل برنامه ديگري باشد)"),
            QStringLiteral("the file is not in this program's format (perhaps it belongs to another program)"));
    if (pageSize != uint(PageSize))
        return Language::pick(
            QStringLiteral(
                "اندازه صفحه هاي فايل %1 بايت است و فايلهاي اين برنامه %2 بايت (فايل را برنامه ديگري ساخته است)"),
            QStringLiteral(
                "the file's pages are %1 bytes and this program's are %2 bytes (another program made the file)"))
            .arg(pageSize)
            .arg(PageSize);
    // Bytes 18 and 19 are 2 in WAL mode; a non-empty -wal file beside it then means committed
    // changes may not be in the file itself.
    if ((byte(18) == 2 || byte(19) == 2) && QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return Language::pick(QStringLiteral("بخشي از تغييرات فايل هنوز در فايل -wal کنار آن است و در خود فايل نيست"),
            QStringLiteral("part of the file's changes are still in the -wal file beside it, not in the file itself"));
    if (length == Length::Unknown)
        return {};
    // The page count at offset 28 is valid only when the change counter at offset 24 equals the
    // version-valid-for number at offset 92, and 0 counts as unknown.
    const quint32 pages = qFromBigEndian<quint32>(head.constData() + 28);
    const bool sizeKnown
        = pages > 0 && qFromBigEndian<quint32>(head.constData() + 24) == qFromBigEndian<quint32>(head.constData() + 92);
    // For example, 10 pages of 4096 bytes means 40960 bytes are wanted: a 40000-byte file is
    // incomplete, and with Exact a 45056-byte file is rejected too.
    const quint64 wanted = quint64(pages) * pageSize, have = quint64(f.size());
    if (sizeKnown && have < wanted)
        return Language::pick(QStringLiteral("فايل ناقص است (بخشي از آن از دست رفته است)"),
            QStringLiteral("the file is incomplete (part of it is missing)"));
    // Exact also fails when the header does not state the size; Unknown skips all size checks.
    if (length == Length::Exact && (!sizeKnown || have != wanted))
        return Language::pick(QStringLiteral("طول فايل (%1 بايت) با پايگاه داده اي که در خود دارد (%2 بايت) نمي خواند"),
            QStringLiteral("the file's length (%1 bytes) does not match the database it holds (%2 bytes)"))
            .arg(have)
            .arg(wanted);
    return {};
}

} // namespace SchemaCatalog
