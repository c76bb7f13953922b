#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace testsupport {

// A server on 127.0.0.1 for answers the guide server never gives: each
// request is answered 200 with body in the chosen shape.
class ShapedAnswerServer : public QObject {
public:
    enum class Shape {
        Whole,      // at once, with its length
        Trickle,    // its length, then one byte every 250 ms
        HugeLength, // a length of 1 GB, then body, then nothing more
        // No length, ended by closing: body over and over until the client hangs up.
        Endless,
        // The same in chunks, body one chunk over and over.
        EndlessChunked,
        // No length, body in one chunk, then the last chunk.
        Chunked,
        // A length past 2^64, then body, then the end.
        LengthPastAnyNumber,
        // body gzip-compressed, at once, with the compressed length.
        Gzipped,
        // The same with a wrong checksum.
        GzippedWrongly,
        // body under contentEncoding, each coding it names applied in turn
        // (gzip; deflate, without framing; identity; any other is named only),
        // at once, with its length.
        Coded,
        // No length: body, then the end by closing.
        Closed,
        // No length, in chunks: body in one chunk, then the end by closing
        // before the last chunk.
        ChunkedCut,
        // body at once under the Content-Length headers of setLengths, then
        // the end by closing.
        Lengths,
        // body at once with its length and an entity tag; to a request for
        // the range "bytes=N-", a 206 of body from N with its length and a
        // Content-Range naming the total, the bytes under contentEncoding
        // (applied as for Coded) when one is given.
        Ranges,
        // The same with a Content-Range that leaves the total out ("/*").
        RangesWithoutTotal,
    };

    ShapedAnswerServer(Shape shape, QByteArray body, QByteArray contentEncoding = {});

    QUrl url() const;
    // Body bytes handed to the sockets so far.
    qint64 bytesSent() const { return bytesSent_; }
    // For Shape::Lengths: each a Content-Length header's value, as written.
    void setLengths(QList<QByteArray> lengths) { lengths_ = std::move(lengths); }
    // The Range header of each request served, empty where there was none.
    const QList<QByteArray> &rangesAsked() const { return rangesAsked_; }
    // The entity tag of Shape::Ranges.
    static QByteArray etag() { return "\"shaped\""; }

private:
    void serve(QTcpSocket *socket);
    void serveRange(QTcpSocket *socket, const QByteArray &range);
    void send(QTcpSocket *socket, const QByteArray &bytes);
    void trickle(QTcpSocket *socket, qsizetype next);
    void pourEndlessly(QTcpSocket *socket, const QByteArray &piece);
    void pour(QTcpSocket *socket, const QByteArray &piece);

    QTcpServer server_;
    Shape shape_;
    QByteArray contentEncoding_;
    QByteArray body_;
    QList<QByteArray> lengths_;
    QList<QByteArray> rangesAsked_;
    qint64 bytesSent_ = 0;
};

} // namespace testsupport
