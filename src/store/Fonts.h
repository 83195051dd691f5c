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

// Once, at start-up, after the application object exists.
void install();
QFont nazanin(int pointSize = 12, bool bold = true); // the usual text font
QFont titr(int pointSize = 14);

} // namespace Fonts
