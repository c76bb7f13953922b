#pragma once

#include <nlohmann/json.hpp>

#include <mutex>

namespace httplib {
struct Request;
}

namespace guideserver {

// Every request the server answered outside /_control, in arrival order, so
// tests can check what the client sent: method, path, query, form, headers
// and body.
class RequestLog {
public:
    void record(const httplib::Request &request);
    nlohmann::json toJson() const;
    void clear();

private:
    mutable std::mutex mutex_;
    nlohmann::json entries_ = nlohmann::json::array();
};

} // namespace guideserver
