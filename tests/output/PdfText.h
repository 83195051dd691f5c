#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

// Reading back what a PDF page shows, with poppler's command-line tools.
namespace PdfText
{

// The tool's path, or empty when it is not installed.
QString tool(const QString &name);
bool available(); // pdftotext, pdfimages and pdfinfo

// Text of a page (1-based; 0: all pages), NFKC-normalised, without the
// direction marks poppler adds around right-to-left runs.
QString text(const QString &pdf, int page = 0);
int pageCount(const QString &pdf);
int imageCount(const QString &pdf); // pictures on all pages (pdfimages -list)

struct Word {
    QString text;
    QRectF box; // points, from the page's top left
};
QList<Word> words(const QString &pdf, int page = 1);

// For comparing texts a word processor has justified: NFKC, no direction
// marks, no blanks, no tatweel, and (unless keepLetters) Arabic yeh and kaf
// as the Persian letters.
QString squeezed(const QString &s, bool keepLetters = false);

} // namespace PdfText
