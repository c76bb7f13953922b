#pragma once

#include "platform/map/TileSource.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <memory>

// A tile server on 127.0.0.1 for the map's tests: "/t/Z/X/Y.png" answers a
// PNG of one colour per tile, 256 pixels a side unless the test chose
// another side, or the answer the test chose.
class TileServer : public QObject {
public:
    // Drop cuts the connection inside the body; Huge is a good PNG padded past
    // 1 MiB; Stall never answers.
    enum class Answer { Png, NotFound, Html, Drop, Huge, Stall };

    TileServer();

    static QColor colourOf(int x, int y, int z);
    // A tile source for this server.
    std::shared_ptr<platform::map::TileSource> source() const;

    void setAnswer(Answer answer) { answer_ = answer; }
    void setSide(int side) { side_ = side; }
    // "Z/X/Y" of every request, in order.
    const QStringList &requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    // Stalled requests whose client hung up.
    int hungUp() const { return hungUp_; }

private:
    void serve(QTcpSocket *socket);
    QByteArray png(int x, int y, int z);

    QTcpServer server_;
    Answer answer_ = Answer::Png;
    int side_ = 256;
    QStringList requests_;
    QHash<QString, QByteArray> pngs_;
    int hungUp_ = 0;
};
