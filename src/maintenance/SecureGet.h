#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// A GET request that follows a redirect only to an https address.  A
// redirect elsewhere stops the request (OperationCanceledError); the
// refused address is then in the reply's property RefusedRedirect.
namespace SecureGet
{

inline constexpr char RefusedRedirect[] = "refusedRedirect";

QNetworkReply *start(QNetworkAccessManager &manager, const QUrl &url, int timeoutMs,
    const QList<QPair<QByteArray, QByteArray>> &headers = {});

// The refused redirect of a finished reply, or an empty QUrl.
QUrl refusedRedirect(const QNetworkReply *reply);

} // namespace SecureGet
