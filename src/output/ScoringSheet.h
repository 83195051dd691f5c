#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

class QPainter;

// The scoring sheet of one subject: the clinic's name, the subject's
// details, the eight second-order scores, the sixteen raw scores and the
// stens under both norm sets, how many items were left unanswered (and,
// past the limit, that the profile may not be valid), and the clinic's
// address.  Every value is a text printed as it is given (an empty raw score
// prints an empty cell).
struct ScoringSheet {
    QString clinicName;
    QString firstName;
    QString lastName;
    QString age;
    QString sex;
    QString maritalStatus;
    QString group;
    QString date;
    QString education;
    QStringList secondOrder; // Extraversion … Creativity (8)
    QStringList raw; // A … Q4 (16)
    QStringList iranian; // A … Q4
    QStringList foreign; // A … Q4
    QString address;
    int unanswered = -1; // items left unanswered; -1 when not known

    // The design, in twips.
    static constexpr int Width = 9260;
    static constexpr int Height = 12724;

    enum Row { RawRow, IranianRow, ForeignRow };

    void paint(QPainter &painter, const QRectF &page) const;

    // Design twips to page units for a page rectangle.
    static QTransform transform(const QRectF &page);
    // Design places (twips) of the value cells, for checking a printed page.
    static QRectF scoreCell(Row row, int factor);
    static QRectF secondOrderCell(int index);
};
