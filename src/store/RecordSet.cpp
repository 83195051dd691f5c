/*
 * Browses and edits one table of one database file a row at a time in rowid order, like a cursor.
 * refresh opens the table and loads its first row, and setFilter narrows the rows to those where
 * one column equals a value. The move methods step through a lazily loaded list of rowids.
 * setValue records edits, and update writes them; moves, setFilter and addNew write pending edits
 * first, while refresh drops them. m_pos indexes m_ids: -1 means before the first row and
 * m_ids.size() means past the last.
 */
#include "store/RecordSet.h"

#include "store/Database.h"
#include "store/StoreError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

RecordSet::RecordSet(const QString &fileName, const QString &table, QObject *parent)
    : QObject(parent)
    , m_file(fileName)
    , m_table(table)
{
}

// Keeps the described message as the last error and returns false, so callers can end with return
// fail(...).
bool RecordSet::fail(const QString &message)
{
    m_error = StoreError::describe(message, m_file);
    return false;
}

// A case-insensitive lookup that returns the table's own spelling of the column. It returns an
// empty string when the table has no such column or has not been opened yet.
QString RecordSet::resolve(const QString &column) const
{
    for (const QString &c : m_columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return {};
}

// Resets the filter, the rowid list and any unsaved edits before reopening, so a failed refresh
// leaves no current row. The first row is fetched on its own, without listing every rowid.
bool RecordSet::refresh()
{
    m_filterColumn.clear();
    m_filterValue.clear();
    m_idsLoaded = false;
    m_ids.clear();
    m_pos = -1;
    clearRow();
    m_error.clear();

    QSqlDatabase db = Database::connection(m_file);
    if (!db.isOpen()) {
        m_open = false;
        emit currentChanged();
        return fail(QStringLiteral("%1: %2").arg(m_file, db.lastError().text()));
    }
    QString error;
    const QStringList cols = Database::columns(db, m_table, &error);
    if (cols.isEmpty()) {
        m_open = false;
        emit currentChanged();
        return fail(error.isEmpty() ? QStringLiteral("%1: no table %2").arg(m_file, m_table) : error);
    }
    m_keyColumn = Database::integerKey(db, m_table);
    m_columns = cols;
    m_open = true;

    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(Database::quoted(m_table)))) {
        emit currentChanged();
        return fail(q.lastError().text());
    }
    if (q.next()) {
        m_pos = 0;
        loadRow(q.value(0).toLongLong());
    }
    emit currentChanged();
    return true;
}

// An unknown column still installs the filter, with an empty list marked loaded, so later moves
// find no rows until a refresh or a valid filter.
bool RecordSet::setFilter(const QString &column, const QString &value)
{
    if (!m_open && !refresh())
        return false;
    // Pending edits are written under the old filter first; if they cannot be, the filter stays as
    // it was.
    if (!writePending())
        return false;
    const QString col = resolve(column);
    clearRow();
    m_ids.clear();
    m_pos = -1;
    if (col.isEmpty()) {
        m_filterColumn = column;
        m_filterValue = value;
        m_idsLoaded = true;
        emit currentChanged();
        return fail(QStringLiteral("%1: no column %2").arg(m_table, column));
    }
    m_filterColumn = col;
    m_filterValue = value;
    m_idsLoaded = false;
    const bool ok = loadIds();
    if (ok && !m_ids.isEmpty()) {
        m_pos = 0;
        loadRow(m_ids.first());
    }
    emit currentChanged();
    return ok;
}

// Returns at once when the list is cached. Otherwise it lists the matching rowids in order and
// finds the current row's place again, which is how a position left unknown by moveLast is
// restored (-1 if the row no longer matches).
bool RecordSet::loadIds()
{
    if (m_idsLoaded)
        return true;
    m_ids.clear();
    QSqlQuery q(Database::connection(m_file));
    q.setForwardOnly(true);
    if (m_filterColumn.isEmpty()) {
        q.prepare(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(Database::quoted(m_table)));
    } else {
        q.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid")
                      .arg(Database::quoted(m_table), Database::quoted(m_filterColumn)));
        q.addBindValue(m_filterValue);
    }
    if (!q.exec())
        return fail(q.lastError().text());
    while (q.next())
        m_ids.append(q.value(0).toLongLong());
    m_idsLoaded = true;
    if (m_currentId >= 0)
        m_pos = m_ids.indexOf(m_currentId);
    return true;
}

int RecordSet::recordCount()
{
    if (!m_open)
        return 0;
    if (m_idsLoaded)
        return m_ids.size();
    QSqlQuery q(Database::connection(m_file));
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoted(m_table))) || !q.next())
        return 0;
    return q.value(0).toInt();
}

void RecordSet::clearRow()
{
    m_currentId = -1;
    m_isNew = false;
    m_values.clear();
    m_dirty.clear();
}

// Column 0 is the selected rowid and is skipped, so m_values holds only the table's columns, and a
// NULL becomes a null string. The row is cleared first, so after a failure no row is current.
bool RecordSet::loadRow(qint64 id)
{
    clearRow();
    QSqlQuery q(Database::connection(m_file));
    q.prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(Database::quoted(m_table)));
    q.addBindValue(id);
    if (!q.exec())
        return fail(q.lastError().text());
    if (!q.next())
        return fail(QStringLiteral("%1: row %2 is gone").arg(m_table).arg(id));
    const QSqlRecord rec = q.record();
    for (int i = 1; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i);
        m_values.insert(name, q.value(i).isNull() ? QString() : q.value(i).toString());
    }
    m_currentId = id;
    return true;
}

bool RecordSet::writePending()
{
    if (!isDirty())
        return true;
    return update();
}

bool RecordSet::moveFirst()
{
    if (!writePending() || !loadIds())
        return false;
    m_pos = m_ids.isEmpty() ? -1 : 0;
    const bool ok = m_pos < 0 ? (clearRow(), true) : loadRow(m_ids[m_pos]);
    emit currentChanged();
    return ok;
}

bool RecordSet::moveLast()
{
    if (!writePending())
        return false;
    if (!m_idsLoaded && m_filterColumn.isEmpty() && m_open) {
        // The whole table: the last row is found without listing every row
        // (its place in the list is worked out when it is next needed).
        QSqlQuery q(Database::connection(m_file));
        if (!q.exec(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid DESC LIMIT 1").arg(Database::quoted(m_table))))
            return fail(q.lastError().text());
        const bool ok = q.next() ? loadRow(q.value(0).toLongLong()) : (clearRow(), true);
        // m_pos stays -1 even though a row is current; loadIds fills in its place later.
        m_pos = -1;
        emit currentChanged();
        return ok;
    }
    if (!loadIds())
        return false;
    m_pos = m_ids.size() - 1;
    const bool ok = m_pos < 0 ? (clearRow(), true) : loadRow(m_ids[m_pos]);
    emit currentChanged();
    return ok;
}

bool RecordSet::moveNext()
{
    if (!writePending() || !loadIds())
        return false;
    // Stepping past the end leaves m_pos at m_ids.size() with no current row and returns false.
    if (m_pos + 1 >= m_ids.size()) {
        m_pos = m_ids.size();
        clearRow();
        emit currentChanged();
        return false;
    }
    ++m_pos;
    const bool ok = loadRow(m_ids[m_pos]);
    emit currentChanged();
    return ok;
}

bool RecordSet::movePrevious()
{
    if (!writePending() || !loadIds())
        return false;
    if (m_pos <= 0) {
        m_pos = -1;
        clearRow();
        emit currentChanged();
        return false;
    }
    --m_pos;
    const bool ok = loadRow(m_ids[m_pos]);
    emit currentChanged();
    return ok;
}

bool RecordSet::addNew()
{
    if (!m_open && !refresh())
        return false;
    // Edits of the current row are written first; if they cannot be, they
    // stay current rather than being dropped for the new row.
    if (!writePending())
        return false;
    // m_pos is kept, so cancelUpdate can return to the row that was current.
    clearRow();
    m_isNew = true;
    emit currentChanged();
    return true;
}

void RecordSet::cancelUpdate()
{
    // A new row is dropped and the row at m_pos is reloaded; an edited existing row is reread from
    // the file, which discards its edits.
    if (m_isNew) {
        clearRow();
        if (m_idsLoaded && m_pos >= 0 && m_pos < m_ids.size())
            loadRow(m_ids[m_pos]);
    } else if (!m_dirty.isEmpty() && m_currentId >= 0) {
        loadRow(m_currentId);
    }
    emit currentChanged();
}

QString RecordSet::value(const QString &column) const
{
    const QString col = resolve(column);
    return col.isEmpty() ? QString() : m_values.value(col);
}

void RecordSet::setValue(const QString &column, const QString &text)
{
    const QString col = resolve(column);
    if (col.isEmpty() || bof() || col == m_keyColumn)
        return; // the store assigns the row number
    // An unchanged value is not marked dirty. The contains test lets an empty text still count as
    // an edit to a column not yet loaded, as on a new row.
    if (m_values.value(col) == text && m_values.contains(col))
        return;
    m_values.insert(col, text);
    m_dirty.insert(col);
    emit fieldChanged(col);
}

bool RecordSet::update()
{
    if (!m_open)
        return fail(QStringLiteral("%1 is not open").arg(m_table));
    if (bof())
        return fail(QStringLiteral("%1: no current row").arg(m_table));
    QSqlQuery q(Database::connection(m_file));
    // Sorted so the statement text is the same for the same set of edited columns, whatever the
    // set's order; the values are bound in that same order, and for an update the rowid is bound
    // last.
    QStringList cols(m_dirty.cbegin(), m_dirty.cend());
    std::sort(cols.begin(), cols.end());
    if (m_isNew) {
        QStringList names, marks;
        for (const QString &c : cols) {
            names << Database::quoted(c);
            marks << QStringLiteral("?");
        }
        // A new row with no edits is inserted with the table's defaults.
        q.prepare(cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::quoted(m_table))
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(Database::quoted(m_table), names.join(','), marks.join(',')));
    } else {
        if (cols.isEmpty())
            return true;
        QStringList sets;
        for (const QString &c : cols)
            sets << Database::quoted(c) + QStringLiteral(" = ?");
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Database::quoted(m_table), sets.join(',')));
    }
    for (const QString &c : cols)
        q.addBindValue(m_values.value(c));
    if (!m_isNew)
        q.addBindValue(m_currentId);
    if (!q.exec())
        return fail(QStringLiteral("%1: %2").arg(m_table, q.lastError().text()));
    // A write that changed less than it should (a row gone, or one the file
    // skipped) is a failure.
    if (q.numRowsAffected() != 1)
        return fail(m_isNew ? QStringLiteral("%1: the new row was not written").arg(m_table)
                            : QStringLiteral("%1: row %2 is gone").arg(m_table).arg(m_currentId));
    if (m_isNew) {
        // The inserted rowid becomes the current row. The integer key column, if there is one, is
        // filled with it, so value() shows it without a reload.
        m_currentId = q.lastInsertId().toLongLong();
        m_isNew = false;
        if (!m_keyColumn.isEmpty())
            m_values.insert(m_keyColumn, QString::number(m_currentId));
        // When the list is loaded, the new row is appended only if it matches the filter;
        // otherwise m_pos is left as it was.
        if (m_idsLoaded) {
            const bool visible = m_filterColumn.isEmpty() || m_values.value(m_filterColumn) == m_filterValue;
            if (visible) {
                m_ids.append(m_currentId);
                m_pos = m_ids.size() - 1;
            }
        }
    }
    m_dirty.clear();
    m_error.clear();
    return true;
}

bool RecordSet::remove()
{
    // Removing an unsaved new row just cancels it.
    if (m_isNew) {
        cancelUpdate();
        return true;
    }
    if (m_currentId < 0)
        return fail(QStringLiteral("%1: no current row").arg(m_table));
    QSqlQuery q(Database::connection(m_file));
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoted(m_table)));
    q.addBindValue(m_currentId);
    if (!q.exec())
        return fail(QStringLiteral("%1: %2").arg(m_table, q.lastError().text()));
    if (q.numRowsAffected() != 1)
        return fail(QStringLiteral("%1: row %2 stayed").arg(m_table).arg(m_currentId));
    loadIds();
    const int at = m_ids.indexOf(m_currentId);
    if (at >= 0)
        m_ids.remove(at);
    clearRow();
    // The row after the deleted one becomes current, or the one before it.
    m_pos = qMin(at < 0 ? m_pos : at, int(m_ids.size()) - 1);
    if (m_pos >= 0)
        loadRow(m_ids[m_pos]);
    emit currentChanged();
    return true;
}
