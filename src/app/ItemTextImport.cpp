/*
 * Turns a workbook or CSV file into a checked Plan and writes it. prepare gets the rows from
 * readRows, finds the five named columns in the header, checks each later row and the set of item
 * numbers, and only when no problem remains reads the Qu table to list the items whose texts
 * differ. apply then writes just those items inside one Transaction, updating each row or
 * inserting it when none exists. A plan with problems is never compared with the store or written.
 */
#include "app/ItemTextImport.h"

#include "capture/ItemRanges.h"
#include "capture/Workbook.h"
#include "store/Database.h"
#include "store/Language.h"
#include "store/Schema.h"
#include "store/TextRules.h"
#include "store/Transaction.h"

#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

namespace ItemTextImport
{

namespace
{
// This cap applies only to CSV files; workbooks are bounded by the rows, columns and text length
// passed to Workbook::read.
constexpr qint64 MaxCsvSize = 8 * 1024 * 1024;
// The header counts as a row, so at most MaxRows - 1 data lines are accepted.
constexpr int MaxRows = 2000;
constexpr int MaxProblems = 40;

// Also fixes the order of the cells prepare builds for each row: id, question, then the three
// choices.
const QStringList Columns { QStringLiteral("id"), QStringLiteral("QUS"), QStringLiteral("A"), QStringLiteral("B"),
    QStringLiteral("C") };

// The rows of the file as texts, header first; false with a problem when
// the file cannot be read at all.
bool readRows(const QString &path, QList<QStringList> *rows, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem
            = Language::pick(QStringLiteral("فايل خوانده نشد: %1"), QStringLiteral("the file could not be read: %1"))
                  .arg(file.errorString());
        return false;
    }
    // The first bytes are compared with two signatures; a match sends the file to the workbook
    // reader whatever its extension, and any other file is read as CSV.
    const QByteArray magic = file.peek(8);
    if (magic.startsWith("PK\x03\x04") || magic == QByteArray::fromHex("d0cf11e0a1b11ae1")) {
        file.close();
        Workbook::Range keep;
        keep.rows = MaxRows;
        keep.columns = 64;
        keep.maxText = MaxTextLength;
        const Workbook::Result book = Workbook::read(path, QString(), keep);
        if (!book.ok()) {
            *problem = Language::pick(
                QStringLiteral("کارپوشه خوانده نشد: %1"), QStringLiteral("the workbook could not be read: %1"))
                           .arg(Workbook::describe(book, keep));
            return false;
        }
        for (int r = 1; r <= book.sheet.lastRow(); ++r) {
            QStringList row;
            // Each row is read up to keep.columns cells and its empty trailing cells are dropped,
            // so a wholly empty row becomes an empty list and is later skipped as blank.
            for (int c = 1; c <= keep.columns; ++c)
                row << book.sheet.text(r, c);
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            *rows << row;
        }
        return true;
    }
    if (file.size() > MaxCsvSize) {
        *problem
            = Language::pick(QStringLiteral("فايل بيش از اندازه بزرگ است"), QStringLiteral("the file is too large"));
        return false;
    }
    // The whole file is decoded in one call; any invalid UTF-8 sets hasError and refuses the file
    // instead of importing replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError()) {
        *problem = Language::pick(
            QStringLiteral("فايل CSV با کدگذاري UTF-8 نيست"), QStringLiteral("the CSV file is not in UTF-8"));
        return false;
    }
    *rows = parseCsv(text);
    return true;
}

QString choiceName(int column)
{
    // Maps the cell index 2, 3 or 4 to the choice's name for messages; any other index gets the
    // third name.
    if (!Language::isPersian())
        return column == 2 ? QStringLiteral("a") : column == 3 ? QStringLiteral("b") : QStringLiteral("c");
    return column == 2 ? QStringLiteral("الف") : column == 3 ? QStringLiteral("ب") : QStringLiteral("ج");
}
} // namespace

QList<QStringList> parseCsv(const QString &input)
{
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Without a line break indexOf gives -1 and left returns the whole text. Example: a first line
    // id;QUS;A;B;C has four semicolons and no comma, so ';' becomes the separator; a tab wins only
    // with more tabs than the separator chosen so far. Separators inside quotes are counted too.
    const QString firstLine = text.left(text.indexOf(QLatin1Char('\n')));
    QChar sep = QLatin1Char(',');
    for (const QChar c : { QLatin1Char(';'), QLatin1Char('\t') })
        if (firstLine.count(c) > firstLine.count(sep))
            sep = c;
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    auto endRow = [&] {
        row << field;
        field.clear();
        rows << row;
        row.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character and both are consumed;
            // a single quote ends the quoted part.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == sep) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            endRow();
        } else if (c == QLatin1Char('\r')) {
            // CR LF ends the record once, at the LF, and a lone CR ends it by itself; line breaks
            // inside quotes stay in the field.
            if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n'))
                endRow();
        } else {
            field += c;
        }
    }
    // Keeps the last record when the text has no final line break; after a final break nothing is
    // pending and no empty record is added.
    if (!field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

Plan prepare(const QString &path)
{
    Plan plan;
    QList<QStringList> rows;
    QString problem;
    if (!readRows(path, &rows, &problem)) {
        plan.problems << problem;
        return plan;
    }
    // Reaching MaxRows rows, header included, refuses the whole file, so a file of 2000 records is
    // already too long.
    if (rows.size() >= MaxRows) {
        plan.problems << Language::pick(
            QStringLiteral("فايل بيش از %1 سطر دارد"), QStringLiteral("the file has more than %1 lines"))
                             .arg(MaxRows - 1);
        return plan;
    }
    // The header names the columns, in any order.
    QList<int> at;
    const QStringList header = rows.value(0);
    for (const QString &name : Columns) {
        int found = -1;
        // Case and surrounding spaces are ignored; when a name appears twice the last such column
        // is used, and other columns are ignored.
        for (int c = 0; c < header.size(); ++c)
            if (header[c].trimmed().compare(name, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0)
            plan.problems << Language::pick(
                QStringLiteral("سطر اول ستون «%1» را ندارد"), QStringLiteral("the first line has no column \"%1\""))
                                 .arg(name);
        at << found;
    }
    if (!plan.problems.isEmpty()) {
        plan.problems << Language::pick(QStringLiteral("سطر اول بايد نام ستونها را داشته باشد: id, QUS, A, B, C"),
            QStringLiteral("the first line must name the columns: id, QUS, A, B, C"));
        return plan;
    }

    QHash<int, int> seenOn; // item -> line
    QHash<int, Item> items;
    for (int r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        QStringList cells;
        // Cells follow the order of Columns, not of the file, and a short row yields empty cells
        // for the columns it lacks.
        for (int c : at)
            cells << row.value(c).trimmed();
        // A row is blank when all five selected cells are empty after trimming, even if other
        // columns hold text.
        if (cells.join(QString()).isEmpty())
            continue; // blank line
        const int line = r + 1;
        bool tooLong = false;
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c].size() > MaxTextLength) {
                plan.problems << Language::pick(QStringLiteral("سطر %1: متن ستون «%2» بيش از %3 نويسه است"),
                    QStringLiteral("line %1: the text of column \"%2\" is longer than %3 characters"))
                                     .arg(line)
                                     .arg(Columns[c])
                                     .arg(MaxTextLength);
                tooLong = true;
            }
        // An over-long row is not checked further and its item is not marked seen, so it is also
        // reported among the missing items.
        if (tooLong)
            continue;
        bool ok = false;
        const int id = TextRules::toAsciiDigits(cells[0]).toInt(&ok);
        if (!ok || id < 1 || id > Schema::ItemCount) {
            plan.problems << Language::pick(QStringLiteral("سطر %1: «%2» شماره سوال (1 تا %3) نيست"),
                QStringLiteral("line %1: \"%2\" is not an item number (1 to %3)"))
                                 .arg(line)
                                 .arg(cells[0])
                                 .arg(Schema::ItemCount);
            continue;
        }
        // The first row with a number is kept; each later one is reported with the line of the
        // first.
        if (seenOn.contains(id)) {
            plan.problems << Language::pick(QStringLiteral("سطر %1: سوال %2 تکراري است (پيش تر در سطر %3)"),
                QStringLiteral("line %1: item %2 is repeated (first on line %3)"))
                                 .arg(line)
                                 .arg(id)
                                 .arg(seenOn[id]);
            continue;
        }
        seenOn.insert(id, line);
        // Empty texts are reported, but the item still counts as present and is stored in items,
        // so it is not listed again as missing.
        if (cells[1].isEmpty())
            plan.problems << Language::pick(
                QStringLiteral("سطر %1: متن سوال %2 خالي است"), QStringLiteral("line %1: the text of item %2 is empty"))
                                 .arg(line)
                                 .arg(id);
        for (int c = 2; c <= 4; ++c)
            if (cells[c].isEmpty())
                plan.problems << Language::pick(QStringLiteral("سطر %1: گزينه %2 سوال %3 خالي است"),
                    QStringLiteral("line %1: choice %2 of item %3 is empty"))
                                     .arg(line)
                                     .arg(choiceName(c))
                                     .arg(id);
        items.insert(id, Item { id, cells[1], cells[2], cells[3], cells[4] });
    }
    QList<int> missing;
    for (int id = 1; id <= Schema::ItemCount; ++id)
        if (!seenOn.contains(id))
            missing << id;
    if (!missing.isEmpty())
        plan.problems << Language::pick(
            QStringLiteral("%1 سوال در فايل نيست: %2"), QStringLiteral("%1 items are missing from the file: %2"))
                             .arg(missing.size())
                             .arg(ItemRanges::text(missing));
    // Example: 55 problems become the first 40 plus one line for the other 15; the missing-items
    // line, added last, is among those dropped when the list is cut.
    if (plan.problems.size() > MaxProblems) {
        const int more = int(plan.problems.size()) - MaxProblems;
        plan.problems = plan.problems.mid(0, MaxProblems);
        plan.problems
            << Language::pick(QStringLiteral("و %1 مشکل ديگر"), QStringLiteral("and %1 more problems")).arg(more);
    }
    // Past this point every item from 1 to ItemCount was seen exactly once without problems, so
    // items holds each of them.
    if (!plan.problems.isEmpty())
        return plan;

    // What is stored now, to find the items that change.
    QHash<int, QStringList> stored;
    QSqlQuery q(Database::connection(Schema::MainFile));
    if (!q.exec(QStringLiteral("SELECT ID, QUS, A, B, C FROM %1").arg(Database::quoted(Schema::Qu)))) {
        plan.problems << Language::pick(QStringLiteral("متن سوالات فعلي خوانده نشد: %1"),
            QStringLiteral("the current item texts could not be read: %1"))
                             .arg(q.lastError().text());
        return plan;
    }
    while (q.next())
        stored.insert(q.value(0).toInt(),
            { q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString() });
    // An item with no row in the table compares with an empty list, so it is listed as changed and
    // apply later inserts it.
    for (int id = 1; id <= Schema::ItemCount; ++id) {
        const Item &item = items[id];
        plan.items << item;
        if (stored.value(id) != QStringList { item.question, item.a, item.b, item.c })
            plan.changed << id;
    }
    return plan;
}

bool apply(const Plan &plan, QString *error)
{
    // A plan with problems is refused before any transaction starts; its problems become the error
    // text.
    if (!plan.acceptable()) {
        *error = plan.problems.join(QLatin1Char('\n'));
        return false;
    }
    Transaction tx(Schema::MainFile);
    if (!tx.isActive()) {
        *error = tx.lastError();
        return false;
    }
    QSqlDatabase db = Database::connection(Schema::MainFile);
    const QString table = Database::quoted(Schema::Qu);
    for (const Item &item : plan.items) {
        if (!plan.changed.contains(item.id))
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE %1 SET QUS = ?, A = ?, B = ?, C = ? WHERE ID = ?").arg(table));
        for (const QVariant &v :
            { QVariant(item.question), QVariant(item.a), QVariant(item.b), QVariant(item.c), QVariant(item.id) })
            q.addBindValue(v);
        bool ok = q.exec();
        // An update that matched no row means the item is not stored yet, so the same query is
        // prepared again as an insert, which must add exactly one row.
        if (ok && q.numRowsAffected() == 0) {
            q.prepare(QStringLiteral("INSERT INTO %1 (ID, QUS, A, B, C) VALUES (?, ?, ?, ?, ?)").arg(table));
            for (const QVariant &v :
                { QVariant(item.id), QVariant(item.question), QVariant(item.a), QVariant(item.b), QVariant(item.c) })
                q.addBindValue(v);
            ok = q.exec() && q.numRowsAffected() == 1;
        }
        if (!ok) {
            *error = QStringLiteral("item %1: %2").arg(item.id).arg(q.lastError().text());
            return false; // rolled back with the transaction
        }
    }
    // A failing commit is reported with the transaction's own error text.
    if (!tx.commit()) {
        *error = tx.lastError();
        return false;
    }
    return true;
}

} // namespace ItemTextImport
