/*
 * Serves the login site's partner sign-in. login.php first checks the client id and secret pair,
 * then finds the partner by "action", then shows the sign-in form on GET or checks the posted
 * username and password on POST. A right sign-in gets the partner's account from AccountStore and
 * answers with a token issued for it. Every failure still answers 200, either as JSON text with
 * status 0 or as the form again with a message.
 */
#include "http/LoginSiteRoutes.h"

#include "http/Responder.h"
#include "http/Router.h"
#include "store/AccountStore.h"
#include "weibo/WeiboPages.h"

#include <httplib.h>

#include <optional>

namespace guideserver {

namespace {

struct Partner {
    const char *action;
    const char *name; // shown on its pages
    const char *user; // its one sample user
};

constexpr Partner kPartners[] = {{"weibo", "微博", "weibo_user"}, {"qq", "QQ", "qq_user"}};

std::optional<Partner> partnerOf(const std::string &action)
{
    for (const Partner &partner : kPartners) {
        if (action == partner.action)
            return partner;
    }
    return std::nullopt;
}

// The title and body go in as given, so callers escape any text that comes from the request.
std::string page(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>"
           + title
           + "</title>\n<style>body { margin: 0; padding: 20px 28px; font: 17px sans-serif; background: #fff; }"
             " h1 { font-size: 21px; color: #2a7fc0; } label { display: block; margin: 12px 0 4px; }"
             " input[type=text], input[type=password] { width: 300px; font-size: 17px; padding: 5px; }"
             " button { margin: 18px 0 10px; font-size: 17px; padding: 7px 30px; }"
             " .message { color: #c00; } a { color: #00a8ff; }</style></head>\n<body>\n"
           + body + "</body></html>\n";
}

// Posts back to the address it came from, query and all.
std::string signInPage(const Partner &partner, const std::string &message)
{
    // The message is escaped before it enters the HTML; an empty message leaves the paragraph out,
    // so the first GET form has no message element.
    const std::string shown =
        message.empty() ? "" : "<p class=\"message\" id=\"message\">" + WeiboPages::escaped(message) + "</p>\n";
    return page(std::string(partner.name) + "账号登录",
                "<h1>用" + std::string(partner.name) + "账号登录栾舟网</h1>\n" + shown
                    + "<form id=\"signin\" method=\"post\" action=\"\">\n"
                      "<label for=\"username\">帐号</label><input type=\"text\" id=\"username\" name=\"username\" "
                      "autocomplete=\"off\">\n"
                      "<label for=\"password\">密码</label><input type=\"password\" id=\"password\" "
                      "name=\"password\">\n"
                      "<div><button type=\"submit\" id=\"signinButton\">登录</button></div>\n</form>\n"
                      "<p><a id=\"help\" href=\"getpass.php\">忘记密码?</a></p>\n");
}

// Results are JSON sent as text/plain with status 200; the outcome is carried only by the body's
// "status".
void result(Responder &out, const nlohmann::json &body)
{
    out.send(200, body.dump(), "text/plain; charset=utf-8");
}

} // namespace

LoginSiteRoutes::LoginSiteRoutes(AccountStore &accounts, ClientAgreement client)
    : accounts_(accounts)
    , client_(std::move(client))
{
}

void LoginSiteRoutes::install(Router &routes) const
{
    routes.add(
        {"GET", "POST"}, "/login/login\\.php", [this](const httplib::Request &request, const auto &, Responder &out) {
            // The client pair is checked before the action, for GET and POST alike.
            if (request.get_param_value("client") != client_.clientId
                || request.get_param_value("client_secret") != client_.clientSecret)
                return result(out, {{"status", 0}, {"info", "客户端未授权"}});
            const std::optional<Partner> partner = partnerOf(request.get_param_value("action"));
            if (!partner)
                return result(out, {{"status", 0}, {"info", "不支持的登录方式"}});
            if (request.method == "GET")
                return out.send(200, signInPage(*partner, ""), "text/html; charset=utf-8");
            // Only the partner's one sample user with kPartnerPassword gets through; any other
            // pair shows the form again with an error message.
            if (request.get_param_value("username") != partner->user
                || request.get_param_value("password") != kPartnerPassword)
                return out.send(200, signInPage(*partner, "账号或密码错误"), "text/html; charset=utf-8");
            const std::string email = std::string(partner->user) + "@" + partner->action + ".partner.invalid";
            const std::int64_t account = accounts_.partnerAccount(partner->user, email);
            // A token is issued on each right sign-in for the account that partnerAccount
            // returned.
            result(out,
                   {{"status", 1},
                    {"data",
                     {{"access_token", accounts_.issueToken(account)}, {"userinfo", {{"username", partner->user}}}}}});
        });

    routes.add({"GET"}, "/login/getpass\\.php", [](const httplib::Request &, const auto &, Responder &out) {
        out.send(200,
                 page("找回密码",
                      "<h1>找回密码</h1>\n<p>请把注册时的邮箱地址发给客服，我们会把重设密码的链接寄给你。</p>\n"),
                 "text/html; charset=utf-8");
    });
}

} // namespace guideserver
