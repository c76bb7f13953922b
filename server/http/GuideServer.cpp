#include "http/GuideServer.h"

#include "http/AnswerCompression.h"
#include "http/ControlRoutes.h"
#include "http/FeedbackRoutes.h"
#include "http/PlaceRoutes.h"
#include "http/Responder.h"
#include "http/StoreRoutes.h"

#include <httplib.h>

#include <iostream>
#include <thread>

namespace guideserver {

namespace {

// Stalled requests hold a worker each; leave plenty for everything else.
constexpr std::size_t kWorkers = 64;
// Seconds a connection may sit between two pieces of a request or an answer.
constexpr time_t kStallSeconds = 60;

// Map tiles and POI photos drawn so far; a few thousand of them.
constexpr std::size_t kDrawnPictureBytes = 64 * 1024 * 1024;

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

GuideServer::GuideServer(LiveCatalog &catalog, const std::filesystem::path &filesRoot, ServerStores stores,
                         const ServerOptions &options)
    : http_(std::make_unique<httplib::Server>())
    , access_(std::cerr)
    , api_(catalog, filesRoot, options.client)
    , accounts_(stores.accounts, options.client)
    , comments_(stores.accounts, stores.comments)
    , pois_(catalog, stores.accounts, stores.poiComments)
    , pictures_(kDrawnPictureBytes)
    , photos_(catalog, pictures_, options.benchmarkPhotos)
    , map_(pictures_)
    , files_(filesRoot, options.archiveBytesPerSecond)
    , loginSite_(stores.accounts, options.client)
{
    ControlRoutes::install(controlRoutes_, log_, control_, catalog);
    api_.install(routes_);
    accounts_.install(routes_, controlRoutes_);
    comments_.install(routes_);
    pois_.install(routes_);
    photos_.install(routes_);
    map_.install(routes_);
    loginSite_.install(routes_);
    FeedbackRoutes::install(routes_, controlRoutes_, stores.feedback);
    PlaceRoutes::install(routes_);
    StoreRoutes::install(routes_);
    files_.install(routes_);
    weibo_.install(weiboRoutes_);
    weibo_.installControl(controlRoutes_);

    serveAll(*http_,
             [this](const httplib::Request &request, httplib::Response &response) { handle(request, response); });
}

void GuideServer::serveAll(httplib::Server &server,
                           const std::function<void(const httplib::Request &, httplib::Response &)> &handler)
{
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // A busy machine may hold a client back for seconds between two pieces of
    // a large body (a test's canned 200 MB answer); only a hang takes a minute.
    server.set_read_timeout(kStallSeconds);
    server.set_write_timeout(kStallSeconds);
    // A request with neither Content-Length nor Transfer-Encoding has no body;
    // the HTTP layer would wait for one until the connection ends and then
    // answer 400, so such a POST or DELETE is answered at once.
    server.set_pre_routing_handler([handler](const httplib::Request &request, httplib::Response &response) {
        if ((request.method != "POST" && request.method != "DELETE") || request.has_header("Content-Length")
            || request.has_header("Transfer-Encoding"))
            return httplib::Server::HandlerResponse::Unhandled;
        handler(request, response);
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Delete(".*", handler);
    server.set_post_routing_handler(gzipWhatWasLeftPlain);
    server.set_logger([this](const httplib::Request &request, const httplib::Response &response) {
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

int GuideServer::bindTls(const std::string &host, int port, const TlsCertificate &certificate)
{
    auto tls = std::make_unique<httplib::SSLServer>(certificate.certificate.c_str(), certificate.privateKey.c_str());
    if (!tls->is_valid())
        return -1;
    serveAll(*tls, [this](const httplib::Request &request, httplib::Response &response) {
        log_.record(request);
        answer(request, response, weiboRoutes_);
    });
    const int bound = port == 0 ? tls->bind_to_any_port(host) : (tls->bind_to_port(host, port) ? port : -1);
    if (bound < 0)
        return -1;
    weibo_.setPort(bound);
    tls_ = std::move(tls);
    return bound;
}

void GuideServer::run()
{
    if (tls_)
        std::thread([this] { tls_->listen_after_bind(); }).detach();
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
    answer(request, response, routes_);
}

void GuideServer::answer(const httplib::Request &request, httplib::Response &response, const Router &routes)
{
    Fault fault = control_.fault(request.path);
    if (fault == Fault::Stall) {
        control_.waitWhileStalled(request.path);
        fault = control_.fault(request.path);
    }
    offerGzipOnly(request);
    Responder responder(request, response, fault == Fault::Drop);
    if (fault == Fault::Error500)
        return responder.send(500, "Internal Server Error", "text/plain");
    if (fault == Fault::Html)
        return responder.send(200, kHtmlPage, "text/html; charset=utf-8");
    if (const std::optional<CannedAnswer> canned = control_.answer(request.path))
        return responder.canned(*canned);
    if (!routes.dispatch(request, responder))
        responder.notFound();
}

} // namespace guideserver
