#pragma once

#include "profile/ProfileSheet.h"

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;
class QPaintDevice;

// Paints a chart picture on any paint device: a window, an image, a printer
// page or a document picture.  The picture is laid out in design twips and
// scaled as a whole into the target rectangle, keeping its proportions.
class ProfileRenderer
{
public:
    static QSize designSize(ProfileSheet::Kind kind); // twips
    static QColor defaultBackground(ProfileSheet::Kind kind);
    // The part of the design the picture shows (twips): the whole window on
    // screen; for paper or a document, from the chart's first line (or the
    // paired chart's summary lines) to its last, without the empty bands
    // where the window's header and buttons are.
    static QRectF contentRect(const ProfileSheet &sheet);

    // Paints the sheet's content into target (device units), centred and
    // uniformly scaled.
    static void paint(QPainter &painter, const QRectF &target, const ProfileSheet &sheet);
    static void paint(QPaintDevice *device, const ProfileSheet &sheet);

    // The picture at the screen's 15 twips per pixel times scale.
    static QImage image(const ProfileSheet &sheet, double scale = 1.0);

private:
    static void paintDesign(QPainter &p, const ProfileSheet &sheet);
};
