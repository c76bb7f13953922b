#pragma once

#include "platform/net/DiskCache.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <QUrl>

#include <optional>

namespace platform::net {

// The persistent cache of GET answers that requests opt into
// (HttpRequest::cache): kept under Caches whatever the server's cache headers
// say, and served when a later load of the same address fails.
class ResponseCache {
public:
    static ResponseCache &shared();

    // The text an address is kept under: the address without its
    // "client_secret" and "oauth_token" query items, so no credential is
    // stored, even hashed.
    static QString keyFor(const QUrl &url);

    void store(const QUrl &url, const HttpResponse &response, qint64 lifetimeSeconds);
    // Nothing when no answer is kept or its lifetime is over.
    std::optional<HttpResponse> cachedResponse(const QUrl &url) const;

    // Wraps a request's callbacks: a 2xx answer is kept; a transport failure
    // or a 5xx answer is replaced by the kept answer when there is one.
    HttpCallbacks serving(const QUrl &url, HttpRequest::CacheUse use, HttpCallbacks callbacks);

private:
    ResponseCache();

    DiskCache disk_;
};

} // namespace platform::net
