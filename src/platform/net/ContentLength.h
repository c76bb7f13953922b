#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace platform::net {

// The byte count a Content-Length value announces. Qt hands repeated headers
// over joined by ", "; a list of one count repeated is that count. Nothing
// when the value is anything else: no digits, a sign, counts that differ, a
// count past what qint64 holds. Qt frames the body by the first count alone,
// so such a value says nothing the answer can be held to.
std::optional<qint64> readContentLength(const QByteArray &value);

} // namespace platform::net
