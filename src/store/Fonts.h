#pragma once

#include <QFont>
#include <QString>

// The program's Persian faces.  Windows ask for "B Nazanin" and "B Titr";
// one substitution table maps them to our own faces built into the program
// ("Pallora Nazli" and "Pallora Titr", the FarsiWeb faces drawing the
// Arabic yeh and kaf of the stored texts in their Persian forms), and to the
// FarsiWeb faces themselves should ours not load.
namespace Fonts
{

inline const QString Nazanin = QStringLiteral("B Nazanin");
inline const QString Titr = QStringLiteral("B Titr");
// Latin faces of the printed reports.
inline const QString ArabicTransparent = QStringLiteral("Arabic Transparent");
inline const QString Calibri = QStringLiteral("Calibri");

// Once, at start-up, after the application object exists.
void install();
QFont nazanin(int pointSize = 12, bool bold = true); // the usual text font
QFont titr(int pointSize = 14);
QFont face(const QString &family, int pointSize, bool bold); // any face of the table

} // namespace Fonts
