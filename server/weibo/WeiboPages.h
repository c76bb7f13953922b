#pragma once

#include <string>
#include <vector>

namespace guideserver {

// The stand-in's HTML: the sign-in and authorise page, the page Weibo sends
// the user back to, and the list of posted statuses. Every outside text is
// escaped.
class WeiboPages {
public:
    struct AuthorizeForm {
        std::string clientId;
        std::string redirectUri;
        std::string state;
        std::string message; // shown above the form when not empty
    };
    struct Posted {
        std::string user;
        std::string text;
        std::string picture; // "WxH" PNG, or empty
    };

    // A form posting back to /oauth2/authorize: "userId", "passwd", and the
    // buttons "授权" (action=authorize) and "取消" (action=cancel).
    static std::string authorize(const AuthorizeForm &form);
    static std::string callback();
    static std::string statuses(const std::vector<Posted> &posted);
    static std::string error(const std::string &text);
    static std::string escaped(const std::string &text);
};

} // namespace guideserver
