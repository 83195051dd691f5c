#pragma once

#include <QLabel>

// A field caption whose text carries its colon first (":نام").  It is laid
// out left to right, so the colon stands after the word where a Persian
// reader expects it, and kept against the right edge.  text() stays exactly
// the caption.
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CaptionLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
