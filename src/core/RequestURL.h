#pragma once

#include <QString>

#include <optional>

// Addresses of requests that do not go through the open-API client. The place
// interface's addresses carry this device's id and auth key, so there are
// none while the device id cannot be read.
class RequestURL {
public:
    static QString registerUrl();
    // The feedback form's post, beside the open API's operations.
    static QString feedbackUrl();
    static std::optional<QString> userTrack();
    static std::optional<QString> submitDevice();
};
