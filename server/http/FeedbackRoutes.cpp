/*
 * Installs the feedback form's API route, which stores non-empty submissions, and a control route
 * that lists everything stored.
 */
#include "http/FeedbackRoutes.h"

#include "http/Responder.h"
#include "http/Router.h"
#include "store/FeedbackStore.h"

#include <httplib.h>

namespace guideserver {

void FeedbackRoutes::install(Router &api, Router &control, FeedbackStore &feedback)
{
    api.add({"POST"}, "/api/app_feedback/add",
            [&feedback](const httplib::Request &request, const auto &, Responder &responder) {
                const std::string content = request.get_param_value("content");
                // Only content is required; an absent client_id or device_id is stored as an empty
                // string.
                if (content.empty())
                    return responder.json({{"status", 0}});
                feedback.add({request.get_param_value("client_id"), request.get_param_value("device_id"), content});
                responder.json({{"status", 1}});
            });
    control.add({"GET"}, "/_control/feedback", [&feedback](const auto &, const auto &, Responder &responder) {
        nlohmann::json entries = nlohmann::json::array();
        // Lists the entries in the order the store returns them, each with its three fields.
        for (const FeedbackStore::Entry &entry : feedback.all())
            entries.push_back(
                {{"client_id", entry.clientId}, {"device_id", entry.deviceId}, {"content", entry.content}});
        responder.json(entries);
    });
}

} // namespace guideserver
