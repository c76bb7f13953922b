#pragma once

#include "weibo/WeiboPages.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace guideserver {

class Responder;
class Router;

// A small Weibo for the program's sharing: the OAuth2 authorise page with one
// sample account, one-time codes for access tokens, status updates with or
// without a PNG picture, and a page listing what was posted. Served over TLS;
// its application key and secret are the program's built-in ones.
class WeiboStandIn {
public:
    static constexpr const char *kAppKey = "3718290546";
    static constexpr const char *kAppSecret = "9c1f4e7a2b8d05a6e3f1c9b7d2a4e8f0";
    static constexpr const char *kUserName = "tujian_weibo";
    static constexpr const char *kPassword = "weibo123";
    static constexpr const char *kUserId = "5800123456";

    // The TLS port, for the one registered redirect address (the callback page).
    void setPort(int port);
    void install(Router &routes);
    // POST /_control/weibo?token_lifetime=SECONDS: the lifetime of tokens made from then on.
    void installControl(Router &control);

private:
    struct Grant {
        std::string userId;
        std::string redirectUri;
    };
    struct Token {
        std::string userId;
        long long expiresAt = 0;
    };

    void showAuthorize(const httplib::Request &request, Responder &responder);
    void decide(const httplib::Request &request, Responder &responder);
    void accessToken(const httplib::Request &request, Responder &responder);
    void postStatus(const httplib::Request &request, Responder &responder, bool withPicture);
    void listStatuses(Responder &responder);
    bool registered(const std::string &redirectUri) const;
    // The token's user, or an error code (21332 unknown, 21327 expired).
    std::string userOf(const std::string &token, int &errorCode);

    mutable std::mutex mutex_;
    int port_ = 0;
    long long tokenLifetime_ = 157679999;
    std::map<std::string, Grant> codes_;
    std::map<std::string, Token> tokens_;
    std::vector<WeiboPages::Posted> posted_;
};

} // namespace guideserver
