#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace platform::net {

// An answer's body as it stands for, from the bytes sent under a content
// coding (gzip, deflate). Bounded: however far the input would expand, no
// more than maxBytes come out. Safe on any thread.
class AnswerInflater {
public:
    enum class Failure { TooLong, Malformed, UnknownCoding };
    struct Result {
        QByteArray bytes;
        std::optional<Failure> failure;
    };

    // Room left past the end of what comes out, so that a reader that looks
    // ahead in blocks (the JSON parser reads 64 bytes past the end) can read
    // the bytes where they lie rather than copy them.
    static constexpr qsizetype kRoomPastEnd = 64;

    // Whether a body sent with this Content-Encoding is not the answer itself.
    static bool isCoded(QByteArrayView contentEncoding);
    static Result inflate(QByteArrayView body, QByteArrayView contentEncoding, qint64 maxBytes);
};

} // namespace platform::net
