/*
 * Runs a local HTTP server for tests that answers the first complete request on each connection
 * with a JSON 200 response, delivered in one of four shapes. Whole sends the body and closes.
 * Trickle sends one byte every 250 ms. HugeLength announces a billion bytes but sends only the
 * body and stays open. Endless gives no length and rewrites the body until the cap. serve gathers
 * request bytes in a socket property until the blank line, then marks the socket served. Every
 * body byte passes through send, whose bytesSent_ total is shared by all connections and checked
 * by pour.
 */
#include "ShapedAnswerServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace {

// Only body bytes written through send count toward this cap, summed over every connection, so a
// second endless connection stops sooner.
constexpr qint64 kEndlessCap = 64 * 1024 * 1024;

QByteArray head(std::optional<qint64> length)
{
    // Without a Content-Length the reader can only find the end of the body by the connection
    // closing.
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
    if (length)
        head += "Content-Length: " + QByteArray::number(*length) + "\r\n";
    return head + "\r\n";
}

} // namespace

ShapedAnswerServer::ShapedAnswerServer(Shape shape, QByteArray body)
    : shape_(shape)
    , body_(std::move(body))
{
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal may cover several waiting connections, so the queue is drained.
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl ShapedAnswerServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/answer").arg(server_.serverPort()));
}

void ShapedAnswerServer::serve(QTcpSocket *socket)
{
    if (socket->property("served").toBool())
        return;
    // A request may arrive in pieces, so they are joined until the header terminator appears; any
    // request body is ignored.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    // Set before writing, so later readyRead signals on this socket do nothing.
    socket->setProperty("served", true);
    switch (shape_) {
    case Shape::Whole:
        socket->write(head(body_.size()));
        send(socket, body_);
        socket->disconnectFromHost();
        break;
    case Shape::Trickle:
        socket->write(head(body_.size()));
        trickle(socket, 0);
        break;
    case Shape::HugeLength:
        socket->write(head(1'000'000'000));
        send(socket, body_);
        break;
    case Shape::Endless:
        socket->write(head(std::nullopt));
        // The body is rewritten only once the write buffer is empty, so at most one body is queued
        // at a time.
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            if (socket->bytesToWrite() == 0)
                pour(socket);
        });
        pour(socket);
        break;
    }
}

void ShapedAnswerServer::send(QTcpSocket *socket, const QByteArray &bytes)
{
    socket->write(bytes);
    bytesSent_ += bytes.size();
}

void ShapedAnswerServer::trickle(QTcpSocket *socket, qsizetype next)
{
    // next counts the bytes already sent; an empty body closes the connection at once.
    if (next == body_.size()) {
        socket->disconnectFromHost();
        return;
    }
    send(socket, body_.mid(next, 1));
    // The timer is tied to the socket, so it is dropped if the socket goes away first.
    QTimer::singleShot(250, socket, [this, socket, next] { trickle(socket, next + 1); });
}

void ShapedAnswerServer::pour(QTcpSocket *socket)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (bytesSent_ >= kEndlessCap) {
        socket->disconnectFromHost();
        return;
    }
    send(socket, body_);
}
