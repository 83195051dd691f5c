/*
 * Turns the optional vendor.ini of the data folder into checked addresses. load reads the [vendor]
 * group and passes site and shop through webAddress, drops a leading "@" from the channel and
 * keeps it only when it matches the handle pattern, and keeps the email only when it matches a
 * simple one-"@" pattern. Anything rejected becomes empty. onSite and channelPage build links from
 * what was kept, and give an empty QUrl when their part is unset.
 */
#include "app/VendorLinks.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace
{
// Only absolute web addresses are accepted; anything else counts as unset.
QUrl webAddress(const QString &text)
{
    QString t = text.trimmed();
    if (!t.isEmpty() && !t.contains(QLatin1String("://")))
        t.prepend(QLatin1String("https://"));
    const QUrl url = QUrl::fromUserInput(t);
    // The original text is tested for emptiness, because fromUserInput may still produce some URL
    // from an empty or blank string.
    if (text.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty())
        return {};
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return {};
    return url;
}
} // namespace

VendorLinks VendorLinks::load(const QString &dataFolder)
{
    VendorLinks v;
    const QString path = QDir(dataFolder).filePath(FileName);
    // A missing file gives a VendorLinks with every part empty; QSettings is not asked to read a
    // file that is not there.
    if (!QFile::exists(path))
        return v;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("vendor"));
    v.m_site = webAddress(ini.value(QStringLiteral("site")).toString());
    v.m_shop = webAddress(ini.value(QStringLiteral("shop")).toString());
    QString channel = ini.value(QStringLiteral("channel")).toString().trimmed();
    if (channel.startsWith(QLatin1Char('@')))
        channel.remove(0, 1);
    // Only 3 to 64 letters, digits or underscores are kept, so "@my_channel" is kept as
    // "my_channel" and "a b" becomes empty.
    static const QRegularExpression handle(QStringLiteral("^[A-Za-z0-9_]{3,64}$"));
    v.m_channel = handle.match(channel).hasMatch() ? channel : QString();
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString mail = ini.value(QStringLiteral("email")).toString().trimmed();
    v.m_email = email.match(mail).hasMatch() ? mail : QString();
    return v;
}

QUrl VendorLinks::onSite(const QString &path) const
{
    if (m_site.isEmpty())
        return {};
    QUrl url = m_site;
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString rel = path;
    // Every leading slash is removed, so "//a" and "a" give the same result.
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    url.setPath(base + rel);
    return url;
}

QUrl VendorLinks::channelPage() const
{
    if (m_channel.isEmpty())
        return {};
    return QUrl(QStringLiteral("https://t.me/") + m_channel);
}
