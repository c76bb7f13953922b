/*
 * Keeps a log of incoming requests as a JSON array guarded by a mutex. Each entry holds the
 * method, the path, the query and form fields decoded here, the headers without the four
 * connection-address ones, and the raw body. record builds the entry before it takes the lock and
 * then appends it. toJson hands back a copy of the array under the lock, and clear replaces it
 * with an empty array.
 */
#include "http/RequestLog.h"

#include "http/RequestValues.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace guideserver {

namespace {

// Form-encoded text: "+" is a space and "%XX" a byte; a "%" without two
// hexadecimal digits after it stays as it is.
std::string decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char *hex = text.data() + i + 1;
        // Two characters must follow the "%", and from_chars must read exactly those two as hex:
        // "%41" becomes "A", while "%4g" stops after "4" and stays as typed.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(hex, hex + 2, byte, 16).ptr == hex + 2) {
            out += static_cast<char>(byte);
            // Skips the two digits just decoded; the loop's own increment then moves past them.
            i += 2;
        } else {
            // A "+" becomes a space only when written literally; "%2B" still decodes to "+".
            out += text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

// "a=1&b=2" as a JSON object; the first of repeated keys counts.
nlohmann::json fieldsOf(std::string_view encoded)
{
    nlohmann::json fields = nlohmann::json::object();
    while (!encoded.empty()) {
        // For the last pair, find returns npos and substr takes the rest of the text.
        const std::string_view pair = encoded.substr(0, encoded.find('&'));
        // min keeps the removal inside the text when no "&" follows: "a=1&b" leaves "b", then "b"
        // leaves "".
        encoded.remove_prefix(std::min(encoded.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        const std::string key = decoded(pair.substr(0, equals));
        // Empty keys such as "=x" or the gap in "a&&b" are dropped. emplace leaves an existing key
        // alone, and a key with no "=" gets "".
        if (!key.empty())
            fields.emplace(key, equals == std::string_view::npos ? std::string() : decoded(pair.substr(equals + 1)));
    }
    return fields;
}

nlohmann::json queryOf(const httplib::Request &request)
{
    // Reads the raw target after "?" and decodes it with the rules above, not with the HTTP
    // layer's parsed parameters.
    const std::size_t mark = request.target.find('?');
    return fieldsOf(mark == std::string::npos ? std::string() : request.target.substr(mark + 1));
}

nlohmann::json formOf(const httplib::Request &request)
{
    return fieldsOf(isForm(request) ? request.body : std::string());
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
        // A repeated header name joins its values with ", ": "a", then "b", gives "a, b".
        nlohmann::json &slot = headers[name];
        slot = slot.is_null() ? value : slot.get<std::string>() + ", " + value;
    }
    return headers;
}

} // namespace

void RequestLog::record(const httplib::Request &request)
{
    // Built outside the lock, so the lock covers only the append.
    nlohmann::json entry = {
        {"method", request.method}, {"path", request.path},          {"query", queryOf(request)},
        {"form", formOf(request)},  {"headers", headersOf(request)}, {"body", request.body},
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
