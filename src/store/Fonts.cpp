#include "store/Fonts.h"

namespace Fonts
{

void install()
{
    QFont::insertSubstitution(Nazanin, QStringLiteral("Nazli"));
    QFont::insertSubstitution(Titr, QStringLiteral("Titr"));
}

QFont nazanin(int pointSize, bool bold)
{
    QFont f(Nazanin, pointSize);
    f.setBold(bold);
    return f;
}

QFont titr(int pointSize)
{
    QFont f(Titr, pointSize);
    f.setBold(true);
    return f;
}

} // namespace Fonts
