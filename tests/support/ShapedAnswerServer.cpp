/*
 * Serves local HTTP answers in fixed, odd shapes for client tests. The constructor codes the body
 * where the shape asks for it and starts listening. Each socket's bytes gather in its "request"
 * property until the headers end, and then serve answers that request only once, in the chosen
 * shape, and records its Range header. send counts body bytes into bytesSent_. trickle feeds them
 * over time on timers, and pour feeds them on bytesWritten until the endless cap is reached.
 */
#include "support/ShapedAnswerServer.h"

#include "support/Compressed.h"

#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace testsupport {

namespace {

// Far past any bound a client sets, so only the client ends an endless answer.
constexpr qint64 kEndlessCap = qint64(4) * 1024 * 1024 * 1024;
// pour adds pieces only while fewer than this many bytes (4 MiB) still wait in the socket's
// buffer.
constexpr qint64 kPouredAhead = 4 * 1024 * 1024;

// Without length no Content-Length is written, so the answer ends by closing or by chunking. Each
// moreHeaders line must end in CRLF because it is joined as it is. For example, length 5 ends the
// head with "Content-Length: 5\r\n\r\n".
QByteArray head(std::optional<qint64> length, const QByteArray &moreHeaders = {}, const QByteArray &status = "200 OK")
{
    QByteArray head =
        "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nConnection: close\r\n" + moreHeaders;
    if (length)
        head += "Content-Length: " + QByteArray::number(*length) + "\r\n";
    return head + "\r\n";
}

// The size is written in hex, so 26 bytes give "1a\r\n". An empty input gives "0\r\n\r\n", which
// is the last chunk.
QByteArray chunk(const QByteArray &bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// Codings apply in list order, so "gzip, deflate" gzips first and then raw-deflates the result.
// Identity and unknown names leave the bytes unchanged.
QByteArray coded(QByteArray body, const QByteArray &contentEncoding)
{
    for (const QByteArray &coding : contentEncoding.split(',')) {
        if (coding.trimmed() == "gzip")
            body = compressed(body);
        else if (coding.trimmed() == "deflate")
            body = compressed(body, Framing::Raw);
    }
    return body;
}

// The value of the request's header name (lower case), empty when it has none.
QByteArray requestHeader(const QByteArray &request, const QByteArray &name)
{
    // Splitting on LF leaves each line's CR, which trimmed() removes. The first matching line
    // wins, and lines with no colon after the first character are skipped.
    for (const QByteArray &line : request.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// These shapes code the body once, in the constructor. The Ranges shapes code per request instead,
// after slicing.
bool isCoded(ShapedAnswerServer::Shape shape)
{
    using enum ShapedAnswerServer::Shape;
    return shape == Gzipped || shape == GzippedWrongly || shape == Coded;
}

} // namespace

// contentEncoding is kept only for Coded and the two Ranges shapes. Every other shape gets "gzip",
// so Gzipped and GzippedWrongly always gzip.
ShapedAnswerServer::ShapedAnswerServer(Shape shape, QByteArray body, QByteArray contentEncoding)
    : shape_(shape)
    , contentEncoding_(shape == Shape::Coded || shape == Shape::Ranges || shape == Shape::RangesWithoutTotal
                           ? std::move(contentEncoding)
                           : QByteArray("gzip"))
    // Coded at once, so that a request's deadline does not count it.
    , body_(isCoded(shape) ? coded(std::move(body), contentEncoding_) : std::move(body))
{
    // The checksum of the uncompressed bytes comes 8 bytes from the end.
    if (shape == Shape::GzippedWrongly)
        body_[body_.size() - 8] = char(~body_[body_.size() - 8]);
    // Port 0 by default, so the system picks a free port, which url() reads back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, because one newConnection signal can stand for several.
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl ShapedAnswerServer::url() const
{
    // The path is fixed, but every request is answered alike whatever its path.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/answer").arg(server_.serverPort()));
}

void ShapedAnswerServer::serve(QTcpSocket *socket)
{
    // Once a socket has been answered, anything more it sends is ignored.
    if (socket->property("served").toBool())
        return;
    // The head can arrive over several readyRead signals, so reads pile up until the blank line
    // ends it.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("served", true);
    const QByteArray range = requestHeader(request, "range");
    // One entry per request served, and empty when the request had no Range header.
    rangesAsked_.append(range);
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
        // No disconnect: the client gets far fewer bytes than promised while the connection stays
        // open.
        socket->write(head(1'000'000'000));
        send(socket, body_);
        break;
    case Shape::Endless:
        // Nothing here closes the connection: only the client or the cap in pour ends it.
        socket->write(head(std::nullopt));
        pourEndlessly(socket, body_);
        break;
    case Shape::EndlessChunked:
        socket->write(head(std::nullopt, "Transfer-Encoding: chunked\r\n"));
        // Each repeat is a whole chunk, and no last chunk ever follows.
        pourEndlessly(socket, chunk(body_));
        break;
    case Shape::Chunked:
        socket->write(head(std::nullopt, "Transfer-Encoding: chunked\r\n"));
        send(socket, chunk(body_) + chunk({}));
        socket->disconnectFromHost();
        break;
    case Shape::LengthPastAnyNumber:
        // head gets no length, so this is the only Content-Length header. Its value is 2^64 plus
        // 10, past any unsigned 64-bit number.
        socket->write(head(std::nullopt, "Content-Length: 18446744073709551626\r\n"));
        send(socket, body_);
        socket->disconnectFromHost();
        break;
    case Shape::Gzipped:
    case Shape::GzippedWrongly:
    case Shape::Coded:
        socket->write(head(body_.size(), "Content-Encoding: " + contentEncoding_ + "\r\n"));
        send(socket, body_);
        socket->disconnectFromHost();
        break;
    case Shape::Closed:
        socket->write(head(std::nullopt));
        send(socket, body_);
        socket->disconnectFromHost();
        break;
    case Shape::ChunkedCut:
        socket->write(head(std::nullopt, "Transfer-Encoding: chunked\r\n"));
        // No last chunk is sent, so the chunked body is cut off.
        send(socket, chunk(body_));
        socket->disconnectFromHost();
        break;
    case Shape::Lengths: {
        QByteArray lengths;
        // One header per setLengths entry, written as given. An empty list writes none.
        for (const QByteArray &length : lengths_)
            lengths += "Content-Length: " + length + "\r\n";
        socket->write(head(std::nullopt, lengths));
        send(socket, body_);
        socket->disconnectFromHost();
        break;
    }
    case Shape::Ranges:
    case Shape::RangesWithoutTotal:
        serveRange(socket, range);
        break;
    }
}

void ShapedAnswerServer::serveRange(QTcpSocket *socket, const QByteArray &range)
{
    // The entity tag goes on both the whole and the partial answer.
    const QByteArray etagHeader = "ETag: " + etag() + "\r\n";
    // With no Range header, or another unit, the whole body goes out uncoded with a 200 and its
    // length.
    if (!range.startsWith("bytes=")) {
        socket->write(head(body_.size(), etagHeader));
        send(socket, body_);
        socket->disconnectFromHost();
        return;
    }
    // Only the number before '-' is read, so "bytes=100-" gives 100 and any end is ignored. A
    // value that is not a number gives 0.
    const qsizetype first = range.mid(6).split('-').value(0).toLongLong();
    const QByteArray total = shape_ == Shape::Ranges ? QByteArray::number(body_.size()) : QByteArray("*");
    QByteArray headers = etagHeader + "Content-Range: bytes " + QByteArray::number(first) + '-'
                         + QByteArray::number(body_.size() - 1) + '/' + total + "\r\n";
    if (!contentEncoding_.isEmpty())
        headers += "Content-Encoding: " + contentEncoding_ + "\r\n";
    // Coding comes after slicing, so only the part sent is coded, and the length given is the
    // coded size.
    const QByteArray bytes = coded(body_.mid(first), contentEncoding_);
    socket->write(head(bytes.size(), headers, "206 Partial Content"));
    send(socket, bytes);
    socket->disconnectFromHost();
}

// Heads are written directly and not counted. Chunk framing passed in here is counted.
void ShapedAnswerServer::send(QTcpSocket *socket, const QByteArray &bytes)
{
    socket->write(bytes);
    bytesSent_ += bytes.size();
}

void ShapedAnswerServer::trickle(QTcpSocket *socket, qsizetype next)
{
    if (next == body_.size()) {
        socket->disconnectFromHost();
        return;
    }
    send(socket, body_.mid(next, 1));
    // The socket is the timer's context, so a deleted socket stops the chain. A 4-byte body takes
    // about a second.
    QTimer::singleShot(250, socket, [this, socket, next] { trickle(socket, next + 1); });
}

void ShapedAnswerServer::pourEndlessly(QTcpSocket *socket, const QByteArray &piece)
{
    // Connected before the first pour, so every write that leaves the buffer triggers another
    // refill.
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, piece] { pour(socket, piece); });
    pour(socket, piece);
}

// Keeps a few megabytes waiting to go, so that the answer floods in as fast
// as the client takes it.
void ShapedAnswerServer::pour(QTcpSocket *socket, const QByteArray &piece)
{
    // Whole pieces are added, so the buffer can pass kPouredAhead by up to one piece.
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kPouredAhead) {
        // Checked before each piece, so bytesSent_ stops at most one piece past the 4 GiB cap.
        if (bytesSent_ >= kEndlessCap) {
            socket->disconnectFromHost();
            return;
        }
        send(socket, piece);
    }
}

} // namespace testsupport
