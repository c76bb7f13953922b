#pragma once

#include <QByteArray>

namespace testsupport {

// bytes deflated at the best compression, framed as a server sends them
// under "Content-Encoding: gzip" or "deflate".
enum class Framing { Gzip, Zlib };
QByteArray compressed(const QByteArray &bytes, Framing framing = Framing::Gzip);

} // namespace testsupport
