#pragma once

namespace guideserver {

class Router;

// The legacy place interface under /place/: push-token registration and
// usage tracking, form POSTs keyed by device id and auth key in the path.
// The client never reads the answers, so they are a plain "ok"; the request
// log is where tests look.
class PlaceRoutes {
public:
    static void install(Router &router);
};

} // namespace guideserver
