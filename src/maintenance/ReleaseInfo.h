#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class VendorLinks;

// The running release and the vendor's version file.
//
// The version file (Soft/Pallora/LastVersion.txt on the vendor's site) holds
// on its first line the latest release number ("34" announces 3.4) and on its
// second line the SHA-256 of that release's installer in hexadecimal.
namespace ReleaseInfo
{

// The digits of the major version followed by those of the minor one:
// 3.3 -> 33, 3.10 -> 310.
int releaseNumber(int major, int minor);
int current();
// "Pallora 3.3"
QString displayVersion();

struct VersionFile {
    double release = 0; // the leading number of the first line; 0 when none
    QByteArray sha256; // 64 lower-case hex digits, or empty when not published
};
VersionFile parse(const QByteArray &content);

// Strictly newer than the running release.
bool isNewer(double release);

// Addresses on the vendor's site; empty when no site is configured.
QUrl versionFileUrl(const VendorLinks &links);
QUrl installerUrl(const VendorLinks &links);

} // namespace ReleaseInfo
