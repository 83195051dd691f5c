/*
 * Looks up children of the window by objectName and sets the text of the first one that is a
 * label, line edit, button, plain-text edit or rich-text edit. Children of any other type are
 * skipped.
 */
#include "scoring/ControlText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool setControlText(QWidget *window, const QString &objectName, const QString &text)
{
    if (!window)
        return false;
    for (QWidget *w : window->findChildren<QWidget *>(objectName)) {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setTextFormat(Qt::PlainText); // stored text, never markup
            l->setText(text);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(text);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            b->setText(text);
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            p->setPlainText(text);
        } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
            t->setPlainText(text);
        } else {
            // A matching child of an unhandled type does not count as found; the search moves on
            // to the next child.
            continue;
        }
        return true;
    }
    return false;
}
