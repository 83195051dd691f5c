#include "store/Fonts.h"

#include <QStringList>

namespace Fonts
{

void install()
{
    QFont::insertSubstitution(Nazanin, QStringLiteral("Nazli"));
    QFont::insertSubstitution(Titr, QStringLiteral("Titr"));
    QFont::insertSubstitutions(
        ArabicTransparent, QStringList { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
    QFont::insertSubstitutions(Calibri,
        QStringList { QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") });
}

QFont nazanin(int pointSize, bool bold)
{
    QFont f(Nazanin, pointSize);
    f.setBold(bold);
    return f;
}

QFont face(const QString &family, int pointSize, bool bold)
{
    QFont f(family, pointSize);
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
