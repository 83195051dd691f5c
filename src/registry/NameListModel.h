#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QStringList>

// The distinct non-empty values of one column of the subjects (IDE), each
// once (a name with the Arabic yeh or kaf and the same name with the Persian
// ones count as one), in text order, read a page at a time as a list
// scrolls: the entries of a name picker.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    // column: "FName" or "LName".
    explicit NameListModel(const QString &column, QObject *parent = nullptr);

    void reload(); // after subjects were added or deleted

    // Up to `limit` values starting with prefix (its yeh and kaf in either
    // form), for completion as one types.
    QStringList startingWith(const QString &prefix, int limit) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    // The names of the next page that are not listed yet.
    QStringList nextPage();

    QString m_column;
    QStringList m_values;
    QSet<QString> m_seen; // listed names, with Persian letters
    QString m_lastRead; // the last value read, where the next page starts
    bool m_atEnd = true;
};
