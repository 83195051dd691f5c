/*
 * Shows IDE rows as a table model that loads them a page at a time by rowid. setFilter resets the
 * model and loads the first page. fetchMore appends the page that follows the last loaded rowid
 * until a short page marks the end. page builds one query, runs it once per spelling of a name
 * filter and merges the results in rowid order.
 */
#include "registry/SubjectListModel.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/TextRules.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace
{
// The order here fixes the index of each cell in Row::cells, the SELECT column order and the
// header captions.
const QStringList Columns { QStringLiteral("Code"), QStringLiteral("FName"), QStringLiteral("LName"),
    QStringLiteral("Group") };
}

SubjectListModel::SubjectListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    clearFilter();
}

void SubjectListModel::setFilter(const QString &column, const QString &value)
{
    beginResetModel();
    m_column.clear();
    // The column is matched without regard to case and stored under its canonical spelling. An
    // unknown column leaves the filter empty and drops the value, so every subject is listed.
    for (const QString &c : Columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            m_column = c;
    m_value = m_column.isEmpty() ? QString() : value;
    m_rows = page(-1);
    // A page shorter than PageSize means the table has no more matching rows.
    m_atEnd = m_rows.size() < PageSize;
    endResetModel();
}

QVector<SubjectListModel::Row> SubjectListModel::page(qint64 after)
{
    // A name is found however its yeh and kaf were typed: each spelling is
    // looked up through the column's index on its own, and the pages merged
    // in stored order.
    const bool isName = m_column == QLatin1String("FName") || m_column == QLatin1String("LName");
    const QStringList values = m_column.isEmpty() ? QStringList { QString() }
        : isName                                  ? TextRules::letterSpellings(m_value)
                                                  : QStringList { m_value };
    QStringList cols;
    for (const QString &c : Columns)
        cols << Database::quoted(c);
    const QString where = m_column.isEmpty() ? QString() : Database::quoted(m_column) + QStringLiteral(" = ? AND ");
    // The query pages by key: rows come after the rowid passed in, and -1 starts from the
    // beginning. When a page ends at rowid 250, the next fetch asks for rowid > 250.
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3rowid > ? ORDER BY rowid LIMIT %4")
                            .arg(cols.join(QLatin1Char(',')), Database::quoted(Schema::IDE), where)
                            .arg(PageSize);
    QVector<Row> rows;
    QSqlQuery q(Database::connection(Schema::MainFile));
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_error = q.lastError().text();
        return rows;
    }
    for (const QString &value : values) {
        if (!m_column.isEmpty())
            q.addBindValue(value);
        q.addBindValue(after);
        if (!q.exec()) {
            m_error = q.lastError().text();
            // On failure the page is empty and m_error holds the reason. For fetchMore, an empty
            // page also ends fetching.
            return {};
        }
        while (q.next()) {
            Row r;
            r.id = q.value(0).toLongLong();
            for (int c = 0; c < 4; ++c)
                r.cells[c] = q.value(c + 1).toString();
            rows << r;
        }
    }
    m_error.clear();
    // Each spelling can return up to PageSize rows. With two spellings giving 100 rows each, the
    // 200 are sorted and only the first 100 are kept. The rows dropped have larger rowids, so they
    // are read again by the next fetch after the last kept id.
    if (values.size() > 1) {
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.id < b.id; });
        if (rows.size() > PageSize)
            rows.resize(PageSize);
    }
    return rows;
}

QString SubjectListModel::code(int row) const
{
    // A row outside the loaded range gives an empty code.
    return row >= 0 && row < m_rows.size() ? m_rows[row].cells[0] : QString();
}

int SubjectListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SubjectListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant SubjectListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].cells[index.column()];
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

QVariant SubjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions { QStringLiteral("کد"), QStringLiteral("نام"), QStringLiteral("نام خانوادگي"),
        QStringLiteral("گروه") };
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool SubjectListModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level has rows, so child indexes can never fetch.
    return !parent.isValid() && !m_atEnd;
}

void SubjectListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    const QVector<Row> more = page(m_rows.isEmpty() ? -1 : m_rows.last().id);
    // Set before the empty check, so a failed or empty page stops further fetching.
    m_atEnd = more.size() < PageSize;
    if (more.isEmpty())
        return;
    // For example, with 100 rows loaded and 40 more, rows 100 to 139 are announced.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + more.size() - 1));
    m_rows += more;
    endInsertRows();
}
