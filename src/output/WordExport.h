#pragma once

#include <QImage>
#include <QString>

// The chart put into a word-processor document: the chart picture in a
// right-to-left justified paragraph and, for the single-subject charts, the
// summary line and the saved interpretation below it.
namespace WordExport
{

struct Content {
    QImage picture; // the chart as prepared for the document
    int pictureWidthTwips = 0; // its width in the document (at most the text column)
    QString text; // summary line, two line breaks, interpretation; empty for the paired chart
};

// The document's text for a single-subject chart.
QString text(const QString &summary, const QString &interpretation);

// Writes the document to path, replacing an existing file only once the
// new one is complete.
bool writeTo(const QString &path, const Content &content, QString *error);

// Writes the document into folder as pallora16IR.docx, or under the first
// free name pallora16IR-2.docx, pallora16IR-3.docx, … when that name is
// taken: an existing document is never overwritten.  Returns the path, or
// an empty string with the error.
QString writeNew(const QString &folder, const Content &content, QString *error);
inline const QString BaseName = QStringLiteral("pallora16IR");

// Where the documents go: the user's documents folder.
QString documentsFolder();

// The chart picture file beside the data: the subject code + ".bmp", the
// code reduced to letters, digits, '-' and '_' so that no code can name a
// file elsewhere.
QString pictureFileName(const QString &code);
bool savePicture(const QString &folder, const QString &code, const QImage &picture, QString *error);

} // namespace WordExport
