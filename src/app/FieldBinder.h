#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class RecordSet;

// Ties controls to columns of a record set's current row: the control shows
// the column, and a change of the control's text (typed or set by the
// program) changes the current row, to be written by RecordSet::update().
// Handles QLineEdit, QComboBox, QCheckBox ("1"/"0"), QLabel, QPlainTextEdit
// and QTextEdit (plain text).
class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(QObject *parent = nullptr);

    // Binds (or rebinds) a control; it shows the column at once.
    void bind(QWidget *control, RecordSet *recordSet, const QString &column);
    void unbind(QWidget *control);

    // Shows the current row again in every control bound to the record set.
    void refresh(RecordSet *recordSet);
    // The other way round: puts what every control bound to the record set
    // shows into its current row (for a row started after the form was
    // filled).
    void store(RecordSet *recordSet);

private:
    struct Binding {
        QPointer<RecordSet> recordSet;
        QString column;
    };
    void show(QWidget *control, const Binding &b);
    static QString shown(const QWidget *control);
    void edited(QWidget *control, const QString &text);

    QHash<QWidget *, Binding> m_bindings;
    bool m_showing = false;
};
