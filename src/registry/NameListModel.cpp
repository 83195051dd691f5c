#include "registry/NameListModel.h"

#include "store/Database.h"
#include "store/Schema.h"

#include <QSqlQuery>

NameListModel::NameListModel(const QString &column, QObject *parent)
    : QAbstractListModel(parent)
    , m_column(column == QLatin1String("LName") ? QStringLiteral("LName") : QStringLiteral("FName"))
{
    reload();
}

void NameListModel::reload()
{
    beginResetModel();
    m_values = page(nullptr);
    m_atEnd = m_values.size() < PageSize;
    endResetModel();
}

QStringList NameListModel::page(const QString *after) const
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
    q.addBindValue(after ? *after : QString(QLatin1String("")));
    if (q.exec())
        while (q.next())
            values << q.value(0).toString();
    return values;
}

QStringList NameListModel::startingWith(const QString &prefix, int limit) const
{
    QStringList values;
    if (prefix.isEmpty())
        return values;
    QSqlQuery q(Database::connection(Schema::MainFile));
    q.setForwardOnly(true);
    const QString col = Database::quoted(m_column);
    q.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 >= ? AND %1 < ? ORDER BY %1 LIMIT %3")
                  .arg(col, Database::quoted(Schema::IDE))
                  .arg(limit));
    q.addBindValue(prefix);
    q.addBindValue(prefix + QChar(0xDBFF) + QChar(0xDFFF)); // past every text starting with prefix
    if (q.exec())
        while (q.next())
            values << q.value(0).toString();
    return values;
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
    return !parent.isValid() && !m_atEnd;
}

void NameListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd || m_values.isEmpty())
        return;
    const QStringList more = page(&m_values.last());
    m_atEnd = more.size() < PageSize;
    if (more.isEmpty())
        return;
    beginInsertRows({}, int(m_values.size()), int(m_values.size() + more.size() - 1));
    m_values += more;
    endInsertRows();
}
