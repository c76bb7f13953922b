#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <limits>

namespace platform::net {

// Pictures for the screens (map tiles, covers, photos): a body streamed up to
// a byte bound, and a decoder that reads the picture's size from its header
// first and decodes on a thread of its own, scaled down to the box it is
// drawn in. A few bytes may declare tens of thousands of pixels a side,
// which would take seconds and gigabytes to read even scaled, so a picture
// declaring more pixels than any photo has is refused undecoded.
class PictureLoader {
public:
    // The largest picture a screen draws fills the 768 x 1024 window; made for
    // double-density screens that is 2048 pixels a side (the guides' full
    // covers are 2048 x 1536). A picture asked for without a box is decoded
    // to fit a square of that side.
    static constexpr int kLargestDrawn = 2048;
    // Phones' largest photos are 12,000 x 9,000 pixels, and panoramas are long
    // rather than large (30,000 x 4,000); a square of 12,000 leaves room for
    // both. Read scaled, a baseline JPEG or a PNG costs tens of megabytes
    // whatever its size, but a progressive JPEG holds about 3 bytes a pixel
    // while it is read: 450 MB at this bound, once, on the decoding thread.
    static constexpr qint64 kMaxPixels = qint64(12000) * 12000;

    struct Decoding {
        // A larger picture is decoded scaled down to fit it, keeping its
        // proportions; a smaller one is decoded as it is. Empty: a square of
        // kLargestDrawn.
        QSize box;
        // A picture whose header declares a longer side is not decoded.
        int maxSide = std::numeric_limits<int>::max();
    };

    struct Picture {
        // Null when there is none.
        QImage image;
        // The size its header declares, when that refused it undecoded.
        QSize refused;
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
    // decoding thread, one picture at a time in the order asked; done gets
    // the picture on the main thread while context lives. When the picture's
    // turn comes, wanted is asked on the main thread: a picture no longer
    // wanted (or whose context is gone) is neither read nor decoded, and done
    // gets no picture. Only bytes goes to the decoding thread, and is let go
    // there; done, wanted and what they hold stay on the main thread.
    static void decode(std::function<QByteArray()> bytes, const Decoding &decoding, QObject *context,
                       std::function<void(const Picture &)> done, std::function<bool()> wanted = {});

    // The program's end: pictures waiting for their turn are dropped unread,
    // the one under way is waited for and its answer let go unshown, and the
    // decoding thread ends. No picture is decoded after it.
    static void end();
    // The decoding thread, one: the memory a thread frees is kept for its own
    // reuse (an allocator arena per thread), so decoding on many threads
    // would hold a few pictures' worth of memory per thread.
    static QThreadPool &decoders();

    // Pictures handed to decode whose answer is not back on the main thread
    // yet: those still to be shown, for whoever waits until all are in.
    // Asked on the main thread.
    static int decodingCount();

    // The decoding itself, on the calling thread, in a format the painter
    // draws without converting.
    static Picture decoded(const QByteArray &bytes, const Decoding &decoding);
};

} // namespace platform::net
