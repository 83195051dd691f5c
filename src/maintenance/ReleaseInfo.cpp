#include "maintenance/ReleaseInfo.h"

#include "app/VendorLinks.h"
#include "store/TextRules.h"

#include <QRegularExpression>

namespace ReleaseInfo
{

int releaseNumber(int major, int minor)
{
    return (QString::number(major) + QString::number(minor)).toInt();
}

int current()
{
    return releaseNumber(PALLORA_VERSION_MAJOR, PALLORA_VERSION_MINOR);
}

QString displayVersion()
{
    return QStringLiteral("Pallora %1.%2").arg(PALLORA_VERSION_MAJOR).arg(PALLORA_VERSION_MINOR);
}

VersionFile parse(const QByteArray &content)
{
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    VersionFile v;
    v.release = TextRules::leadingValue(lines.value(0));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    const QString second = lines.value(1).trimmed();
    if (hex.match(second).hasMatch())
        v.sha256 = second.toLower().toLatin1();
    return v;
}

bool isNewer(double release)
{
    return release > current();
}

QUrl versionFileUrl(const VendorLinks &links)
{
    return links.onSite(QStringLiteral("Soft/Pallora/LastVersion.txt"));
}

QUrl installerUrl(const VendorLinks &links)
{
    return links.onSite(QStringLiteral("Soft/Pallora/setup-Pallora.exe"));
}

} // namespace ReleaseInfo
