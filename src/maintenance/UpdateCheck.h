#pragma once

#include "maintenance/ReleaseInfo.h"
#include "maintenance/SecureGet.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Reads the vendor's version file over https without blocking: start()
// returns at once and finished() tells the outcome.  A request that has not
// finished within the time-out fails; an address that is not https fails
// without a request.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    struct Result {
        bool ok = false;
        QString error; // the reason when !ok
        ReleaseInfo::VersionFile file;
        bool newer = false; // file.release is newer than the running release
    };

    static constexpr int DefaultTimeoutMs = 15000;

    // trusted: certificate authorities trusted besides the system's.
    explicit UpdateCheck(QObject *parent = nullptr, const SecureGet::Authorities &trusted = {});
    ~UpdateCheck() override;

    void start(const QUrl &versionFile, int timeoutMs = DefaultTimeoutMs);
    // Stops a running check; finished() is not emitted.
    void abort();
    bool isRunning() const { return !m_reply.isNull(); }

signals:
    void finished(const UpdateCheck::Result &result);

private:
    void done();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    SecureGet::Authorities m_trusted;
    QByteArray m_body;
    int m_timeoutMs = DefaultTimeoutMs;
    int m_started = 0; // counts starts and aborts
};

Q_DECLARE_METATYPE(UpdateCheck::Result)
