/*
 * Tells whether a request is worth trying, using Qt's network information; loopback hosts always
 * count as reachable.
 */
#include "maintenance/InternetConnect.h"

#include <QHostAddress>
#include <QNetworkInformation>

namespace InternetConnect
{

bool IsOnline()
{
    // Loads a reachability backend once; with no backend, or an unknown state, the answer is true.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool IsOnline(const QUrl &target)
{
    const QString host = target.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
        return true;
    return IsOnline();
}

} // namespace InternetConnect
