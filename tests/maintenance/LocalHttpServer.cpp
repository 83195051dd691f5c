/*
 * Serves scripted HTTP responses on the loopback address for tests, over TLS through a QSslServer
 * or as plain TCP. The constructor picks the server and connects its connection signals to
 * accept(). accept() collects each socket's bytes until the blank line that ends the request head,
 * then hands that head to serve(). serve() records the head in requests, looks up the Response
 * routed for the path, checks Basic credentials where the route asks for them, and writes the head
 * and body either at once or piece by piece on a timer. The port, and so url(), is only meaningful
 * after listen() has succeeded.
 */
#include "LocalHttpServer.h"

#include <QFile>
#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

namespace
{
// Reads a file from the tests' TLS folder. A file that cannot be opened gives an empty array, so a
// missing certificate or key shows up as a null QSslCertificate or QSslKey rather than failing
// here.
QByteArray tlsFile(const char *name)
{
    QFile f(QStringLiteral(PALLORA_TLS_DIR "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

LocalHttpServer::LocalHttpServer(Security security, QObject *parent)
    : QObject(parent)
    , m_security(security)
{
    if (security == Security::Tls) {
        auto *tls = new QSslServer;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(tlsFile("server.pem")));
        // The key is parsed as an elliptic-curve key, so a key of another algorithm in server.key
        // gives a null key.
        config.setPrivateKey(QSslKey(tlsFile("server.key"), QSsl::Ec));
        // Clients are not asked for a certificate; only the server proves itself.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(config);
        // Sockets are handed out once their handshake is done.
        connect(tls, &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
        m_server.reset(tls);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    connect(m_server.get(), &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

LocalHttpServer::~LocalHttpServer() = default;

void LocalHttpServer::accept()
{
    // Drains every pending connection. With TLS both pendingConnectionAvailable and newConnection
    // reach accept(), so a second call simply finds nothing left.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Each socket gets its own receive buffer on the heap, freed when the socket is destroyed.
        auto *received = new QByteArray;
        connect(socket, &QObject::destroyed, [received] { delete received; });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            // The request is complete at the blank line and any body is ignored. For "GET /a
            // HTTP/1.1\r\nHost: x\r\n\r\n", end points at the final CRLF pair and left(end + 4)
            // keeps the whole head.
            const qsizetype end = received->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray request = received->left(end + 4);
            // Bytes after the head, such as a request body, are dropped together with the head.
            received->clear();
            serve(socket, request);
        });
        // Data that arrived before the readyRead connection existed would otherwise never be read,
        // so readyRead is raised by hand.
        if (socket->bytesAvailable() > 0)
            emit socket->readyRead();
    }
}

bool LocalHttpServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    // Before listen() has succeeded, serverPort() is 0, so the URL has no usable port.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_security == Security::Tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_server->serverPort())
                    .arg(path));
}

QList<QSslCertificate> LocalHttpServer::authority()
{
    return QSslCertificate::fromData(tlsFile("ca.pem"));
}

LocalHttpServer::Response LocalHttpServer::answer(
    int status, const QByteArray &body, bool withLength, const QByteArray &extraHeaders)
{
    // Status codes missing from this table get the placeholder reason "Whatever".
    static const QHash<int, QByteArray> reasons { { 200, "OK" }, { 204, "No Content" }, { 206, "Partial Content" },
        { 301, "Moved Permanently" }, { 302, "Found" }, { 401, "Unauthorized" }, { 404, "Not Found" },
        { 500, "Internal Server Error" } };
    Response r;
    // For example, answer(404, "not here") gives "HTTP/1.1 404 Not Found\r\nContent-Length:
    // 8\r\nConnection: close\r\n\r\n" with body "not here".
    r.head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasons.value(status, "Whatever") + "\r\n";
    if (withLength)
        r.head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Each header in extraHeaders must already end in CRLF, because it is pasted in just before
    // the closing blank line.
    r.head += extraHeaders + "Connection: close\r\n\r\n";
    r.body = body;
    return r;
}

// The body is left empty and no pieces are set, so serve() writes exactly these bytes and then
// disconnects.
LocalHttpServer::Response LocalHttpServer::raw(const QByteArray &bytes)
{
    Response r;
    r.head = bytes;
    return r;
}

void LocalHttpServer::serve(QTcpSocket *socket, const QByteArray &request)
{
    requests << request;
    // The path is the second word of the request line. "GET /x?y HTTP/1.1" gives "/x?y", so any
    // query string is part of the route key.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(words.value(1));
    // Unrouted paths get a fresh 404 response on each request.
    Response r = m_routes.value(path, answer(404, "not here"));
    // A hanging route writes nothing and leaves the socket open; it closes only when the peer
    // disconnects.
    if (r.hang)
        return;
    // Credentials pass only as the exact header line "Authorization: Basic " followed by the
    // Base64 of basicAuth. Any other spelling gets the 401 challenge instead of the route's
    // response.
    if (!r.basicAuth.isEmpty() && !request.contains("\r\nAuthorization: Basic " + r.basicAuth.toBase64() + "\r\n"))
        r = answer(401, "who are you?", true, "WWW-Authenticate: Basic realm=\"vendor\"\r\n");
    socket->write(r.head);
    // sendBody cuts the body but not the head, so a Content-Length in the head can promise more
    // bytes than are sent.
    const QByteArray body = r.sendBody < 0 ? r.body : r.body.left(r.sendBody);
    if (r.pieceSize <= 0) {
        socket->write(body);
        socket->disconnectFromHost();
        return;
    }
    // A slow body: one piece at a time.
    auto *timer = new QTimer(socket);
    // The count of bytes sent is shared, so every timeout of the copied lambda advances the same
    // offset.
    auto sent = std::make_shared<qint64>(0);
    QPointer<QTcpSocket> guard(socket);
    connect(timer, &QTimer::timeout, socket, [guard, timer, sent, body, r] {
        if (!guard)
            return;
        // Stops and closes once the whole body has gone out, or as soon as the peer has dropped
        // the connection.
        if (*sent >= body.size() || guard->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            guard->disconnectFromHost();
            return;
        }
        guard->write(body.mid(*sent, r.pieceSize));
        *sent += r.pieceSize;
    });
    // The first piece goes out only after one full delay; a delay of 0 sends one piece on each
    // pass of the event loop.
    timer->start(r.pieceDelayMs);
}
