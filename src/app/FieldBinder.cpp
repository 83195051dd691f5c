/*
 * Keeps one binding per control in a hash and moves text both ways between the controls and a
 * record set's current row. bind() connects the control's change signal to edited(), which writes
 * into the row. It also connects each record set's currentChanged, once, to refresh(), which calls
 * show() for every control of that set. show() raises m_showing, so the change signals fired by
 * its own setters are not written back. store() copies every non-label control into the row.
 */
#include "app/FieldBinder.h"

#include "store/RecordSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

FieldBinder::FieldBinder(QObject *parent)
    : QObject(parent)
{
}

void FieldBinder::bind(QWidget *control, RecordSet *rs, const QString &column)
{
    const bool known = m_bindings.contains(control);
    // A rebind to the same record set needs no new connection to currentChanged.
    const bool sameSet = known && m_bindings.value(control).recordSet == rs;
    m_bindings.insert(control, { rs, column });
    if (!sameSet) {
        bool setConnected = false;
        // currentChanged is connected only when no other control is bound to this record set yet.
        // For example, eight edits bound to one settings set give one connection, and refresh runs
        // once per row change rather than eight times.
        for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
            setConnected = setConnected || (it.key() != control && it.value().recordSet == rs);
        if (!setConnected)
            connect(rs, &RecordSet::currentChanged, this, [this, rs] { refresh(rs); });
    }
    // Signals are connected only on a control's first bind; a rebind changes only the set and
    // column that edited() and show() use.
    if (!known) {
        // The entry goes when the control is destroyed, so refresh() and store() never reach a
        // deleted widget through the hash.
        connect(control, &QObject::destroyed, this, [this, control] { m_bindings.remove(control); });
        if (auto *e = qobject_cast<QLineEdit *>(control))
            connect(e, &QLineEdit::textChanged, this, [this, e](const QString &t) { edited(e, t); });
        else if (auto *c = qobject_cast<QComboBox *>(control))
            connect(c, &QComboBox::currentTextChanged, this, [this, c](const QString &t) { edited(c, t); });
        else if (auto *b = qobject_cast<QCheckBox *>(control))
            connect(b, &QCheckBox::toggled, this,
                [this, b](bool on) { edited(b, on ? QStringLiteral("1") : QStringLiteral("0")); });
        else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
            connect(p, &QPlainTextEdit::textChanged, this, [this, p] { edited(p, p->toPlainText()); });
        else if (auto *t = qobject_cast<QTextEdit *>(control))
            connect(t, &QTextEdit::textChanged, this, [this, t] { edited(t, t->toPlainText()); });
    }
    show(control, m_bindings.value(control));
}

void FieldBinder::unbind(QWidget *control)
{
    m_bindings.remove(control);
}

void FieldBinder::refresh(RecordSet *rs)
{
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        if (it.value().recordSet == rs)
            show(it.key(), it.value());
}

void FieldBinder::store(RecordSet *rs)
{
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        if (it.value().recordSet == rs && !qobject_cast<const QLabel *>(it.key()))
            rs->setValue(it.value().column, shown(it.key()));
}

QString FieldBinder::shown(const QWidget *control)
{
    if (auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(control))
        return c->currentText();
    if (auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *p = qobject_cast<const QPlainTextEdit *>(control))
        return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(control))
        return t->toPlainText();
    // Controls of other kinds give an empty string.
    return {};
}

void FieldBinder::show(QWidget *control, const Binding &b)
{
    // A record set that is gone (the QPointer reads null) shows as empty text.
    const QString text = b.recordSet ? b.recordSet->value(b.column) : QString();
    m_showing = true;
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        // Setting only a different text leaves the cursor where the user has it while typing.
        if (e->text() != text)
            e->setText(text);
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
    } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // Both "1" and "-1" count as checked, with surrounding blanks ignored; anything else,
        // empty included, is unchecked.
        box->setChecked(text.trimmed() == QLatin1String("1") || text.trimmed() == QLatin1String("-1"));
    } else if (auto *l = qobject_cast<QLabel *>(control)) {
        l->setTextFormat(Qt::PlainText); // stored text, never markup
        l->setText(text);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(control)) {
        if (p->toPlainText() != text)
            p->setPlainText(text);
    } else if (auto *t = qobject_cast<QTextEdit *>(control)) {
        if (t->toPlainText() != text)
            t->setPlainText(text);
    }
    m_showing = false;
}

void FieldBinder::edited(QWidget *control, const QString &text)
{
    // Changes caused by show() itself are not written back into the row.
    if (m_showing)
        return;
    const auto it = m_bindings.constFind(control);
    // Controls no longer bound, or whose record set is gone, change nothing.
    if (it == m_bindings.constEnd() || !it->recordSet)
        return;
    it->recordSet->setValue(it->column, text);
}
