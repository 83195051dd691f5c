/*
 * Draws the caption over its styled background and frame, laid out left to right with the label's
 * own alignment, so a text that carries its colon first shows the colon after the word.
 */
#include "app/CaptionLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextOption>

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // AlignAbsolute keeps "right" meaning the right edge even inside a right-to-left window.
    setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Background and border as styled (skinned labels have both).
    QStyleOption styleOption;
    styleOption.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &styleOption, &p, this);
    drawFrame(&p);
    QTextOption option(alignment());
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(contentsRect(), text(), option);
}
