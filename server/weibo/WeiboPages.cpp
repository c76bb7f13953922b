/*
 * Builds the HTML pages of the local Weibo authorisation flow: the sign-in form, the page shown
 * after the redirect, the list of posted statuses and an error page. Every page goes through
 * page(), which wraps a title and a body in one shared document with inline styles. Text that
 * comes from requests or stored posts passes through escaped() before it is placed. Titles and
 * field names are the code's own constants and are placed as they are.
 */
#include "weibo/WeiboPages.h"

namespace guideserver {

namespace {

std::string page(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width\"><title>"
           + title
           + "</title>\n<style>body { margin: 0; padding: 16px; font: 16px sans-serif; background: #f4f4f4; }"
             " h1 { font-size: 20px; color: #e0552f; } label { display: block; margin: 10px 0 4px; }"
             " input[type=text], input[type=password] { width: 260px; font-size: 16px; padding: 4px; }"
             " button { margin: 16px 12px 0 0; font-size: 16px; padding: 6px 22px; }"
             " .message { color: #c00; }</style></head>\n<body>\n"
           + body + "</body></html>\n";
}

std::string hidden(const std::string &name, const std::string &value)
{
    // Only the value is escaped; the name is placed raw, so callers pass constant names. Example:
    // the value a"b gives value="a&quot;b".
    return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + WeiboPages::escaped(value) + "\">\n";
}

} // namespace

std::string WeiboPages::escaped(const std::string &text)
{
    std::string out;
    // Replaces the five characters that could close an attribute or open a tag, and copies every
    // other byte unchanged, multi-byte UTF-8 included. Example: <a href='x'> becomes &lt;a
    // href=&#39;x&#39;&gt;.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string WeiboPages::authorize(const AuthorizeForm &form)
{
    // An empty message adds nothing, so the first showing of the form has no error paragraph.
    const std::string message =
        form.message.empty() ? "" : "<p class=\"message\" id=\"message\">" + escaped(form.message) + "</p>\n";
    // The hidden client_id, redirect_uri and state fields carry the GET request's values into the
    // POST, which checks them again. Both buttons share the name action, so only the pressed
    // button's value is sent.
    return page("微博授权", "<h1>微博 授权途笺访问你的帐号</h1>\n" + message
                                + "<form id=\"authorize\" method=\"post\" action=\"/oauth2/authorize\">\n"
                                + hidden("client_id", form.clientId) + hidden("redirect_uri", form.redirectUri)
                                + hidden("state", form.state)
                                + "<label for=\"userId\">帐号</label><input type=\"text\" id=\"userId\" "
                                  "name=\"userId\" autocomplete=\"off\">\n"
                                  "<label for=\"passwd\">密码</label><input type=\"password\" id=\"passwd\" "
                                  "name=\"passwd\">\n"
                                  "<div><button type=\"submit\" id=\"allow\" name=\"action\" value=\"authorize\">授权"
                                  "</button><button type=\"submit\" id=\"deny\" name=\"action\" value=\"cancel\">取消"
                                  "</button></div>\n</form>\n");
}

std::string WeiboPages::callback()
{
    return page("授权完成", "<h1>授权完成</h1>\n<p>你可以关闭这个页面了。</p>\n");
}

std::string WeiboPages::statuses(const std::vector<Posted> &posted)
{
    std::string rows;
    // An empty list still yields an empty ordered list. The picture note appears only when the
    // post stored a size such as "480x320".
    for (const Posted &status : posted)
        rows += "<li><b>" + escaped(status.user) + "</b> " + escaped(status.text)
                + (status.picture.empty() ? "" : " <i>[图片 " + escaped(status.picture) + "]</i>") + "</li>\n";
    return page("已发微博", "<h1>已发微博</h1>\n<ol id=\"statuses\">\n" + rows + "</ol>\n");
}

std::string WeiboPages::error(const std::string &text)
{
    return page("微博授权出错", "<h1>出错了</h1>\n<p class=\"message\" id=\"message\">" + escaped(text) + "</p>\n");
}

} // namespace guideserver
