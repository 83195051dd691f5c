#pragma once

#include "output/ClinicDetails.h"
#include "profile/ProfileSheet.h"

#include <QImage>
#include <QString>

// The chart put into a word-processor document, as on the printed report:
// the clinic's header (logo, name, title) and foot (address, contacts) on
// every page; the test date, the summary line (the paired chart has its
// two inside its picture), the chart's title naming its norm set, the chart
// picture, how many items were left unanswered (and, past the limit, that
// the profile may not be valid), and the saved interpretation.
namespace WordExport
{

struct Content {
    ClinicDetails clinic;
    QString testDate;
    QString summary; // empty for the paired chart
    QString title; // the chart's title
    QImage picture; // the chart as prepared for the document
    int pictureWidthTwips = 0; // its width in the document (at most the text column)
    QStringList notes; // unanswered items, one line per subject
    QStringList caveats; // past the limit of unanswered items
    QString interpretation; // empty for the paired chart
};

// The content of a chart: chart is the window's sheet as drawn on screen.
Content content(const ProfileSheet &chart, const ClinicDetails &clinic, const QString &testDate, const QString &summary,
    const QString &interpretation);

// Writes the document to path, replacing an existing file only once the
// new one is complete.
bool writeTo(const QString &path, const Content &content, QString *error);

// The name the documents' file names begin with.
inline const QString BaseName = QStringLiteral("pallora16IR");

// Where the documents go: the user's documents folder.
QString documentsFolder();

// A subject code as part of a file name: letters, digits, '-' and '_' only,
// so that no code can name a file elsewhere ("subject" when none is left).
QString fileNamePart(const QString &code);

} // namespace WordExport
