#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// A whole table of one database file seen as an ordered list of rows (the
// order rows were added), narrowed by an optional "column = value" filter,
// with one current row whose fields can be read, edited and written back.
//
// All values are text.  Filter values and field values always travel as
// bound parameters, so quotes, % or _ in a code or name are plain text.
// Rows are read lazily: re-reading or filtering a large table reads only the
// rows it needs.
class RecordSet : public QObject
{
    Q_OBJECT
public:
    RecordSet(const QString &fileName, const QString &table, QObject *parent = nullptr);

    QString fileName() const { return m_file; }
    QString table() const { return m_table; }
    QStringList columns() const { return m_columns; }
    QString lastError() const { return m_error; }
    bool isOpen() const { return m_open; }

    // Open / re-read: drops the filter and any unsaved change; the first row
    // becomes current (none when the table is empty).
    bool refresh();

    // Only rows whose column equals value (compared as text).  The column
    // name is matched without regard to case.  The first matching row
    // becomes current; with no match there is none.  Pending edits of the
    // current row are written first.
    bool setFilter(const QString &column, const QString &value);
    bool hasFilter() const { return !m_filterColumn.isEmpty(); }

    int recordCount();
    bool bof() const { return m_currentId < 0 && !m_isNew; } // no current row
    bool hasCurrent() const { return !bof(); }
    qint64 currentId() const { return m_currentId; }

    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    // Starts a new, empty row and makes it current; written by update().
    // False (and no new row) when pending edits of the current row could
    // not be written.
    bool addNew();
    bool isNew() const { return m_isNew; }
    bool isDirty() const { return m_isNew || !m_dirty.isEmpty(); }

    // Writes the current row's changes.  Returns false (and sets lastError)
    // when nothing could be written; the edits then stay pending.
    bool update();
    // Throws away the edits of the current row (a new row is dropped).
    void cancelUpdate();
    // Deletes the current row from the file.
    bool remove();

    QString value(const QString &column) const;
    void setValue(const QString &column, const QString &text);
    bool hasColumn(const QString &column) const { return !resolve(column).isEmpty(); }

signals:
    // Another row (or none) became current, or the current row was re-read.
    void currentChanged();
    // A field of the current row was set through setValue().
    void fieldChanged(const QString &column);

private:
    QString resolve(const QString &column) const;
    bool loadIds();
    bool loadRow(qint64 id);
    void clearRow();
    bool writePending();
    bool fail(const QString &message);

    QString m_file;
    QString m_table;
    QStringList m_columns;
    QString m_keyColumn; // the store-assigned row number column (ID), if any
    bool m_open = false;
    QString m_error;

    QString m_filterColumn;
    QString m_filterValue;

    bool m_idsLoaded = false;
    QVector<qint64> m_ids;
    int m_pos = -1;

    qint64 m_currentId = -1;
    bool m_isNew = false;
    QHash<QString, QString> m_values;
    QSet<QString> m_dirty;
};
