#include "maintenance/SecureGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace SecureGet
{

QNetworkReply *start(
    QNetworkAccessManager &manager, const QUrl &url, int timeoutMs, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Pallora"));
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    QNetworkReply *reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
            emit reply->redirectAllowed();
            return;
        }
        reply->setProperty(RefusedRedirect, target);
        reply->abort();
    });
    return reply;
}

QUrl refusedRedirect(const QNetworkReply *reply)
{
    return reply->property(RefusedRedirect).toUrl();
}

} // namespace SecureGet
