/*
 * Builds https GET requests whose redirects are checked one at a time. Each redirect target must
 * pass isSecure; otherwise the reply is aborted and the refused address is stored on it as a
 * property, which refusedRedirect() reads later. start() refuses a non-https address by returning
 * null before anything is sent.
 */
#include "maintenance/SecureGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace SecureGet
{

bool isSecure(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && !url.host().isEmpty();
}

QNetworkReply *start(QNetworkAccessManager &manager, const QUrl &url, int timeoutMs,
    const QList<QPair<QByteArray, QByteArray>> &headers, const Authorities &trusted)
{
    if (!isSecure(url))
        return nullptr;
    QNetworkRequest request(url);
    // UserVerifiedRedirectPolicy makes Qt wait at each redirect until redirectAllowed() is
    // emitted; the handler connected below decides.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(10);
    request.setTransferTimeout(timeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Pallora"));
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    // The extra authorities are added to a copy of the default configuration, so the system's
    // authorities stay trusted as well.
    if (!trusted.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(trusted);
        request.setSslConfiguration(tls);
    }
    QNetworkReply *reply = manager.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
        if (isSecure(target)) {
            emit reply->redirectAllowed();
            return;
        }
        // The property is set before abort(), so it is already in place when finished() arrives
        // with OperationCanceledError.
        reply->setProperty(RefusedRedirect, target);
        reply->abort();
    });
    return reply;
}

QUrl refusedRedirect(const QNetworkReply *reply)
{
    return reply->property(RefusedRedirect).toUrl();
}

QString notSecureText(const QUrl &url)
{
    return QStringLiteral("%1 is not a secure (https) address").arg(url.toDisplayString(QUrl::RemoveUserInfo));
}

} // namespace SecureGet
