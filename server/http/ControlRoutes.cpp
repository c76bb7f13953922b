/*
 * Wires the /_control/ test hooks to the request log, the control state and the live catalogue.
 * Each hook checks its form values and answers 400 with a plain-text reason when they are
 * unusable; otherwise it changes shared state and answers {"status": "ok"}. The handlers capture
 * the three objects by reference, so all of them must outlive the router.
 */
#include "http/ControlRoutes.h"

#include "http/ControlState.h"
#include "http/RequestLog.h"
#include "http/RequestValues.h"
#include "http/Responder.h"
#include "http/Router.h"
#include "store/LiveCatalog.h"

#include <httplib.h>

#include <chrono>
#include <cstdlib>

namespace guideserver {

namespace {

void badRequest(Responder &responder, const std::string &why)
{
    responder.send(400, why, "text/plain");
}

void setAnswer(const httplib::Request &request, Responder &responder, ControlState &control)
{
    const std::string path = request.get_param_value("path");
    // atoi gives 0 for a missing or non-numeric status, which the 100–599 check then rejects.
    const int status = std::atoi(request.get_param_value("status").c_str());
    if (path.empty() || status < 100 || status > 599)
        return badRequest(responder, "answer needs a path and an HTTP status");
    const std::string type = request.get_param_value("content_type");
    // A form holds at most 8 KiB, so a longer body comes as the request's own, the rest in the query.
    const std::string body = isForm(request) ? request.get_param_value("body") : request.body;
    // An empty content_type falls back to JSON; location is stored as given, and is empty when
    // absent.
    control.setAnswer(path,
                      {status, body, type.empty() ? "application/json" : type, request.get_param_value("location")});
    responder.json({{"status", "ok"}});
}

void setFault(const httplib::Request &request, Responder &responder, ControlState &control)
{
    const std::string path = request.get_param_value("path");
    // Unknown names yield no fault and are refused; "none" is accepted and clears the path's
    // fault.
    const std::optional<Fault> fault = faultNamed(request.get_param_value("fault"));
    if (path.empty() || !fault)
        return badRequest(responder, "fault needs a path and one of none, drop, error500, html, stall");
    control.setFault(path, *fault);
    responder.json({{"status", "ok"}});
}

void publish(const httplib::Request &request, Responder &responder, LiveCatalog &catalog)
{
    // A missing or non-numeric guide parses as 0 and is refused before the catalogue is touched.
    const int guideId = std::atoi(request.get_param_value("guide").c_str());
    if (guideId <= 0)
        return badRequest(responder, "publish needs a guide id");
    // The current time in whole seconds since the epoch, passed to the catalogue as the moment of
    // the new edition.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // When the catalogue reports it could not publish, the answer is 404.
    if (!catalog.publish(guideId, now))
        return responder.notFound();
    responder.json({{"status", "ok"}});
}

void limitTopics(const httplib::Request &request, Responder &responder, LiveCatalog &catalog)
{
    const std::string count = request.get_param_value("count");
    // Digits only, so signs, spaces and an empty value are refused, while 0 is accepted; a value
    // too large for unsigned long long saturates in strtoull to its maximum.
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
        return badRequest(responder, "topics needs a count");
    catalog.limitTopics(std::strtoull(count.c_str(), nullptr, 10));
    responder.json({{"status", "ok"}});
}

} // namespace

void ControlRoutes::install(Router &router, RequestLog &log, ControlState &control, LiveCatalog &catalog)
{
    router.add({"GET"}, "/_control/health", [](const auto &, const auto &, Responder &responder) {
        responder.json({{"status", "ok"}});
    });
    router.add({"GET"}, "/_control/requests",
               [&log](const auto &, const auto &, Responder &responder) { responder.json(log.toJson()); });
    router.add({"DELETE"}, "/_control/requests", [&log](const auto &, const auto &, Responder &responder) {
        log.clear();
        responder.json({{"status", "ok"}});
    });
    // Clearing both the log and the control state lets the next test start with no recorded
    // requests, canned answers or faults; clearing the faults also wakes stalled requests.
    router.add({"POST"}, "/_control/reset", [&log, &control](const auto &, const auto &, Responder &responder) {
        log.clear();
        control.reset();
        responder.json({{"status", "ok"}});
    });
    router.add({"POST"}, "/_control/answer", [&control](const auto &request, const auto &, Responder &responder) {
        setAnswer(request, responder, control);
    });
    router.add({"POST"}, "/_control/fault", [&control](const auto &request, const auto &, Responder &responder) {
        setFault(request, responder, control);
    });
    router.add({"POST"}, "/_control/publish", [&catalog](const auto &request, const auto &, Responder &responder) {
        publish(request, responder, catalog);
    });
    router.add({"POST"}, "/_control/topics", [&catalog](const auto &request, const auto &, Responder &responder) {
        limitTopics(request, responder, catalog);
    });
}

} // namespace guideserver
