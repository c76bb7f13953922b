/*
 * Serves a Weibo-like OAuth2 sign-in and status API over the shared router. A GET of the authorise
 * page checks the client and redirect address, and the POST from its form checks them again. Given
 * the sample account, that POST stores a one-time code and redirects with it. The access_token
 * call turns the code into an expiring token, which the status update and upload calls require.
 * All codes, tokens and posts live in maps and a vector guarded by one mutex, and each handler
 * takes that mutex before it touches them. setPort must run before the first request, since the
 * only accepted redirect address contains the port.
 */
#include "weibo/WeiboStandIn.h"

#include "http/ControlState.h"
#include "http/Responder.h"
#include "http/Router.h"
#include "store/RandomBytes.h"

#include <QByteArray>

#include <httplib.h>

#include <chrono>
#include <cstdlib>

namespace guideserver {

namespace {

constexpr const char *kHtml = "text/html; charset=utf-8";
constexpr int kRefusedCode = 21330;

long long nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Weibo's error answer: its code, a name and the path asked for.
void apiError(Responder &responder, const httplib::Request &request, int code, const std::string &name)
{
    // The body is JSON carrying the name, the numeric code and the requested path, always with
    // status 400.
    responder.send(400, nlohmann::json{{"error", name}, {"error_code", code}, {"request", request.path}}.dump(),
                   "application/json; charset=utf-8");
}

void redirect(Responder &responder, const std::string &location)
{
    // Sends a 302 redirect that carries location.
    responder.canned({302, "", kHtml, location});
}

// A form field, from a URL-encoded body or a multipart one.
std::string field(const httplib::Request &request, const std::string &name)
{
    // In a multipart body, a missing part gives an empty string, just as a missing URL-encoded
    // parameter does.
    if (request.is_multipart_form_data())
        return request.has_file(name) ? request.get_file_value(name).content : std::string();
    return request.get_param_value(name);
}

// Width and height from a PNG's header, or nothing when it is not a PNG.
std::string pngSize(const std::string &bytes)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    // A PNG has an 8-byte signature, a 4-byte chunk length, "IHDR", then a big-endian width at
    // offset 16 and height at offset 20, so fewer than 24 bytes cannot hold a size.
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {};
    const auto number = [&bytes](std::size_t at) {
        unsigned long value = 0;
        // Reads four bytes big-endian. Example: 00 00 01 E0 gives 480, so a header of 480 by 320
        // yields "480x320".
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return std::to_string(number(16)) + "x" + std::to_string(number(20));
}

} // namespace

void WeiboStandIn::setPort(int port)
{
    std::lock_guard lock(mutex_);
    port_ = port;
}

void WeiboStandIn::install(Router &routes)
{
    routes.add({"GET"}, "/oauth2/authorize",
               [this](const auto &request, const auto &, Responder &responder) { showAuthorize(request, responder); });
    routes.add({"POST"}, "/oauth2/authorize",
               [this](const auto &request, const auto &, Responder &responder) { decide(request, responder); });
    routes.add({"GET"}, "/oauth2/callback", [](const auto &, const auto &, Responder &responder) {
        responder.send(200, WeiboPages::callback(), kHtml);
    });
    routes.add({"POST"}, "/oauth2/access_token",
               [this](const auto &request, const auto &, Responder &responder) { accessToken(request, responder); });
    routes.add({"POST"}, "/2/statuses/update.json", [this](const auto &request, const auto &, Responder &responder) {
        postStatus(request, responder, false);
    });
    routes.add({"POST"}, "/2/statuses/upload.json", [this](const auto &request, const auto &, Responder &responder) {
        postStatus(request, responder, true);
    });
    routes.add({"GET"}, "/statuses",
               [this](const auto &, const auto &, Responder &responder) { listStatuses(responder); });
}

void WeiboStandIn::installControl(Router &control)
{
    control.add({"POST"}, "/_control/weibo", [this](const auto &request, const auto &, Responder &responder) {
        const std::string lifetime = request.get_param_value("token_lifetime");
        if (lifetime.empty())
            return responder.send(400, "weibo needs token_lifetime", "text/plain");
        std::lock_guard lock(mutex_);
        // atoll gives 0 for text that is not a number, and a zero or negative lifetime makes new
        // tokens expired at once. Tokens already issued keep their own expiresAt.
        tokenLifetime_ = std::atoll(lifetime.c_str());
        responder.json({{"status", "ok"}});
    });
}

bool WeiboStandIn::registered(const std::string &redirectUri) const
{
    std::lock_guard lock(mutex_);
    const std::string tail = ":" + std::to_string(port_) + "/oauth2/callback";
    return redirectUri == "https://127.0.0.1" + tail || redirectUri == "https://localhost" + tail;
}

void WeiboStandIn::showAuthorize(const httplib::Request &request, Responder &responder)
{
    if (request.get_param_value("client_id") != kAppKey || request.get_param_value("response_type") != "code")
        return responder.send(400, WeiboPages::error("invalid_client"), kHtml);
    const std::string redirectUri = request.get_param_value("redirect_uri");
    if (!registered(redirectUri))
        return responder.send(400, WeiboPages::error("redirect_uri_mismatch"), kHtml);
    // The form starts with no message. State is passed through as received, and escaped by the
    // page.
    responder.send(200, WeiboPages::authorize({kAppKey, redirectUri, request.get_param_value("state"), ""}), kHtml);
}

void WeiboStandIn::decide(const httplib::Request &request, Responder &responder)
{
    const std::string redirectUri = request.get_param_value("redirect_uri");
    // The hidden fields are checked again because the POST can be sent without the GET page.
    if (request.get_param_value("client_id") != kAppKey || !registered(redirectUri))
        return responder.send(400, WeiboPages::error("redirect_uri_mismatch"), kHtml);
    const std::string state = request.get_param_value("state");
    const std::string stateParameter =
        state.empty() ? "" : "&state=" + QByteArray::fromStdString(state).toPercentEncoding().toStdString();
    if (request.get_param_value("action") != "authorize")
        return redirect(responder, redirectUri + "?error=access_denied&error_code=" + std::to_string(kRefusedCode)
                                       + stateParameter);
    if (request.get_param_value("userId") != kUserName || request.get_param_value("passwd") != kPassword)
        return responder.send(200, WeiboPages::authorize({kAppKey, redirectUri, state, "用户名或密码错误"}), kHtml);
    const std::string code = randomHex(16);
    {
        std::lock_guard lock(mutex_);
        // The code is stored under the lock and remembers the redirect address, which the token
        // exchange must receive again.
        codes_[code] = {kUserId, redirectUri};
    }
    redirect(responder, redirectUri + "?code=" + code + stateParameter);
}

void WeiboStandIn::accessToken(const httplib::Request &request, Responder &responder)
{
    if (request.get_param_value("client_id") != kAppKey || request.get_param_value("client_secret") != kAppSecret)
        return apiError(responder, request, 21323, "invalid_client");
    if (request.get_param_value("grant_type") != "authorization_code")
        return apiError(responder, request, 21328, "unsupported_grant_type");
    std::lock_guard lock(mutex_);
    // A code is good once, whatever the outcome.
    const auto found = codes_.find(request.get_param_value("code"));
    if (found == codes_.end())
        return apiError(responder, request, 21325, "invalid_grant");
    const Grant grant = found->second;
    // The code is erased before the redirect check, so a mismatch also spends it.
    codes_.erase(found);
    if (grant.redirectUri != request.get_param_value("redirect_uri"))
        return apiError(responder, request, 21322, "redirect_uri_mismatch");
    const std::string token = "2.00" + randomHex(16);
    // expiresAt is fixed here from the lifetime in force now, in seconds since the epoch.
    tokens_[token] = {grant.userId, nowSeconds() + tokenLifetime_};
    responder.json({{"access_token", token},
                    {"remind_in", std::to_string(tokenLifetime_)},
                    {"expires_in", tokenLifetime_},
                    {"uid", grant.userId}});
}

// The caller must hold mutex_. An empty return always comes with errorCode set.
std::string WeiboStandIn::userOf(const std::string &token, int &errorCode)
{
    const auto found = tokens_.find(token);
    if (found == tokens_.end()) {
        errorCode = 21332;
        return {};
    }
    // The comparison is >=, so a token with a zero lifetime fails on its first use.
    if (nowSeconds() >= found->second.expiresAt) {
        errorCode = 21327;
        return {};
    }
    return found->second.userId;
}

void WeiboStandIn::postStatus(const httplib::Request &request, Responder &responder, bool withPicture)
{
    std::lock_guard lock(mutex_);
    int errorCode = 0;
    const std::string userId = userOf(field(request, "access_token"), errorCode);
    // userOf sets 21327 only for an expired token; every other failure is reported as
    // invalid_access_token.
    if (userId.empty())
        return apiError(responder, request, errorCode, errorCode == 21327 ? "expired_token" : "invalid_access_token");
    const std::string text = field(request, "status");
    std::string picture;
    // Only the upload route needs a picture. The assignment inside the condition keeps the size
    // string when the bytes are a PNG.
    if (withPicture && (picture = pngSize(field(request, "pic"))).empty())
        return apiError(responder, request, 20005, "unsupported image type");
    // Any earlier post by the same user with the same text is refused, however long ago it was
    // made. An empty text counts as a text too.
    for (const WeiboPages::Posted &earlier : posted_)
        if (earlier.user == userId && earlier.text == text)
            return apiError(responder, request, 20019, "repeated weibo text");
    posted_.push_back({userId, text, picture});
    // The id grows with the list's length: the first post gets 3500000000000001.
    const long long id = 3500000000000000LL + static_cast<long long>(posted_.size());
    responder.json({{"id", id},
                    {"idstr", std::to_string(id)},
                    {"text", text},
                    {"user", {{"id", userId}, {"screen_name", kUserName}}}});
}

void WeiboStandIn::listStatuses(Responder &responder)
{
    std::lock_guard lock(mutex_);
    // Rendered under the lock, so the page never reads the list while a post is being appended.
    responder.send(200, WeiboPages::statuses(posted_), kHtml);
}

} // namespace guideserver
