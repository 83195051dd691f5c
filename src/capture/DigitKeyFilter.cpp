/*
 * Drops any typed character that is not a digit from the field it watches, with a beep and a
 * notice. install() gives the filter the field as its parent, so the filter is deleted together
 * with the field.
 */
#include "capture/DigitKeyFilter.h"

#include "app/Prompts.h"
#include "store/TextRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

DigitKeyFilter::DigitKeyFilter(QObject *parent)
    : QObject(parent)
{
}

void DigitKeyFilter::install(QWidget *field)
{
    field->installEventFilter(new DigitKeyFilter(field));
}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Keys that type nothing, and Ctrl or Alt chords, pass so that shortcuts still reach the
    // field.
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.front();
    // QChar(8) and QChar(13) are Backspace and carriage return; other non-printable characters
    // pass too.
    if (TextRules::isDigit(c) || c == QChar(8) || c == QChar(13) || !c.isPrint())
        return false;
    QApplication::beep();
    auto *w = qobject_cast<QWidget *>(watched);
    ShowNotice(w ? w->window() : nullptr, QStringLiteral("شما بايد عدد وارد كنيد"));
    // Returning true consumes the key, so the field never receives it.
    return true;
}
