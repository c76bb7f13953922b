#include "platform/net/AnswerInflater.h"

#include "platform/foundation/ProgramEnd.h"

#include <QByteArrayList>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace platform::net {

namespace {

using Failure = AnswerInflater::Failure;
using Result = AnswerInflater::Result;

// Between two blocks the program's end is looked for: a block takes about a
// millisecond.
constexpr qint64 kBlockBytes = 1024 * 1024;

// The codings named, in the order they were applied; identity, which changes
// nothing, is left out.
QByteArrayList codingsOf(QByteArrayView contentEncoding)
{
    QByteArrayList codings;
    for (const QByteArray &named : contentEncoding.toByteArray().split(',')) {
        const QByteArray coding = named.trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            codings.append(coding);
    }
    return codings;
}

bool isUndoneHere(const QByteArray &coding)
{
    return coding == "gzip" || coding == "x-gzip" || coding == "deflate";
}

// zlib's framing begins with two bytes that name deflate and a window zlib
// reads, and make a multiple of 31 together.
bool hasZlibHeader(QByteArrayView body)
{
    if (body.size() < 2)
        return false;
    const uint first = uchar(body[0]);
    const uint second = uchar(body[1]);
    return (first & 0x0f) == Z_DEFLATED && (first >> 4) + 8 <= MAX_WBITS && ((first << 8) | second) % 31 == 0;
}

// zlib reads gzip and zlib framing alike: servers label either one "deflate".
// Some send deflate with no framing at all, which is read as web browsers
// read it: when the body does not begin as either framing does.
int windowBitsFor(const QByteArray &coding, QByteArrayView body)
{
    const bool framed = coding != "deflate" || body.startsWith("\x1f\x8b") || hasZlibHeader(body);
    return framed ? MAX_WBITS + 32 : -MAX_WBITS;
}

struct Stream {
    z_stream z{};
    bool ready;
    explicit Stream(int windowBits)
        : ready(inflateInit2(&z, windowBits) == Z_OK)
    {
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
    ~Stream() { inflateEnd(&z); }
};

// gzip's trailer gives the length it stands for. It is taken as the first
// room, within the bound, but not trusted: the room grows when it runs out.
qint64 firstRoom(QByteArrayView body, qint64 maxBytes)
{
    qint64 guess = 4 * body.size();
    if (body.size() >= 18 && body.startsWith("\x1f\x8b"))
        guess = qFromLittleEndian<quint32>(body.data() + body.size() - 4);
    return std::min(maxBytes, std::max<qint64>(guess, 4096));
}

void setRoom(QByteArray &out, qint64 room)
{
    out.reserve(room + AnswerInflater::kRoomPastEnd);
    out.resize(room);
}

Result failed(Failure failure, qint64 inflatedBytes)
{
    return {{}, failure, {}, inflatedBytes};
}

// One coding undone, within the bound.
Result undo(QByteArrayView body, int windowBits, qint64 maxBytes)
{
    Stream stream(windowBits);
    if (!stream.ready || body.size() > qint64(UINT_MAX) || maxBytes > qint64(UINT_MAX))
        return failed(Failure::Malformed, 0);
    z_stream &z = stream.z;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    z.avail_in = uInt(body.size());
    QByteArray out;
    setRoom(out, firstRoom(body, maxBytes));
    qint64 written = 0;
    // Once the bound is reached, one byte more is asked for: if it comes, the
    // answer is longer than the bound.
    char probe = 0;
    for (;;) {
        if (platform::foundation::ProgramEnd::hasBegun())
            return failed(Failure::Ended, written);
        if (written == out.size() && written < maxBytes)
            setRoom(out, std::min(maxBytes, 2 * written));
        const bool probing = written == out.size();
        const uInt room = probing ? 1 : uInt(std::min(out.size() - written, kBlockBytes));
        z.next_out = reinterpret_cast<Bytef *>(probing ? &probe : out.data() + written);
        z.avail_out = room;
        const int status = ::inflate(&z, Z_NO_FLUSH);
        if (probing && z.avail_out == 0)
            return failed(Failure::TooLong, written);
        if (!probing)
            written += room - z.avail_out;
        if (status == Z_STREAM_END && z.avail_in == 0)
            break;
        if (status == Z_STREAM_END) {
            inflateReset(&z); // another gzip member follows
            continue;
        }
        const bool outOfRoom = status == Z_BUF_ERROR && z.avail_out == 0;
        if (status != Z_OK && !outOfRoom)
            return failed(Failure::Malformed, written); // a damaged stream, or one cut short
    }
    out.resize(written);
    return {std::move(out), std::nullopt, {}, written};
}

} // namespace

bool AnswerInflater::isCoded(QByteArrayView contentEncoding)
{
    return !codingsOf(contentEncoding).isEmpty();
}

AnswerInflater::Result AnswerInflater::inflate(QByteArrayView body, QByteArrayView contentEncoding, qint64 maxBytes)
{
    const QByteArrayList codings = codingsOf(contentEncoding);
    for (const QByteArray &coding : codings) {
        if (!isUndoneHere(coding))
            return {{}, Failure::UnknownCoding, coding};
    }
    if (codings.size() > kMostCodings)
        return failed(Failure::TooManyCodings, 0);
    if (codings.isEmpty())
        return {body.toByteArray(), std::nullopt, {}, 0};
    QByteArray undone;
    QByteArrayView coded = body;
    qint64 inflatedBytes = 0;
    for (auto coding = codings.crbegin(); coding != codings.crend(); ++coding) {
        Result layer = undo(coded, windowBitsFor(*coding, coded), maxBytes);
        inflatedBytes = std::max(inflatedBytes, layer.inflatedBytes);
        if (layer.failure)
            return failed(*layer.failure, inflatedBytes);
        undone = std::move(layer.bytes);
        coded = undone;
    }
    giveBackRoom(undone);
    return {std::move(undone), std::nullopt, {}, inflatedBytes};
}

void AnswerInflater::giveBackRoom(QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    if (!bytes.isDetached() || bytes.capacity() - size <= kRoomPastEnd)
        return;
    // squeeze reallocates to the size, so the size first takes in the room kept.
    bytes.resize(size + kRoomPastEnd);
    bytes.squeeze();
    bytes.resize(size);
}

} // namespace platform::net
