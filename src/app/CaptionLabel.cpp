#include "app/CaptionLabel.h"

#include <QPainter>
#include <QTextOption>

CaptionLabel::CaptionLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setAlignment(Qt::AlignVCenter | Qt::AlignRight | Qt::AlignAbsolute);
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QTextOption option(alignment());
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(contentsRect(), text(), option);
}
