#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace platform::net {

// An answer's body as it stands for, from the bytes sent under a content
// coding (gzip, deflate, or a list of them). Bounded: however far the input
// would expand, no more than maxBytes come out of any coding. Safe on any
// thread. Once the program's end has begun it stops within a block, so that
// the end does not wait for hundreds of megabytes to come out.
class AnswerInflater {
public:
    // TooManyCodings: more than kMostCodings named; Ended: stopped by the
    // program's end.
    enum class Failure { TooLong, Malformed, UnknownCoding, TooManyCodings, Ended };
    struct Result {
        QByteArray bytes;
        std::optional<Failure> failure;
        // With UnknownCoding, the coding named that is not undone here, as it
        // came (from outside: not for a log as it stands).
        QByteArray unknownCoding;
        // How far inflating went, whole or not: the most any coding came to.
        qint64 inflatedBytes = 0;
    };

    // No server applies more than two codings; each one more may cost a pass
    // over the whole bound.
    static constexpr qsizetype kMostCodings = 4;

    // Room left past the end of what comes out, so that a reader that looks
    // ahead in blocks (the JSON parser reads 64 bytes past the end) can read
    // the bytes where they lie rather than copy them.
    static constexpr qsizetype kRoomPastEnd = 64;

    // Whether a body sent with this Content-Encoding is not the answer itself:
    // it names a coding other than identity.
    static bool isCoded(QByteArrayView contentEncoding);
    // Undoes each coding named, the last applied first; identity is skipped.
    static Result inflate(QByteArrayView body, QByteArrayView contentEncoding, qint64 maxBytes);
    // Gives back the room reserved past the end of bytes beyond kRoomPastEnd.
    // glibc shrinks a large block in place (its pages are unmapped, none is
    // copied), so it is cheap on any thread.
    static void giveBackRoom(QByteArray &bytes);
};

} // namespace platform::net
