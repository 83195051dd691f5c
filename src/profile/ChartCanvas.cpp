/*
 * Paints a chart window's sheet: fills the widget with the sheet's background, or the renderer's
 * default for its kind, then has ProfileRenderer paint the sheet scaled to the widget.
 */
#include "profile/ChartCanvas.h"

#include "profile/ProfileRenderer.h"

#include <QPainter>

ChartCanvas::ChartCanvas(const ProfileSheet *sheet, QWidget *parent)
    : QWidget(parent)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("ChartCanvas"));
    // The fill below covers every pixel, so Qt need not erase the widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(),
        m_sheet->background.isValid() ? m_sheet->background : ProfileRenderer::defaultBackground(m_sheet->kind));
    ProfileRenderer::paint(p, QRectF(rect()), *m_sheet);
}
