#pragma once

#include "platform/net/HttpRequest.h"

#include <QList>
#include <QString>

#include <optional>

// Addresses of requests that do not go through the open-API client. The place
// interface's addresses carry this device's id and auth key, so there are
// none while the device id cannot be read.
class RequestURL {
public:
    // client_id and client_secret, which every request to the servers carries.
    static QList<platform::net::HttpRequest::FormField> clientPair();
    static QString registerUrl();
    // The feedback form's post, beside the open API's operations.
    static QString feedbackUrl();
    static std::optional<QString> userTrack();
    static std::optional<QString> submitDevice();
};
