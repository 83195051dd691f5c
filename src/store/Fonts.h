#pragma once

#include <QFont>
#include <QString>

// The program's Persian faces.  Windows ask for "B Nazanin" and "B Titr";
// one substitution table maps them to the free faces installed here.
namespace Fonts
{

inline const QString Nazanin = QStringLiteral("B Nazanin");
inline const QString Titr = QStringLiteral("B Titr");
// Latin faces of the printed reports.
inline const QString ArabicTransparent = QStringLiteral("Arabic Transparent");
inline const QString Calibri = QStringLiteral("Calibri");

void install(); // once, at start-up
QFont nazanin(int pointSize = 12, bool bold = true); // the usual text font
QFont titr(int pointSize = 14);
QFont face(const QString &family, int pointSize, bool bold); // any face of the table

} // namespace Fonts
