/*
 * Deflates a buffer in a single zlib call, choosing the window bits that select gzip, zlib or raw
 * framing.
 */
#include "support/Compressed.h"

#include <zlib.h>

namespace testsupport {

QByteArray compressed(const QByteArray &bytes, Framing framing)
{
    z_stream stream{};
    // zlib adds 16 to the window bits to write a gzip header, and takes negative bits to write no
    // header at all.
    const int windowBits = framing == Framing::Gzip   ? 16 + MAX_WBITS
                           : framing == Framing::Zlib ? MAX_WBITS
                                                      : -MAX_WBITS;
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // deflateBound makes the buffer large enough for one Z_FINISH call to finish the stream, and
    // total_out then trims it to what was written.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace testsupport
