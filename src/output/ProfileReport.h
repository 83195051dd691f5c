#pragma once

#include "output/ClinicDetails.h"
#include "profile/ProfileSheet.h"

#include <QRectF>
#include <QString>

class QPainter;

// The profile report of a chart: the clinic's header, the test date, the
// subject summary line, the chart under its title (which names the norm
// set), how many items were left unanswered (and, past the limit, that the
// profile may not be valid), and the saved interpretation on one page, the
// clinic's address and contact lines at its foot.  An interpretation
// longer than its place goes on over further pages under the same header.
struct ProfileReport {
    ClinicDetails clinic;
    QString testDate;
    QString summary; // one line; two for the paired chart
    ProfileSheet chart; // as prepared for paper; its title names the norm set
    QString interpretation; // empty for the paired chart

    // The design, in twips: the page section and its foot.
    static constexpr int Width = 10800;
    static constexpr int FooterHeight = 1498;

    // Pages needed on a page of this size (any unit, the report is scaled
    // to fit its width).
    int pageCount(const QSizeF &page) const;
    // Paints page `index` into the page rectangle of the painter's device.
    void paint(QPainter &painter, const QRectF &page, int index) const;

    // The design-to-page scale and where the chart goes on the first page
    // (page units).
    static double scale(const QSizeF &page);
    QRectF chartRect(const QRectF &page) const;
};
