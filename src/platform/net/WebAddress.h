#pragma once

#include <QUrl>

namespace platform::net {

// Whether url is an http or https address: the only kind that addresses from
// a server, a guide or a push may lead to.
bool isWebAddress(const QUrl &url);

} // namespace platform::net
