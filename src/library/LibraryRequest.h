#pragma once

#include "platform/foundation/JsonValue.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"

#include <QByteArray>
#include <QString>

// The requests the library's screens compose themselves, beside the open API:
// the feedback form's post and the advertisement list. Each carries the
// client credentials, so no redirect may take it to another origin. Answers
// are JSON objects whose "status" 1 in a 2xx answer is success.
class LibraryRequest {
public:
    // The feedback form's text, with this device's id.
    static platform::net::HttpRequest feedback(const QString &content);
    // The advertisement list, through the response cache. Its address carries
    // the client secret: it is never logged, and the cache keeps the answer
    // under the address without it.
    static platform::net::HttpRequest advertisements();

    static platform::foundation::JsonValue answer(const QByteArray &body);
    static bool succeeded(const platform::net::HttpResponse &response);
};
