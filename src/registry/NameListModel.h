#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The distinct non-empty values of one column of the subjects (IDE), each
// once, in text order, read a page at a time as a list scrolls: the entries
// of a name picker.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    // column: "FName" or "LName".
    explicit NameListModel(const QString &column, QObject *parent = nullptr);

    void reload(); // after subjects were added or deleted

    // Up to `limit` values starting with prefix, for completion as one types.
    QStringList startingWith(const QString &prefix, int limit) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QStringList page(const QString *after) const;

    QString m_column;
    QStringList m_values;
    bool m_atEnd = true;
};
