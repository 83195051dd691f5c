#pragma once

#include "maintenance/SecureGet.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class DurableFile;

// Fetches a file over https (only) into a destination path, reporting
// progress and failures through its signals, and can be cancelled while it
// runs.
//
// DownloadFile() returns when the transfer has ended; meanwhile the event
// loop runs, so the window stays usable and Cancel() can be called.  The
// body is written as it arrives (memory does not grow with the file), under
// a temporary name beside the destination; only a complete file (and, when
// an expected SHA-256 is set, one that matches it) replaces the destination,
// whole.
class FileDownloader : public QObject
{
    Q_OBJECT
public:
    static constexpr int PieceSize = 1024;
    static constexpr int DefaultTimeoutMs = 30000; // without a byte received

    using FreeSpaceProbe = std::function<qint64(const QString &folder)>;

    // trusted: certificate authorities trusted besides the system's.
    explicit FileDownloader(QObject *parent = nullptr, const SecureGet::Authorities &trusted = {});
    ~FileDownloader() override;

    // True when the bytes received equal the length announced and nothing
    // failed after the body: a complete download, and also every end before
    // a length was known (a status the server gave, no connection, a
    // cancel).  False when the body was cut short or the file could not be
    // put in place.  The signals tell which.
    bool DownloadFile(const QString &strURL, const QString &strDestination, const QString &UserName = QString(),
        const QString &Password = QString());
    void Cancel();
    bool isRunning() const { return m_loop != nullptr; }

    // The last path segment of an http:// or https:// address when it holds
    // a point (and is not a folder, ending in "/"), else empty.
    static QString GetFileName(const QString &address);

    // 64 hex digits; the file must match them to be put in place.  Empty:
    // no check.
    void setExpectedSha256(const QByteArray &hex) { m_expected = hex.toLower(); }
    // Free bytes of a folder (default: the system's figure).
    void setFreeSpaceProbe(FreeSpaceProbe probe) { m_freeSpace = std::move(probe); }
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }

    qint64 bytesReceived() const { return m_received; }
    qint64 fileLength() const { return m_length; }

    static QString checksumMismatchText();

signals:
    void DownloadErrors(const QString &strError);
    void DownloadEvents(const QString &strEvent);
    void DowloadComplete();
    void DownloadProgress(const QString &intPercent);

private:
    void onHeaders();
    void onData();
    void noStatus();
    void fail(const QString &text);
    void writeFailed(int number, const QString &description);
    bool putInPlace();
    void stop();

    QNetworkAccessManager *m_manager;
    SecureGet::Authorities m_trusted;
    QPointer<QNetworkReply> m_reply;
    QEventLoop *m_loop = nullptr;
    std::unique_ptr<DurableFile> m_file;
    QCryptographicHash m_hash;
    QString m_url; // without a password, for messages
    QString m_destination;
    QByteArray m_expected;
    FreeSpaceProbe m_freeSpace;
    int m_timeoutMs = DefaultTimeoutMs;
    bool m_cancel = false;
    bool m_headersSeen = false;
    qint64 m_received = 0;
    qint64 m_length = 0;
};
