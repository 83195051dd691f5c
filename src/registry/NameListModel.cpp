/*
 * List model of one column's distinct names, read lazily. nextPage reads up to PageSize distinct
 * values greater than the last one read and drops any whose Persian-letter form is already listed;
 * fetchMore appends such pages as a view asks for more. startingWith runs its own prefix query for
 * completion and leaves the paged state untouched.
 */
#include "registry/NameListModel.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/TextRules.h"

#include <QSqlQuery>
#include <algorithm>

NameListModel::NameListModel(const QString &column, QObject *parent)
    : QAbstractListModel(parent)
    , m_column(column == QLatin1String("LName") ? QStringLiteral("LName") : QStringLiteral("FName"))
{
    reload();
}

void NameListModel::reload()
{
    beginResetModel();
    m_values.clear();
    m_seen.clear();
    m_lastRead.clear();
    m_atEnd = false;
    // A page can bring no new names when all of them repeat earlier spellings, so reading goes on
    // until a name arrives or the column ends.
    while (m_values.isEmpty() && !m_atEnd)
        m_values = nextPage();
    endResetModel();
}

QStringList NameListModel::nextPage()
{
    QStringList values;
    QSqlQuery q(Database::connection(Schema::MainFile));
    q.setForwardOnly(true);
    const QString col = Database::quoted(m_column);
    // Distinct values through the column's index, from where the last page
    // ended.
    q.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 > ? ORDER BY %1 LIMIT %3")
                  .arg(col, Database::quoted(Schema::IDE))
                  .arg(PageSize));
    // The first page starts above the empty string, so empty names are never listed; m_lastRead is
    // null only after reload cleared it.
    q.addBindValue(m_lastRead.isNull() ? QString(QLatin1String("")) : m_lastRead);
    int read = 0;
    if (q.exec()) {
        while (q.next()) {
            const QString value = q.value(0).toString();
            ++read;
            // m_lastRead advances on every row, skipped duplicates included, so the next page
            // starts past them.
            m_lastRead = value;
            // A name written once with the Arabic and once with the Persian
            // yeh or kaf is one name: listed once, as first met.
            if (!m_seen.contains(TextRules::persianLetters(value))) {
                m_seen.insert(TextRules::persianLetters(value));
                values << value;
            }
        }
    }
    // A short page means the column is exhausted; a full page of 100 rows can still be followed by
    // an empty page, which then sets m_atEnd.
    m_atEnd = read < PageSize;
    return values;
}

QStringList NameListModel::startingWith(const QString &prefix, int limit) const
{
    QStringList values;
    // An empty prefix gives no completions rather than the whole column.
    if (prefix.isEmpty())
        return values;
    QSqlQuery q(Database::connection(Schema::MainFile));
    q.setForwardOnly(true);
    const QString col = Database::quoted(m_column);
    q.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 >= ? AND %1 < ? ORDER BY %1 LIMIT %3")
                  .arg(col, Database::quoted(Schema::IDE))
                  .arg(limit));
    // The prefix however its yeh and kaf were typed, each spelling through
    // the index; every name once.
    QSet<QString> seen;
    for (const QString &spelling : TextRules::letterSpellings(prefix)) {
        q.addBindValue(spelling);
        // For example, the prefix "Ali" covers "Ali" and "Alireza" but not "Alj".
        q.addBindValue(spelling + QChar(0xDBFF) + QChar(0xDFFF)); // past every text starting with it
        if (!q.exec())
            continue;
        while (q.next()) {
            const QString value = q.value(0).toString();
            if (!seen.contains(TextRules::persianLetters(value))) {
                seen.insert(TextRules::persianLetters(value));
                values << value;
            }
        }
    }
    // Results from several spellings are merged and sorted by their Persian-letter form so they
    // read as one list. The limit is applied only after sorting, because each spelling's query may
    // return up to limit names.
    std::sort(values.begin(), values.end(),
        [](const QString &a, const QString &b) { return TextRules::persianLetters(a) < TextRules::persianLetters(b); });
    return values.mid(0, limit);
}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_values.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_values[index.row()];
    return {};
}

bool NameListModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the flat root has rows, and more can be fetched until a short page sets m_atEnd.
    return !parent.isValid() && !m_atEnd;
}

void NameListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    QStringList more;
    while (more.isEmpty() && !m_atEnd) // a page may hold only names listed already
        more = nextPage();
    // Reaching the end without a new name inserts no rows.
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_values.size()), int(m_values.size() + more.size() - 1));
    m_values += more;
    endInsertRows();
}
