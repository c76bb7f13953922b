#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <QUrl>

#include <functional>

namespace platform::net {

// Pictures for the screens (map tiles, covers, photos): a body streamed up to
// a byte bound, and a decoder that reads the picture's size from its header
// first and decodes on a thread of its own. A few bytes may declare
// thousands of pixels a side, which would take hundreds of milliseconds and
// tens of megabytes to decode, so a picture larger than any screen draws is
// refused undecoded.
class PictureLoader {
public:
    // The largest picture a screen draws fills the 768 x 1024 window; made for
    // double-density screens that is 2048 pixels a side (the guides' full
    // covers are 2048 x 1536). A quarter more leaves room, and such a picture
    // (25 MiB decoded) still fits the picture cache twice.
    static constexpr int kMaxSide = 2560;

    struct Decoding {
        // A picture whose header declares a longer side is not decoded.
        int maxSide = kMaxSide;
        // When not empty, a larger picture is decoded scaled down to fit it,
        // keeping its proportions; a smaller one is decoded as it is.
        QSize box;
    };

    enum class Failure { Status, TooLong, Transport };

    struct ReadCallbacks {
        std::function<void(const QByteArray &body)> read;
        std::function<void(Failure)> failed;
    };

    // Streams the body of a GET of url, holding at most maxBytes: a longer
    // answer is stopped there. Callbacks as with HttpClient::stream.
    static HttpHandle read(const QUrl &url, qint64 maxBytes, QObject *context, ReadCallbacks callbacks);

    // Runs bytes (a body at hand, or a file read) and the decoding on the
    // decoding thread; done gets the picture, null when it is none or too
    // large, on the main thread while context lives.
    static void decode(std::function<QByteArray()> bytes, const Decoding &decoding, QObject *context,
                       std::function<void(const QImage &)> done);

    // The decoding thread, one: the memory a thread frees is kept for its own
    // reuse (an allocator arena per thread), so decoding on many threads
    // would hold a few pictures' worth of memory per thread.
    static QThreadPool &decoders();

    // Pictures handed to decode whose answer is not back on the main thread
    // yet: those still to be shown, for whoever waits until all are in.
    static int decodingCount();

    // The decoding itself, on the calling thread, in a format the painter
    // draws without converting.
    static QImage decoded(const QByteArray &bytes, const Decoding &decoding);
};

} // namespace platform::net
