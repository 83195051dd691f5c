/*
 * Reads the published version file and decides what this installation should download. parse turns
 * the file's text into a release number, the installer's SHA-256 and the Debian package lines that
 * pass strict checks; Platform::current describes the running system, and downloadFor combines
 * both into one download with its address and expected hash.
 */
#include "maintenance/ReleaseInfo.h"

#include "app/VendorLinks.h"
#include "store/TextRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>

namespace ReleaseInfo
{

int releaseNumber(int major, int minor)
{
    // The decimal digits are joined, not weighted: major 2 and minor 15 give "215", that is 215.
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
    // A leading byte-order mark is removed so that the first line's value can be read.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    VersionFile v;
    v.release = TextRules::leadingValue(lines.value(0));
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    // Trimming also drops a trailing carriage return; anything but exactly 64 hex digits leaves
    // sha256 empty.
    const QString second = lines.value(1).trimmed();
    if (hex.match(second).hasMatch())
        v.sha256 = second.toLower().toLatin1();
    // A package line names a plain file beside the version file: no path,
    // no address, nothing a shell or a URL could read otherwise.
    static const QRegularExpression architecture(QStringLiteral("^[a-z0-9][a-z0-9-]{0,31}$"));
    static const QRegularExpression debFile(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+~-]{0,127}\\.deb$"));
    for (int i = 2; i < lines.size(); ++i) {
        // simplified() collapses runs of spaces and strips a trailing carriage return, so "deb
        // amd64 x.deb <hash>" splits into exactly four words; any other line is skipped.
        const QStringList w = lines[i].simplified().split(QLatin1Char(' '));
        if (w.size() != 4 || w[0] != QLatin1String("deb") || !architecture.match(w[1]).hasMatch()
            || !debFile.match(w[2]).hasMatch() || !hex.match(w[3]).hasMatch())
            continue;
        v.packages << Package { w[1], w[2], w[3].toLower().toLatin1() };
    }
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

Platform Platform::current()
{
    Platform p;
#ifdef Q_OS_LINUX
    // A system counts as Debian if it has /etc/debian_version or dpkg on the path.
    p.debian = QFileInfo::exists(QStringLiteral("/etc/debian_version"))
        || !QStandardPaths::findExecutable(QStringLiteral("dpkg")).isEmpty();
    static const QList<QPair<QString, QString>> names { { QStringLiteral("x86_64"), QStringLiteral("amd64") },
        { QStringLiteral("i386"), QStringLiteral("i386") }, { QStringLiteral("arm64"), QStringLiteral("arm64") },
        { QStringLiteral("arm"), QStringLiteral("armhf") }, { QStringLiteral("power64"), QStringLiteral("ppc64el") },
        { QStringLiteral("riscv64"), QStringLiteral("riscv64") },
        { QStringLiteral("s390x"), QStringLiteral("s390x") } };
    // Qt's build architecture is the one the program was built for; it is mapped to Debian's name,
    // and a name not in the list leaves architecture unset, so no package matches.
    const QString cpu = QSysInfo::buildCpuArchitecture();
    for (const auto &n : names)
        if (cpu == n.first)
            p.architecture = n.second;
#elif defined(Q_OS_WIN)
    p.runsInstaller = true;
#endif
    return p;
}

Download downloadFor(const VersionFile &release, const VendorLinks &links, const Platform &platform)
{
    Download d;
    if (platform.debian) {
        // The first package line with the matching architecture wins; with none, the Download
        // keeps its default kind.
        for (const Package &p : release.packages) {
            if (p.architecture != platform.architecture)
                continue;
            d.kind = Download::Kind::DebianPackage;
            d.fileName = p.fileName;
            d.url = links.onSite(QStringLiteral("Soft/Pallora/") + p.fileName);
            d.sha256 = p.sha256;
            break;
        }
        return d;
    }
    if (platform.runsInstaller) {
        d.kind = Download::Kind::Installer;
        d.url = installerUrl(links);
        d.fileName = QStringLiteral("setup-Pallora.exe");
        // The installer is checked against the hash on the version file's second line.
        d.sha256 = release.sha256;
    }
    return d;
}

} // namespace ReleaseInfo
