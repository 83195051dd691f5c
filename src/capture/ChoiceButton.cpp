/*
 * A radio button that forms a group only through a list of buttons. With auto-exclusivity off,
 * mark sets the one checked button and marked reads it back. A click can only check, a double
 * click can be reported as a signal, the whole widget rect takes clicks, and the painting puts the
 * indicator beside a caption that wraps.
 */
#include "capture/ChoiceButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

ChoiceButton::ChoiceButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    // Buttons sharing a parent do not uncheck each other by themselves; mark does that for the
    // list it is given.
    setAutoExclusive(false);
}

void ChoiceButton::mark(const QList<ChoiceButton *> &buttons, int index)
{
    // An index of -1, or one past the list, leaves every button unchecked.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == index);
}

int ChoiceButton::marked(const QList<ChoiceButton *> &buttons)
{
    // Returns the first checked button's index, or -1 when none is checked.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

// A click on a checked button keeps it checked instead of toggling it off.
void ChoiceButton::nextCheckState()
{
    setChecked(true);
}

void ChoiceButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_reportsDoubleClick && event->button() == Qt::LeftButton) {
        // The press before this event made the button down; releasing it
        // must not count as one more click.
        setDown(false);
        event->accept();
        emit doubleClicked();
        return;
    }
    QRadioButton::mouseDoubleClickEvent(event);
}

bool ChoiceButton::hitButton(const QPoint &pos) const
{
    // The whole widget rect counts as the button, including the empty space beside a short
    // caption.
    return rect().contains(pos);
}

void ChoiceButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOption back;
    back.initFrom(this);
    p.drawPrimitive(QStyle::PE_Widget, back); // a style sheet's background
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    // The indicator alone, centred vertically on the first line.
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, this);
    QStyleOptionButton ind = opt;
    const int lineHeight = fontMetrics().height();
    // A button no taller than one line plus 8 pixels centres the indicator. A taller one aligns it
    // with the first text line; for example, line height 20 and indicator 14 give top 3 + 4 = 7.
    const int top = height() <= lineHeight + 8 ? (height() - indicator.height()) / 2
                                               : qMax(0, (lineHeight - indicator.height()) / 2 + 4);
    ind.rect = QRect(indicator.x(), top, indicator.width(), indicator.height());
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, ind);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
    if (caption.isEmpty())
        return;
    // The caption starts 8 pixels past the indicator, on the indicator's side: on the right in
    // right-to-left layouts.
    const int gap = indicator.width() + 8;
    QRect textRect = rect().adjusted(4, 2, -4, -2);
    if (isRightToLeft())
        textRect.setRight(width() - gap);
    else
        textRect.setLeft(gap);
    const Qt::Alignment side = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    const bool oneLine = height() <= lineHeight + 8;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // AlignAbsolute keeps "right" meaning the physical right edge, whatever the layout direction;
    // taller buttons wrap the caption from the top.
    p.drawText(textRect, int(side | Qt::AlignAbsolute | (oneLine ? Qt::AlignVCenter : Qt::AlignTop)) | Qt::TextWordWrap,
        caption);
}
