#include "http/RequestLog.h"

#include <httplib.h>

namespace guideserver {

namespace {

nlohmann::json fieldsOf(const std::string &encoded)
{
    httplib::Params params;
    httplib::detail::parse_query_text(encoded, params);
    nlohmann::json fields = nlohmann::json::object();
    for (const auto &[key, value] : params)
        fields.emplace(key, value); // the first of repeated keys
    return fields;
}

nlohmann::json queryOf(const httplib::Request &request)
{
    const std::size_t mark = request.target.find('?');
    return fieldsOf(mark == std::string::npos ? std::string() : request.target.substr(mark + 1));
}

nlohmann::json formOf(const httplib::Request &request)
{
    const bool isForm = request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
    return fieldsOf(isForm ? request.body : std::string());
}

// The HTTP layer adds the connection's addresses as headers; the client sent none of them.
bool addedByServer(const std::string &name)
{
    return name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" || name == "REMOTE_PORT";
}

nlohmann::json headersOf(const httplib::Request &request)
{
    nlohmann::json headers = nlohmann::json::object();
    for (const auto &[name, value] : request.headers) {
        if (addedByServer(name))
            continue;
        nlohmann::json &slot = headers[name];
        slot = slot.is_null() ? value : slot.get<std::string>() + ", " + value;
    }
    return headers;
}

} // namespace

void RequestLog::record(const httplib::Request &request)
{
    nlohmann::json entry = {
        {"method", request.method},   {"path", request.path},         {"query", queryOf(request)},
        {"form", formOf(request)},    {"headers", headersOf(request)}, {"body", request.body},
    };
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
}

nlohmann::json RequestLog::toJson() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

void RequestLog::clear()
{
    std::lock_guard lock(mutex_);
    entries_ = nlohmann::json::array();
}

} // namespace guideserver
