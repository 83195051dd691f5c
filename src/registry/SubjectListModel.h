#pragma once

#include <QAbstractTableModel>
#include <QVector>

// The subjects (IDE) as a table of code, first name, last name and group,
// narrowed by one "column = value" filter, in the order they were added.
// Rows are read a page at a time as a view scrolls (canFetchMore /
// fetchMore), so a table of any size opens and filters at once.
class SubjectListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int PageSize = 100;

    explicit SubjectListModel(QObject *parent = nullptr);

    // column: "Code", "FName", "LName" or "Group"; an empty column lists
    // every subject.  The value is compared as text, exactly, except that a
    // name matches with either form of its yeh and kaf (ي ی, ك ک).
    void setFilter(const QString &column, const QString &value);
    void clearFilter() { setFilter(QString(), QString()); }
    QString filterColumn() const { return m_column; }
    QString filterValue() const { return m_value; }
    QString lastError() const { return m_error; }

    QString code(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Row {
        qint64 id;
        QString cells[4];
    };
    QVector<Row> page(qint64 after);

    QString m_column;
    QString m_value;
    QVector<Row> m_rows;
    bool m_atEnd = true;
    QString m_error;
};
