#include "http/GuideServer.h"

#include "http/ControlRoutes.h"
#include "http/PlaceRoutes.h"
#include "http/Responder.h"
#include "http/StoreRoutes.h"

#include <httplib.h>

#include <iostream>

namespace guideserver {

namespace {

// Stalled requests hold a worker each; leave plenty for everything else.
constexpr std::size_t kWorkers = 64;

// What a captive portal or a broken proxy hands out instead of JSON.
constexpr const char *kHtmlPage = "<!DOCTYPE html>\n<html><head><title>Service unavailable</title></head>"
                                  "<body><h1>Service unavailable</h1><p>Please try again later.</p></body></html>\n";

// What the answer's headers promised: a streamed body has no text of its own.
std::size_t bodyBytes(const httplib::Response &response)
{
    const std::string length = response.get_header_value("Content-Length");
    return length.empty() ? response.body.size() : std::stoull(length);
}

} // namespace

GuideServer::GuideServer(LiveCatalog &catalog, const std::filesystem::path &filesRoot, AccountStore &accounts,
                         const ClientAgreement &client)
    : http_(std::make_unique<httplib::Server>())
    , access_(std::cerr)
    , api_(catalog, filesRoot)
    , accounts_(accounts, client)
    , files_(filesRoot)
{
    ControlRoutes::install(controlRoutes_, log_, control_, catalog);
    api_.install(routes_);
    accounts_.install(routes_, controlRoutes_);
    PlaceRoutes::install(routes_);
    StoreRoutes::install(routes_);
    files_.install(routes_);

    http_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    const auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        handle(request, response);
    };
    http_->Get(".*", handler);
    http_->Post(".*", handler);
    http_->Delete(".*", handler);
    http_->set_logger([this](const httplib::Request &request, const httplib::Response &response) {
        access_.write(request.method, request.path, response.status, bodyBytes(response));
    });
}

GuideServer::~GuideServer() = default;

int GuideServer::bind(const std::string &host, int port)
{
    if (port == 0)
        return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

void GuideServer::run()
{
    http_->listen_after_bind();
}

void GuideServer::handle(const httplib::Request &request, httplib::Response &response)
{
    if (request.path.starts_with("/_control/")) {
        Responder responder(request, response, false);
        if (!controlRoutes_.dispatch(request, responder))
            responder.notFound();
        return;
    }
    log_.record(request);
    answer(request, response);
}

void GuideServer::answer(const httplib::Request &request, httplib::Response &response)
{
    Fault fault = control_.fault(request.path);
    if (fault == Fault::Stall) {
        control_.waitWhileStalled(request.path);
        fault = control_.fault(request.path);
    }
    Responder responder(request, response, fault == Fault::Drop);
    if (fault == Fault::Error500)
        return responder.send(500, "Internal Server Error", "text/plain");
    if (fault == Fault::Html)
        return responder.send(200, kHtmlPage, "text/html; charset=utf-8");
    if (const std::optional<CannedAnswer> canned = control_.answer(request.path))
        return responder.canned(*canned);
    if (!routes_.dispatch(request, responder))
        responder.notFound();
}

} // namespace guideserver
