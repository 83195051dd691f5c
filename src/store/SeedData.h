#pragma once

#include <QString>
#include <QStringList>

// Rows installed into a new data folder.
namespace SeedData
{

// Marker that every placeholder item text carries until the item editor or
// an import puts the licensed text in its place.
inline const QString PlaceholderMark = QStringLiteral("[متن نمونه]");

QString itemText(int item); // placeholder text of item 1..187
QStringList itemChoices(int item); // placeholder texts of choices a, b, c

struct Paragraphs {
    QString up; // high pole
    QString down; // low pole
};
// Interpretation paragraphs of the Tafsir rows "1".."21": the sixteen
// factors in factor order, then the five second-order scales.
Paragraphs tafsir(int id);
constexpr int TafsirRows = 21;

} // namespace SeedData
