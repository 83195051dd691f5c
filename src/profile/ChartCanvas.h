#pragma once

#include <QWidget>

struct ProfileSheet;

// The chart area of a chart window: paints the window's sheet, scaled to
// the widget.
class ChartCanvas : public QWidget
{
    Q_OBJECT
public:
    ChartCanvas(const ProfileSheet *sheet, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const ProfileSheet *m_sheet;
};
