#pragma once

#include "platform/foundation/JsonValue.h"

// The servers' JSON answers outside the open-API client: an object whose
// "status" 1 means the request succeeded.
class ServerAnswer {
public:
    static bool succeeded(const platform::foundation::JsonValue &answer);
};
