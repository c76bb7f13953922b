#pragma once

#include "platform/foundation/JsonValue.h"
#include "platform/net/HttpClient.h"

// The servers' JSON answers: an object whose "status" 1 means the request
// succeeded, but only in a 2xx answer: an error page that carries a success
// body (a proxy's, a failing server's) is no success.
class ServerAnswer {
public:
    // answer is the response's body read as JSON.
    static bool succeeded(const platform::net::HttpResponse &response, const platform::foundation::JsonValue &answer);
};
