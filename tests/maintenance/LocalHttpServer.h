#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>
#include <memory>

class QTcpServer;
class QTcpSocket;

// An HTTPS server on 127.0.0.1 for the tests (or a plain HTTP one, to show
// that the program refuses it): every path answers with a scripted
// response, sent as raw bytes, so that broken answers (a bare line break, a
// body shorter than its length, a closed connection) can be scripted too.
// Its certificate is signed by the tests' own authority (tls/), which the
// program trusts only where a test hands authority() in.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Security { Tls, Plain };

    struct Response {
        QByteArray head; // status line and headers, up to and including the blank line
        QByteArray body;
        qint64 sendBody = -1; // bytes of the body sent before closing; -1: all
        int pieceSize = 0; // > 0: the body goes out in pieces of this size ...
        int pieceDelayMs = 0; // ... one every pieceDelayMs
        bool hang = false; // read the request and never answer
        QByteArray basicAuth; // "user:password": without it a 401 challenge
    };

    explicit LocalHttpServer(Security security = Security::Tls, QObject *parent = nullptr);
    ~LocalHttpServer() override;
    bool listen();
    QUrl url(const QString &path = QString()) const; // https://127.0.0.1:port/path (http:// when Plain)

    // The authority that signed the server's certificate.
    static QList<QSslCertificate> authority();

    void route(const QString &path, const Response &response) { m_routes.insert(path, response); }

    // "HTTP/1.1 <status> <reason>" with Content-Length (unless withLength is
    // false) and the body.
    static Response answer(
        int status, const QByteArray &body, bool withLength = true, const QByteArray &extraHeaders = QByteArray());
    static Response raw(const QByteArray &bytes); // sent as is, then closed

    QList<QByteArray> requests; // the request heads received, in order

private:
    void serve(QTcpSocket *socket, const QByteArray &request);

    void accept();

    Security m_security;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Response> m_routes;
};
