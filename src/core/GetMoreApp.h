#pragma once

#include "platform/foundation/JsonValue.h"

#include <QList>
#include <QObject>

#include <functional>

// The maker's other applications for the more panel's icon strip: the open
// API's "app/relations" list, asked for with the client pair alone (no token).
class GetMoreApp {
public:
    using Finished = std::function<void(const QList<platform::foundation::JsonValue> &entries)>;
    using Failed = std::function<void()>;

    // Starts the request and returns at once. finished hears the answer's
    // "data" elements when its "status" is 1 and "data" is a list; on any other
    // end neither callback runs. Nothing runs once context is gone.
    static void getMoreAppFinished(Finished finished, Failed failed, QObject *context);
};
