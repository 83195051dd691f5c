/*
 * Exports every subject's scores as CSV or JSON, and finds a subject's stored code from a typed
 * one. selectText builds one query that joins each IDE row with that code's first Answer and
 * Answer2 rows. write steps that query through the SQLite C interface, turns each row's answer
 * cells into AnswerValues and scores them with FactorScores::compute. RowWriter appends each cell
 * to a byte buffer, which flush writes to the device once it passes 1 MiB and again at the end.
 * RowWriter must be called in order: begin, then for each row startRow, each field in the order of
 * columns(), endRow, and finally end.
 */
#include "scoring/ScoresExport.h"

#include "scoring/FactorScores.h"
#include "store/AnswerValue.h"
#include "store/CodeLookup.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QIODevice>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace
{

// The number of detail columns at the start of each result row; the answer cells begin at this
// column index.
constexpr int DetailColumns = 7; // Code, FName, LName, Jens, Sen, Group, Date

const QStringList &detailNames()
{
    static const QStringList names { "Code", "FName", "LName", "Jens", "Sen", "Group", "Date" };
    return names;
}

// With onlyCode the query takes one positional parameter, the code, which write binds as parameter
// 1.
QString selectText(bool onlyCode)
{
    QStringList cols;
    for (const QString &c : detailNames())
        cols << QStringLiteral("i.") + Database::quoted(c);
    for (int n = 1; n <= Schema::ItemCount; ++n) {
        const Schema::ItemPlace place = Schema::itemPlace(n);
        // Each item is read from the table that Schema::itemPlace names for it, prefixed with the
        // alias of that join.
        cols << (place.table == Schema::Answer ? QStringLiteral("a.") : QStringLiteral("b."))
                + Database::quoted(place.column);
    }
    // The first Answer and Answer2 rows of each code, as the windows see them.
    return QStringLiteral("SELECT %1 FROM IDE i"
                          " LEFT JOIN Answer a ON a.rowid ="
                          " (SELECT rowid FROM Answer WHERE Code = i.Code ORDER BY rowid LIMIT 1)"
                          " LEFT JOIN Answer2 b ON b.rowid ="
                          " (SELECT rowid FROM Answer2 WHERE Code = i.Code ORDER BY rowid LIMIT 1)"
                          "%2 ORDER BY i.rowid")
        .arg(cols.join(QLatin1Char(',')), onlyCode ? QStringLiteral(" WHERE i.Code = ?") : QString());
}

// Writes the decimal digits into buf in reverse and then copies them out backwards. For example
// -305 gives u = 305, buf holds "503", and the output is '-' then "305". Negating through long
// long keeps the most negative int from overflowing.
void appendNumber(QByteArray &out, int v)
{
    char buf[16];
    int n = 0;
    unsigned u = v < 0 ? unsigned(-(long long)v) : unsigned(v);
    do {
        buf[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        out.append('-');
    while (n)
        out.append(buf[--n]);
}

// Length of the well-formed UTF-8 sequence at the start of s (1 to 4), or 0.
int utf8Sequence(const unsigned char *s, qsizetype left)
{
    const unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    int n;
    unsigned lowest;
    // Lead bytes C0, C1 and F5 to FF are rejected at once, as is a bare continuation byte (80 to
    // BF).
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three and
    // 0x07 for four.
    unsigned cp = c & (0x7F >> n);
    for (int i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    // This rejects overlong forms, values past U+10FFFF and surrogates. For example E2 82 AC
    // decodes to 0x20AC, which is at least 0x800, so it gives 3. E0 80 80 decodes to 0, below
    // 0x800, so it gives 0.
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// A stored cell as well-formed UTF-8: a file edited outside the program may
// hold bytes that are not text; each such byte becomes U+FFFD, and so does
// a NUL, which would cut the text short for many readers.
QByteArrayView cleanText(QByteArrayView text, QByteArray &scratch)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Fast path: when every byte belongs to a valid sequence, the input view is returned untouched
    // and nothing is copied.
    for (int n; i < size && s[i] != 0 && (n = utf8Sequence(s + i, size - i)) > 0;)
        i += n;
    if (i == size)
        return text;
    // The returned view points into scratch, so it stays valid only until the next call that
    // reuses the same scratch. For example "A\xFFB" becomes "A", U+FFFD, "B".
    scratch.clear();
    scratch.append(text.first(i));
    while (i < size) {
        const int n = s[i] != 0 ? utf8Sequence(s + i, size - i) : 0;
        if (n > 0) {
            scratch.append(text.sliced(i, n));
            i += n;
        } else {
            scratch.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return scratch;
}

// A text beginning like a formula (=, +, -, @, TAB or CR) is turned into a
// plain text for spreadsheets with a leading apostrophe, so that a name
// such as "=cmd|' /C calc'!A0" stays a name when the file is opened.
bool looksLikeFormula(QByteArrayView u)
{
    return !u.isEmpty() && (u[0] == '=' || u[0] == '+' || u[0] == '-' || u[0] == '@' || u[0] == '\t' || u[0] == '\r');
}

void appendCsvText(QByteArray &out, QByteArrayView u)
{
    // Quoting is needed for a comma, a double quote or any byte below 0x20, which includes CR, LF
    // and TAB. The cast stops bytes of 0x80 and above from counting as negative.
    bool quote = false;
    for (char c : u)
        quote = quote || c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20;
    const bool formula = looksLikeFormula(u);
    if (!quote) {
        if (formula)
            out.append('\'');
        out.append(u);
        return;
    }
    out.append('"');
    // The apostrophe goes inside the quotes: -5,2 is written as "'-5,2".
    if (formula)
        out.append('\'');
    for (char c : u) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

void appendJsonText(QByteArray &out, QByteArrayView text)
{
    static const char hex[] = "0123456789abcdef";
    out.append('"');
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.append('\\');
            out.append(c);
        } else if (u < 0x20) {
            out.append("\\u00");
            out.append(hex[u >> 4]);
            out.append(hex[u & 15]);
        } else {
            out.append(c);
        }
    }
    out.append('"');
}

class RowWriter
{
public:
    RowWriter(ScoresExport::Format format)
        : m_json(format == ScoresExport::Format::Json)
    {
    }

    void begin(QByteArray &out)
    {
        if (m_json) {
            out.append('[');
            return;
        }
        // The CSV starts with the UTF-8 byte-order mark, then a header line of the column names.
        out.append("\xEF\xBB\xBF");
        const QStringList cols = ScoresExport::columns();
        for (int i = 0; i < cols.size(); ++i) {
            if (i)
                out.append(',');
            out.append(cols[i].toLatin1());
        }
        out.append("\r\n");
    }

    // An empty JSON export ends as "[]\n". CSV needs nothing after its last row.
    void end(QByteArray &out, bool any) { out.append(m_json ? (any ? "\n]\n" : "]\n") : ""); }

    void startRow(QByteArray &out, bool first)
    {
        m_column = 0;
        if (m_json)
            out.append(first ? "\n{" : ",\n{");
    }
    void endRow(QByteArray &out) { out.append(m_json ? "}" : "\r\n"); }

    void text(QByteArray &out, QByteArrayView t)
    {
        key(out);
        t = cleanText(t, m_scratch);
        m_json ? appendJsonText(out, t) : appendCsvText(out, t);
    }
    void number(QByteArray &out, int v)
    {
        key(out);
        appendNumber(out, v);
    }
    // In CSV a missing value is an empty cell between commas. In JSON it is null under its key.
    void missing(QByteArray &out)
    {
        key(out);
        if (m_json)
            out.append("null");
    }

private:
    // Every field except the first in a row is preceded by a comma. JSON keys are taken from
    // columns() by position, so each row must write exactly as many fields as columns() has, in
    // that order.
    void key(QByteArray &out)
    {
        if (m_column)
            out.append(',');
        if (m_json) {
            out.append('"');
            out.append(keys().at(m_column));
            out.append("\":");
        }
        ++m_column;
    }
    static const QList<QByteArray> &keys()
    {
        static const QList<QByteArray> list = [] {
            QList<QByteArray> k;
            for (const QString &c : ScoresExport::columns())
                k << c.toLatin1();
            return k;
        }();
        return list;
    }

    bool m_json;
    int m_column = 0;
    QByteArray m_scratch;
};

// The error pointer is written without a check, so callers must pass a non-null one; write
// guarantees this with its dummy. A short write counts as a failure and keeps the buffer.
bool flush(QIODevice &out, QByteArray &buf, QString *error)
{
    if (buf.isEmpty())
        return true;
    if (out.write(buf) != buf.size()) {
        *error = out.errorString();
        return false;
    }
    buf.clear();
    return true;
}

} // namespace

QStringList ScoresExport::columns()
{
    // The columns are the seven details, then unanswered, then raw_, iran_ and foreign_ for each
    // factor name, then one column per second-order factor.
    QStringList cols = detailNames();
    cols << QStringLiteral("unanswered");
    for (const char *prefix : { "raw_", "iran_", "foreign_" })
        for (const QString &f : Factor::names())
            cols << QLatin1String(prefix) + f;
    for (int i = 0; i < SecondOrder::Count; ++i)
        cols << SecondOrder::englishName(SecondOrderFactor(i));
    return cols;
}

QString ScoresExport::findCode(const QString &typed, QString *error)
{
    QSqlQuery q(Database::connection(Schema::MainFile));
    q.prepare(QStringLiteral("SELECT 1 FROM IDE WHERE Code = ? LIMIT 1"));
    // Each spelling that CodeLookup offers is tried in turn, and the first one stored in IDE is
    // returned. A failed query stops the search with an empty result.
    for (const QString &code : CodeLookup::spellings(typed)) {
        q.addBindValue(code);
        if (!q.exec()) {
            if (error)
                *error = q.lastError().text();
            return {};
        }
        if (q.next())
            return code;
    }
    return {};
}

namespace
{

// The SQLite handle behind the program's connection to a file: the export
// reads its many answer cells straight from the statement, as UTF-8.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    // Qt's SQLite driver exposes its connection as a QVariant of type "sqlite3*". Any other
    // driver, or no driver, gives nullptr.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

QByteArrayView column(sqlite3_stmt *st, int i)
{
    // For a NULL cell the view is empty with null data.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    return p ? QByteArrayView(p, sqlite3_column_bytes(st, i)) : QByteArrayView();
}

struct Statement {
    sqlite3_stmt *st = nullptr;
    // sqlite3_finalize does nothing when given a null statement, so a failed prepare leaves
    // nothing to release.
    ~Statement() { sqlite3_finalize(st); }
};

} // namespace

bool ScoresExport::write(QIODevice &out, Format format, const QString &code, bool onlyCode, int *rows, QString *error)
{
    // A local string stands in when the caller gives no error pointer, so later code can always
    // assign through it.
    QString dummy;
    if (!error)
        error = &dummy;
    QSqlDatabase db = Database::connection(Schema::MainFile);
    sqlite3 *handle = db.isOpen() ? sqliteHandle(db) : nullptr;
    if (!handle) {
        *error = db.isOpen() ? QStringLiteral("not an SQLite connection") : db.lastError().text();
        return false;
    }
    Statement stmt;
    const QByteArray sql = selectText(onlyCode).toUtf8();
    const QByteArray codeText = code.toUtf8();
    // SQLITE_STATIC tells SQLite not to copy the code bytes, so codeText has to stay alive while
    // the statement is stepped; it lives until the function returns.
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt.st, nullptr) != SQLITE_OK
        || (onlyCode
            && sqlite3_bind_text(stmt.st, 1, codeText.constData(), int(codeText.size()), SQLITE_STATIC) != SQLITE_OK)) {
        *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return false;
    }

    RowWriter w(format);
    QByteArray buf;
    buf.reserve(1 << 20);
    w.begin(buf);
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(stmt.st)) == SQLITE_ROW) {
        int unanswered = 0;
        AnswerValues answers {};
        // Items are numbered from 1 but stored from answers[0]. Cells that read as 0, including
        // NULL cells from a missing answer row, count as unanswered.
        for (int n = 0; n < Schema::ItemCount; ++n) {
            const QByteArrayView a = column(stmt.st, DetailColumns + n);
            answers[n] = quint8(AnswerValue::value(a.data(), int(a.size())));
            if (!answers[n])
                ++unanswered;
        }
        // Column 3 is Jens, the subject's sex, which the scoring uses to choose its tables.
        const QByteArrayView sex = column(stmt.st, 3);
        const FactorScores s = FactorScores::compute(answers, QString::fromUtf8(sex.data(), sex.size()));

        w.startRow(buf, count == 0);
        for (int i = 0; i < DetailColumns; ++i)
            w.text(buf, column(stmt.st, i));
        w.number(buf, unanswered);
        for (const FactorValues *v : { &s.raw, &s.iranian, &s.foreign })
            for (int x : *v)
                w.number(buf, x);
        for (int i = 0; i < SecondOrder::Count; ++i)
            s.secondOrder ? w.number(buf, (*s.secondOrder)[i]) : w.missing(buf);
        w.endRow(buf);
        ++count;
        // Flushing once past 1 MiB bounds memory on large files. A write error stops the export
        // with rows already written.
        if (buf.size() >= (1 << 20) && !flush(out, buf, error))
            return false;
    }
    // Any step result other than SQLITE_DONE means reading stopped partway, and it is reported as
    // an error.
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return false;
    }
    w.end(buf, count > 0);
    if (rows)
        *rows = count;
    return flush(out, buf, error);
}
