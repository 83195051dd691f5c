/*
 * Runs one version-file request at a time. start() aborts any earlier request, sends a SecureGet
 * request and collects the body into m_body up to MaxBody; done() then turns the reply into a
 * Result and emits finished(). m_started counts starts and aborts. A refusal queued by an earlier
 * start is therefore dropped when another start or an abort came in between.
 */
#include "maintenance/UpdateCheck.h"

#include "maintenance/SecureGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace
{
// A version file is two short lines; an answer longer than this is cut.
constexpr qint64 MaxBody = 64 * 1024;
} // namespace

UpdateCheck::UpdateCheck(QObject *parent, const SecureGet::Authorities &trusted)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_trusted(trusted)
{
}

UpdateCheck::~UpdateCheck()
{
    abort();
}

void UpdateCheck::start(const QUrl &versionFile, int timeoutMs)
{
    // A new start drops any previous request without reporting it.
    abort();
    ++m_started;
    m_body.clear();
    m_timeoutMs = timeoutMs;
    m_reply = SecureGet::start(*m_manager, versionFile, timeoutMs, {}, m_trusted);
    if (!m_reply) {
        // Told like any other failure, after start() has returned.
        Result r;
        r.error = SecureGet::notSecureText(versionFile);
        // The call is queued so finished() never fires inside start(). The captured count lets a
        // later start or abort silence it.
        QMetaObject::invokeMethod(
            this,
            [this, r, started = m_started] {
                if (started == m_started)
                    emit finished(r);
            },
            Qt::QueuedConnection);
        return;
    }
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // Each read takes at most what is left of MaxBody, so m_body never grows past 65536 bytes;
        // reaching the limit aborts the transfer.
        m_body += m_reply->read(MaxBody - m_body.size());
        if (m_body.size() >= MaxBody)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::done);
}

void UpdateCheck::abort()
{
    ++m_started; // a refusal not yet told is not told
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // Disconnecting first keeps the aborted reply from reaching done(), so finished() is not
    // emitted.
    reply->disconnect(this);
    reply->abort();
    // deleteLater() frees the reply only once control is back in the event loop.
    reply->deleteLater();
}

void UpdateCheck::done()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    Result r;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bytes still buffered when finished() arrives are read here, under the same limit.
    if (m_body.size() < MaxBody && reply->isOpen())
        m_body += reply->read(MaxBody - m_body.size());
    // A cut body means the abort came from the size limit, so the error it causes is ignored and
    // the status decides instead.
    const bool cut = m_body.size() >= MaxBody;
    if (!SecureGet::refusedRedirect(reply).isEmpty()) {
        r.error = QStringLiteral("redirected to an address that is not secure: %1")
                      .arg(SecureGet::refusedRedirect(reply).toDisplayString());
    } else if (reply->error() == QNetworkReply::OperationCanceledError && !cut) {
        r.error = QStringLiteral("no answer within %1 seconds").arg(m_timeoutMs / 1000);
    } else if (reply->error() != QNetworkReply::NoError && !cut) {
        // An HTTP status, when there is one, is shown with its reason phrase, for example 404 Not
        // Found; otherwise Qt's own error text is used.
        r.error = status ? QStringLiteral("%1 %2").arg(status).arg(
                      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                         : reply->errorString();
    } else if (status != 200) {
        r.error = QStringLiteral("%1 %2").arg(status).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
        r.ok = true;
        r.file = ReleaseInfo::parse(m_body);
        r.newer = ReleaseInfo::isNewer(r.file.release);
    }
    emit finished(r);
}
