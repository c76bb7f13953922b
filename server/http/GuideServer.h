#pragma once

#include "ServerOptions.h"
#include "http/AccessLog.h"
#include "http/AccountRoutes.h"
#include "http/ApiRoutes.h"
#include "http/CommentRoutes.h"
#include "http/ControlState.h"
#include "http/DrawnPictures.h"
#include "http/FileRoutes.h"
#include "http/LoginSiteRoutes.h"
#include "http/MapRoutes.h"
#include "http/PoiPhotoRoutes.h"
#include "http/PoiRoutes.h"
#include "http/RequestLog.h"
#include "http/Router.h"
#include "store/LiveCatalog.h"
#include "weibo/TlsCertificate.h"
#include "weibo/WeiboStandIn.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace guideserver {

class FeedbackStore;
class PoiCommentStore;

// The record stores the routes answer from.
struct ServerStores {
    AccountStore &accounts;
    CommentStore &comments;
    PoiCommentStore &poiComments;
    FeedbackStore &feedback;
};

// The HTTP side: every request outside /_control is logged, then meets the
// fault and the canned answer set for its path, then its route. Every answer,
// /_control included, gets a line in the access log on stderr. The Weibo
// stand-in has a TLS listener of its own, with the same log, faults and
// canned answers; /_control is on the plain listener only.
class GuideServer {
public:
    // catalog and the stores must outlive the server.
    GuideServer(LiveCatalog &catalog, const std::filesystem::path &filesRoot, ServerStores stores,
                const ServerOptions &options);
    ~GuideServer();

    // The port bound (a free one for port 0), or -1.
    int bind(const std::string &host, int port);
    // The Weibo stand-in's TLS listener: the port bound (a free one for port
    // 0), or -1.
    int bindTls(const std::string &host, int port, const TlsCertificate &certificate);
    // Serves until the process ends.
    void run();
    // Told of each file under /files/ just before it is served.
    void setBeforeServingFile(std::function<void(const std::filesystem::path &)> hook)
    {
        files_.setBeforeServing(std::move(hook));
    }

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    void answer(const httplib::Request &request, httplib::Response &response, const Router &routes);
    void serveAll(httplib::Server &server,
                  const std::function<void(const httplib::Request &, httplib::Response &)> &handler);

    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<httplib::Server> tls_;
    AccessLog access_;
    RequestLog log_;
    ControlState control_;
    ApiRoutes api_;
    AccountRoutes accounts_;
    CommentRoutes comments_;
    PoiRoutes pois_;
    DrawnPictures pictures_;
    PoiPhotoRoutes photos_;
    MapRoutes map_;
    FileRoutes files_;
    LoginSiteRoutes loginSite_;
    Router controlRoutes_;
    Router routes_;
    WeiboStandIn weibo_;
    Router weiboRoutes_;
};

} // namespace guideserver
