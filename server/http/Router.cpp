#include "http/Router.h"

#include <httplib.h>

#include <algorithm>

namespace guideserver {

void Router::add(std::vector<std::string> methods, const std::string &pattern, Handler handler)
{
    routes_.push_back({std::move(methods), std::regex(pattern), std::move(handler)});
}

bool Router::dispatch(const httplib::Request &request, Responder &responder) const
{
    // A HEAD request is answered like a GET; the server leaves the body out.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    for (const Route &route : routes_) {
        std::smatch match;
        if (std::find(route.methods.begin(), route.methods.end(), method) != route.methods.end()
            && std::regex_match(request.path, match, route.pattern)) {
            route.handler(request, match, responder);
            return true;
        }
    }
    return false;
}

} // namespace guideserver
