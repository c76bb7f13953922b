#pragma once

#include <QString>
#include <QUrl>

class QLoggingCategory;

namespace platform::net {

// Whether url is an http or https address: the only kind that addresses from
// a server, a guide or a push may lead to.
bool isWebAddress(const QUrl &url);

// The scheme an address was written with, for a log line: the text before its
// first ':' as it came (case and spaces kept, anything unprintable escaped,
// cut after a few characters), or "no scheme" when nothing before a ':' can
// be one (a path, "//host/x", no ':' at all).
QString writtenScheme(const QString &address);
// The same for an address already read: its text as it came, when it would
// not read as an address.
QString writtenScheme(const QUrl &url);

// The one line that says an address was refused, and by whom: its written
// scheme only, since the rest of an address may carry tokens.
void logRefused(const QLoggingCategory &category, const char *who, const QString &address);
void logRefused(const QLoggingCategory &category, const char *who, const QUrl &url);

} // namespace platform::net
