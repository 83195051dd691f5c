#include "LocalHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

LocalHttpServer::LocalHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto *received = new QByteArray;
            connect(socket, &QObject::destroyed, [received] { delete received; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
                received->append(socket->readAll());
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray request = received->left(end + 4);
                received->clear();
                serve(socket, request);
            });
        }
    });
}

bool LocalHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost);
}

QUrl LocalHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

LocalHttpServer::Response LocalHttpServer::answer(
    int status, const QByteArray &body, bool withLength, const QByteArray &extraHeaders)
{
    static const QHash<int, QByteArray> reasons { { 200, "OK" }, { 204, "No Content" }, { 206, "Partial Content" },
        { 301, "Moved Permanently" }, { 302, "Found" }, { 401, "Unauthorized" }, { 404, "Not Found" },
        { 500, "Internal Server Error" } };
    Response r;
    r.head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasons.value(status, "Whatever") + "\r\n";
    if (withLength)
        r.head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    r.head += extraHeaders + "Connection: close\r\n\r\n";
    r.body = body;
    return r;
}

LocalHttpServer::Response LocalHttpServer::raw(const QByteArray &bytes)
{
    Response r;
    r.head = bytes;
    return r;
}

void LocalHttpServer::serve(QTcpSocket *socket, const QByteArray &request)
{
    requests << request;
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(words.value(1));
    Response r = m_routes.value(path, answer(404, "not here"));
    if (r.hang)
        return;
    if (!r.basicAuth.isEmpty() && !request.contains("\r\nAuthorization: Basic " + r.basicAuth.toBase64() + "\r\n"))
        r = answer(401, "who are you?", true, "WWW-Authenticate: Basic realm=\"vendor\"\r\n");
    socket->write(r.head);
    const QByteArray body = r.sendBody < 0 ? r.body : r.body.left(r.sendBody);
    if (r.pieceSize <= 0) {
        socket->write(body);
        socket->disconnectFromHost();
        return;
    }
    // A slow body: one piece at a time.
    auto *timer = new QTimer(socket);
    auto sent = std::make_shared<qint64>(0);
    QPointer<QTcpSocket> guard(socket);
    connect(timer, &QTimer::timeout, socket, [guard, timer, sent, body, r] {
        if (!guard)
            return;
        if (*sent >= body.size() || guard->state() != QAbstractSocket::ConnectedState) {
            timer->stop();
            guard->disconnectFromHost();
            return;
        }
        guard->write(body.mid(*sent, r.pieceSize));
        *sent += r.pieceSize;
    });
    timer->start(r.pieceDelayMs);
}
