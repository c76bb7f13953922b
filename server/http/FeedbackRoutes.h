#pragma once

namespace guideserver {

class FeedbackStore;
class Router;

// The feedback form's POST app_feedback/add (client_id, device_id, content):
// stored, and {"status": 1}; without content nothing is stored and the answer
// is {"status": 0}. Test hook: GET /_control/feedback lists what was stored,
// [{"client_id", "device_id", "content"}, ...], oldest first.
class FeedbackRoutes {
public:
    // feedback must outlive the routers.
    static void install(Router &api, Router &control, FeedbackStore &feedback);
};

} // namespace guideserver
