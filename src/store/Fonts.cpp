/*
 * Registers the TrueType faces bundled under ":/fonts" once, then maps the Windows family names to
 * substitute families on every call. The nazanin, titr and face helpers only build a QFont by
 * family name with a size and a weight, so they rely on install() having run for the substitutions
 * to apply.
 */
#include "store/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace Fonts
{

void install()
{
    static bool loaded = false;
    // Called before the GUI application exists, install() leaves loaded false, so a later call
    // still registers the faces.
    if (!loaded && qGuiApp) {
        loaded = true;
        const QDir faces(QStringLiteral(":/fonts"));
        for (const QString &file : faces.entryList({ QStringLiteral("*.ttf") }))
            QFontDatabase::addApplicationFont(faces.filePath(file));
    }
    // These substitutions sit outside the once-only guard and are inserted again on every call.
    QFont::insertSubstitutions(Nazanin, { QStringLiteral("Pallora Nazli"), QStringLiteral("Nazli") });
    QFont::insertSubstitutions(Titr, { QStringLiteral("Pallora Titr"), QStringLiteral("Titr") });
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
    // Titr is always bold, whatever size is asked for.
    f.setBold(true);
    return f;
}

} // namespace Fonts
