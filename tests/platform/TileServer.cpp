/*
 * Serves map tiles for tests from a QTcpServer on the local host. Each connection collects its
 * request bytes in a socket property until the blank line that ends the headers arrives, and then
 * it is answered once, according to the chosen Answer. Tile PNGs are one-colour indexed images
 * keyed by z/x/y and side, built on first use and cached in pngs_. The z/x/y of each well-formed
 * request is appended to requests_ before the answer, so tests see it even when the answer is a
 * failure.
 */
#include "TileServer.h"

#include "support/Files.h"

#include <QImage>
#include <QRegularExpression>
#include <QTcpSocket>

namespace {

class ServerTileSource : public platform::map::TileSource {
public:
    explicit ServerTileSource(QString base)
        : base_(std::move(base))
    {
    }
    QUrl urlForTile(int x, int y, int z) const override
    {
        // The path order is z, x, y, which matches the regex in serve, where captures 1 to 3 are
        // read as z, x and y.
        return QUrl(QStringLiteral("%1/t/%2/%3/%4.png").arg(base_).arg(z).arg(x).arg(y));
    }

private:
    QString base_;
};

QByteArray head(const char *status, const char *type, qint64 length)
{
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Type: " + type
           + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

} // namespace

TileServer::TileServer()
{
    // No port is given, so the system picks a free one; source() reads it back through
    // serverPort().
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, because one newConnection signal may stand for several.
        while (QTcpSocket *socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QColor TileServer::colourOf(int x, int y, int z)
{
    // Example: x=1, y=2, z=3 gives 37 + 182 + 159 = 378, and 378 % 360 = 18 is the hue.
    return QColor::fromHsv((x * 37 + y * 91 + z * 53) % 360, 200, 220).toRgb();
}

std::shared_ptr<platform::map::TileSource> TileServer::source() const
{
    return std::make_shared<ServerTileSource>(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

QByteArray TileServer::png(int x, int y, int z)
{
    // The side is part of the key, so after setSide a test gets images of the new size and not
    // cached ones of the old size.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(z).arg(x).arg(y).arg(side_);
    if (!pngs_.contains(key)) {
        // One palette entry: a large side takes few bytes.
        QImage image(side_, side_, QImage::Format_Indexed8);
        image.setColorTable({colourOf(x, y, z).rgb()});
        image.fill(0);
        pngs_.insert(key, testsupport::pngBytes(image));
    }
    return pngs_[key];
}

void TileServer::serve(QTcpSocket *socket)
{
    // A socket is answered at most once; any bytes that arrive after that are ignored.
    if (socket->property("served").toBool())
        return;
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    // Headers may arrive split across several readyRead calls, so the code waits for the blank
    // line that ends them.
    if (!request.contains("\r\n\r\n"))
        return;
    socket->setProperty("served", true);
    static const QRegularExpression line(QStringLiteral("^GET /t/(\\d+)/(\\d+)/(\\d+)\\.png "));
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(request));
    // Anything other than a GET for /t/Z/X/Y.png gets a 400 and is not recorded in requests_.
    if (!match.hasMatch()) {
        socket->write(head("400 Bad Request", "text/plain", 0));
        socket->disconnectFromHost();
        return;
    }
    const int z = match.captured(1).toInt(), x = match.captured(2).toInt(), y = match.captured(3).toInt();
    requests_.append(QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
    const QByteArray html("<html><body>Not a tile</body></html>");
    switch (answer_) {
    case Answer::Png:
        socket->write(head("200 OK", "image/png", png(x, y, z).size()) + png(x, y, z));
        break;
    case Answer::NotFound:
        // The 404 still carries a valid PNG body, so a client must judge the answer by its status
        // and not by its content.
        socket->write(head("404 Not Found", "image/png", png(x, y, z).size()) + png(x, y, z));
        break;
    case Answer::Html:
        socket->write(head("200 OK", "text/html", html.size()) + html);
        break;
    case Answer::Drop:
        // Content-Length announces the whole PNG, but only 64 bytes are sent before abort(), so
        // the body arrives cut short.
        socket->write(head("200 OK", "image/png", png(x, y, z).size()) + png(x, y, z).left(64));
        socket->flush();
        socket->abort();
        return;
    case Answer::Huge: {
        const QByteArray body = png(x, y, z) + QByteArray(1024 * 1024, '\0');
        socket->write(head("200 OK", "image/png", body.size()) + body);
        break;
    }
    case Answer::Stall:
        // No reply and no disconnect are sent; hungUp_ goes up only when the client gives up.
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++hungUp_; });
        return;
    }
    // Closing after each complete answer matches the Connection: close header.
    socket->disconnectFromHost();
}
