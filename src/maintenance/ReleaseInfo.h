#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

class VendorLinks;

// The running release and the vendor's version file.
//
// The version file (Soft/Pallora/LastVersion.txt on the vendor's site, read
// over https only) holds on its first line the latest release number ("34"
// announces 3.4) and on its second line the SHA-256 of that release's
// installer setup-Pallora.exe in hexadecimal.  Further lines may name the
// Debian packages of the release, one per architecture:
//
//   deb <architecture> <file name> <SHA-256>
//   deb amd64 pallora_3.4_amd64.deb 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08
//
// The file lies beside the version file (Soft/Pallora/<file name>).  Other
// lines are ignored.  The full format is in docs/maintenance.md.
namespace ReleaseInfo
{

// The digits of the major version followed by those of the minor one:
// 3.3 -> 33, 3.10 -> 310.
int releaseNumber(int major, int minor);
int current();
// "Pallora 3.3"
QString displayVersion();

struct Package {
    QString architecture; // as Debian names it: amd64, arm64, i386 ...
    QString fileName; // pallora_3.4_amd64.deb
    QByteArray sha256; // 64 lower-case hex digits
};

struct VersionFile {
    double release = 0; // the leading number of the first line; 0 when none
    QByteArray sha256; // of setup-Pallora.exe: 64 lower-case hex digits, or empty when not published
    QList<Package> packages; // the Debian packages named, in the file's order
};
VersionFile parse(const QByteArray &content);

// Strictly newer than the running release.
bool isNewer(double release);

// Addresses on the vendor's site; empty when no site is configured.
QUrl versionFileUrl(const VendorLinks &links);
QUrl installerUrl(const VendorLinks &links);

// What kind of installer this system takes.
struct Platform {
    bool debian = false; // packages go to the system's package installer
    QString architecture; // Debian's name of this machine's architecture
    bool runsInstaller = false; // Windows: setup-Pallora.exe is started
    static Platform current();
};

// The file to fetch for a release on a platform.
struct Download {
    enum class Kind {
        None, // nothing published for this platform
        Installer, // setup-Pallora.exe, started once verified
        DebianPackage, // handed to the system's package installer once verified
    };
    Kind kind = Kind::None;
    QUrl url;
    QString fileName;
    QByteArray sha256; // empty: not published (nothing may be fetched)
};
Download downloadFor(const VersionFile &release, const VendorLinks &links, const Platform &platform);

} // namespace ReleaseInfo
