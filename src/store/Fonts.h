#pragma once

#include <QFont>
#include <QString>

// The program's Persian faces.  Windows ask for "B Nazanin" and "B Titr";
// one substitution table maps them to the free faces installed here.
namespace Fonts
{

inline const QString Nazanin = QStringLiteral("B Nazanin");
inline const QString Titr = QStringLiteral("B Titr");

void install(); // once, at start-up
QFont nazanin(int pointSize = 12, bool bold = true); // the usual text font
QFont titr(int pointSize = 14);

} // namespace Fonts
