#pragma once

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace httplib {
struct Request;
}

namespace guideserver {

class Responder;

// Finds the handler of a request by method and a pattern on the whole path.
class Router {
public:
    using Handler = std::function<void(const httplib::Request &, const std::smatch &, Responder &)>;

    void add(std::vector<std::string> methods, const std::string &pattern, Handler handler);
    // False when no route takes the request.
    bool dispatch(const httplib::Request &request, Responder &responder) const;

private:
    struct Route {
        std::vector<std::string> methods;
        std::regex pattern;
        Handler handler;
    };
    std::vector<Route> routes_;
};

} // namespace guideserver
