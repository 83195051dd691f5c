#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// A GET request over https only, following a redirect only to an https
// address.  A redirect elsewhere stops the request (OperationCanceledError);
// the refused address is then in the reply's property RefusedRedirect.  An
// address that is not https is not requested at all (see isSecure).
namespace SecureGet
{

inline constexpr char RefusedRedirect[] = "refusedRedirect";

// Certificate authorities trusted besides the system's: none in the
// program; a test hands its local server's authority in.
using Authorities = QList<QSslCertificate>;

bool isSecure(const QUrl &url);

// Null for an address that is not https.
QNetworkReply *start(QNetworkAccessManager &manager, const QUrl &url, int timeoutMs,
    const QList<QPair<QByteArray, QByteArray>> &headers = {}, const Authorities &trusted = {});

// The refused redirect of a finished reply, or an empty QUrl.
QUrl refusedRedirect(const QNetworkReply *reply);

// "... is not a secure (https) address" for the messages of the callers.
QString notSecureText(const QUrl &url);

} // namespace SecureGet
