#pragma once

#include <QByteArray>

namespace testsupport {

// bytes deflated at the best compression, framed as a server sends them
// under "Content-Encoding: gzip" or "deflate" (zlib's framing, or none).
enum class Framing { Gzip, Zlib, Raw };
QByteArray compressed(const QByteArray &bytes, Framing framing = Framing::Gzip);

} // namespace testsupport
