#pragma once

#include <QString>
#include <QUrl>

// The vendor's addresses: web site, shop, messaging channel.  They are read
// from the optional file vendor.ini of the data folder:
//
//   [vendor]
//   site=https://example.com
//   shop=https://shop.example.com
//   channel=example_channel
//   email=support@example.com
//
// An address written without a scheme ("example.com") is taken as https.
// An address that is not configured gives an empty QUrl, and the commands
// that would open it stay disabled.
class VendorLinks
{
public:
    static inline const QString FileName = QStringLiteral("vendor.ini");

    VendorLinks() = default;
    static VendorLinks load(const QString &dataFolder);

    QUrl site() const { return m_site; }
    QUrl shop() const { return m_shop; }
    QString channelHandle() const { return m_channel; } // without the "@"
    QString email() const { return m_email; }

    // A path on the vendor's web site ("Soft/soft-list2.pdf"); empty when
    // the site is not configured.
    QUrl onSite(const QString &path) const;
    QUrl helpPage() const { return onSite(QStringLiteral("discussions.html")); }
    QUrl softwareList() const { return onSite(QStringLiteral("Soft/soft-list2.pdf")); }
    QUrl channelPage() const;

private:
    QUrl m_site;
    QUrl m_shop;
    QString m_channel;
    QString m_email;
};
