#include "platform/net/AnswerInflater.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace platform::net {

namespace {

QByteArray codingOf(QByteArrayView contentEncoding)
{
    return contentEncoding.trimmed().toByteArray().toLower();
}

// A zlib stream that reads gzip and zlib framing alike: servers label either
// one "deflate".
struct Stream {
    z_stream z{};
    bool ready = inflateInit2(&z, MAX_WBITS + 32) == Z_OK;
    Stream() = default;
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

} // namespace

bool AnswerInflater::isCoded(QByteArrayView contentEncoding)
{
    const QByteArray coding = codingOf(contentEncoding);
    return !coding.isEmpty() && coding != "identity";
}

AnswerInflater::Result AnswerInflater::inflate(QByteArrayView body, QByteArrayView contentEncoding, qint64 maxBytes)
{
    const QByteArray coding = codingOf(contentEncoding);
    if (coding != "gzip" && coding != "x-gzip" && coding != "deflate")
        return {{}, Failure::UnknownCoding};
    Stream stream;
    if (!stream.ready || body.size() > qint64(UINT_MAX) || maxBytes > qint64(UINT_MAX))
        return {{}, Failure::Malformed};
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
        if (written == out.size() && written < maxBytes)
            setRoom(out, std::min(maxBytes, 2 * written));
        const bool probing = written == out.size();
        z.next_out = reinterpret_cast<Bytef *>(probing ? &probe : out.data() + written);
        z.avail_out = probing ? 1 : uInt(out.size() - written);
        const int status = ::inflate(&z, Z_NO_FLUSH);
        if (probing && z.avail_out == 0)
            return {{}, Failure::TooLong};
        if (!probing)
            written = out.size() - z.avail_out;
        if (status == Z_STREAM_END && z.avail_in == 0)
            break;
        if (status == Z_STREAM_END) {
            inflateReset(&z); // another gzip member follows
            continue;
        }
        const bool outOfRoom = status == Z_BUF_ERROR && z.avail_out == 0;
        if (status != Z_OK && !outOfRoom)
            return {{}, Failure::Malformed}; // a damaged stream, or one cut short
    }
    out.resize(written);
    return {std::move(out), std::nullopt};
}

} // namespace platform::net
