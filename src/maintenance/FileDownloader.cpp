/*
 * Downloads one file over https into a DurableFile, blocking in a local event loop while signals
 * report progress and errors. DownloadFile resets the state and starts the request. onHeaders
 * judges the final status, length and free space and then opens the file. onData streams the body
 * into the file and the SHA-256 hash. At the end putInPlace finishes the file, checks the hash
 * against m_expected when one is set, and commits. fail and Cancel both set m_cancel and quit the
 * loop, and stop detaches and aborts the reply.
 */
#include "maintenance/FileDownloader.h"

#include "maintenance/SecureGet.h"
#include "store/DurableFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStorageInfo>
#include <QUrl>
#include <cmath>

namespace
{

// The free bytes of a folder, or of its nearest existing parent; -1 when
// the system cannot tell.
qint64 systemFreeSpace(const QString &folder)
{
    QFileInfo dir(folder);
    // The loop ends at the first existing folder, or at the root, whose absolute path equals its
    // parent's.
    while (!dir.exists() && dir.absoluteFilePath() != dir.absolutePath())
        dir = QFileInfo(dir.absolutePath());
    const QStorageInfo storage(dir.absoluteFilePath());
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

bool isConnectionFailure(QNetworkReply::NetworkError e)
{
    // These errors mean no usable connection and are reported as "Cannot establish connection.";
    // any other error is reported with Qt's text.
    switch (e) {
    case QNetworkReply::NoError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProtocolFailure: // an answer that is not HTTP
        return true;
    default:
        return false;
    }
}

} // namespace

FileDownloader::FileDownloader(QObject *parent, const SecureGet::Authorities &trusted)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
    , m_trusted(trusted)
    , m_hash(QCryptographicHash::Sha256)
    , m_freeSpace(systemFreeSpace)
{
}

FileDownloader::~FileDownloader()
{
    stop();
}

QString FileDownloader::checksumMismatchText()
{
    return QString::fromUtf8("فايل دريافت شده با کد کنترل (SHA-256) اعلام شده در سايت يکسان نيست؛ "
                             "فايل حذف شد و اجرا نمي شود.");
}

QString FileDownloader::GetFileName(const QString &address)
{
    int prefix = 0;
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        prefix = 7;
    else if (address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        prefix = 8;
    if (prefix == 0 || address.size() <= prefix)
        return {};
    const QString name = address.mid(address.lastIndexOf(QLatin1Char('/'), address.size() - 2) + 1);
    // A last segment ending in "/" names a folder, not a file.
    if (name.size() < 2 || name.endsWith(QLatin1Char('/')) || name.lastIndexOf(QLatin1Char('.'), name.size() - 2) < 0)
        return {};
    return name;
}

bool FileDownloader::DownloadFile(
    const QString &strURL, const QString &strDestination, const QString &UserName, const QString &Password)
{
    // m_loop is set only while a download runs, so a call made from a slot during that time is
    // refused.
    if (m_loop)
        return false; // one download at a time
    m_cancel = false;
    m_headersSeen = false;
    m_received = 0;
    m_length = 0;
    m_file.reset();
    m_hash.reset();
    m_destination = strDestination;
    QUrl url(strURL);
    // The address kept for messages leaves out the password and is taken before the given
    // credentials are added.
    m_url = url.toDisplayString(QUrl::RemovePassword);

    emit DownloadEvents(QStringLiteral("Getting file information"));
    // Lets the message be shown, and lets a Cancel made meanwhile stop the download before any
    // request.
    QCoreApplication::processEvents();

    if (!UserName.isEmpty())
        url.setUserName(UserName);
    if (!Password.isEmpty())
        url.setPassword(Password);
    // Over https only: anyone on the path of a plain connection could hand
    // over another file.
    if (!m_cancel && !SecureGet::isSecure(url))
        fail(QStringLiteral("Error: %1 occurred.").arg(SecureGet::notSecureText(url)));
    if (!m_cancel) {
        QEventLoop loop;
        m_loop = &loop;
        m_reply = SecureGet::start(*m_manager, url, m_timeoutMs, { { "Range", "bytes=0-" } }, m_trusted);
        // Qt buffers at most this much of the body before it is written.
        m_reply->setReadBufferSize(1024 * 1024);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::onHeaders);
        connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onData);
        connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        m_loop = nullptr;
        // After a normal finish the headers and the rest of the body are handled once more, in
        // case the signals left some unread; onHeaders does nothing once a status was seen.
        if (m_reply && m_reply->isFinished() && !m_cancel) {
            onHeaders();
            onData(); // what is left of the body
            if (!m_headersSeen && !m_cancel)
                noStatus();
        }
        stop();
    }

    // The end: complete, or failed (a partial file is deleted).
    const bool haveFile = m_file != nullptr;
    // Equal counts, including 0 == 0 when no length was set, take this branch; the file is put in
    // place only when one was opened and nothing cancelled.
    if (m_received == m_length) {
        bool ok = true;
        if (haveFile && !m_cancel)
            ok = putInPlace();
        m_file.reset();
        if (!ok)
            return false;
        if (!m_cancel)
            emit DowloadComplete();
        return true;
    }
    // Without a file, any failure was already reported through fail; with one, the body ended
    // short.
    if (!haveFile)
        m_cancel = true;
    else if (!m_cancel)
        emit DownloadErrors(QStringLiteral("The connection with the server was reset."));
    m_file.reset();
    return false;
}

void FileDownloader::Cancel()
{
    m_cancel = true;
    if (m_loop)
        m_loop->quit();
}

void FileDownloader::onHeaders()
{
    if (m_headersSeen || !m_reply || m_cancel)
        return;
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return;
    const int status = code.toInt();
    // A 3xx answer with a Location header is skipped, so only the answer after the redirect is
    // judged.
    if (status >= 300 && status < 400 && !m_reply->rawHeader("Location").isEmpty())
        return; // the answer after the redirect counts
    m_headersSeen = true;
    switch (status) {
    case 200:
    case 206:
        break;
    case 204:
        fail(QStringLiteral("Nothing to download!"));
        return;
    case 401:
        fail(QStringLiteral("Authorization failed!"));
        return;
    case 404:
        fail(QStringLiteral("The file, \"%1\" was not found!").arg(m_url));
        return;
    default:
        fail(QStringLiteral("The server returned the following response:\r\rHTTP/1.1 %1 %2\r")
                 .arg(status)
                 .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }

    // A missing or negative Content-Length counts as 0.
    m_length = qMax<qint64>(0, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    if (m_length == 0) {
        // Nothing announced: nothing is written, and that counts as complete.
        if (m_loop)
            m_loop->quit();
        return;
    }
    const QString folder = QFileInfo(m_destination).absolutePath();
    const qint64 free = m_freeSpace ? m_freeSpace(folder) : -1;
    // -1 means the free space is unknown, and the download goes on. With 500 bytes free and a
    // length of 1000, it fails before any file is made.
    if (free >= 0 && free < m_length) {
        fail(QStringLiteral("There is not enough free space on disk for this file."));
        return;
    }
    if (!DurableFile::makeFolder(folder)) {
        writeFailed(QFileDevice::OpenError, QStringLiteral("cannot create the folder %1").arg(folder));
        return;
    }
    if (QFileInfo(m_destination).isDir()) {
        writeFailed(QFileDevice::OpenError, QStringLiteral("%1 is a folder").arg(m_destination));
        return;
    }
    m_file = std::make_unique<DurableFile>(m_destination);
    QString error;
    if (!m_file->open(&error)) {
        writeFailed(QFileDevice::OpenError, error);
        return;
    }
    // Body bytes that came with the headers are written now that the file is open.
    onData();
}

void FileDownloader::onData()
{
    if (!m_reply || !m_file || m_cancel)
        return;
    char piece[PieceSize];
    while (!m_cancel && m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(piece, PieceSize);
        if (n <= 0)
            break;
        if (m_file->write(piece, n) != n) {
            writeFailed(QFileDevice::WriteError, m_file->errorString());
            return;
        }
        if (m_cancel)
            break;
        m_received += n;
        // The hash gets exactly the bytes written, and only when an expected checksum is set.
        if (!m_expected.isEmpty())
            m_hash.addData(QByteArrayView(piece, n));
        // For example 1 of 8 bytes gives 12.5, which nearbyint rounds to 12. m_length is not 0
        // here, because no file is opened for a zero length.
        const double percent = double(m_received) * 100.0 / double(m_length);
        emit DownloadProgress(QString::number(qint64(std::nearbyint(percent)))); // halves to even
    }
}

void FileDownloader::noStatus()
{
    const QUrl refused = SecureGet::refusedRedirect(m_reply);
    if (!refused.isEmpty())
        fail(QStringLiteral("Error: a redirect to %1, an address that is not secure, was refused occurred.")
                 .arg(refused.toDisplayString(QUrl::RemovePassword)));
    else if (isConnectionFailure(m_reply->error()))
        fail(QStringLiteral("Cannot establish connection."));
    else
        fail(QStringLiteral("Error: %1 occurred.").arg(m_reply->errorString()));
}

void FileDownloader::fail(const QString &text)
{
    // Once m_cancel is set, each later slot returns early and DownloadFile does not put the file
    // in place.
    m_cancel = true;
    if (m_loop)
        m_loop->quit();
    emit DownloadErrors(text);
}

void FileDownloader::writeFailed(int number, const QString &description)
{
    fail(QStringLiteral("Cannot write file to disk.\r\rError %1: %2").arg(number).arg(description));
}

bool FileDownloader::putInPlace()
{
    QString error;
    // The file is finished, then its hash is compared, then it is committed, so a file whose hash
    // does not match never takes the destination name.
    if (!m_file->finish(&error)) {
        writeFailed(QFileDevice::WriteError, error);
        return false;
    }
    if (!m_expected.isEmpty() && m_hash.result().toHex() != m_expected) {
        fail(checksumMismatchText());
        return false;
    }
    if (!m_file->commit(&error)) {
        writeFailed(QFileDevice::RenameError, error);
        return false;
    }
    return true;
}

void FileDownloader::stop()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // m_reply is cleared and this object's connections are cut before abort, so onHeaders and
    // onData no longer run for this reply.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
