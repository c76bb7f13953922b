#include "http/AnswerCompression.h"

#include <httplib.h>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace guideserver {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// Whether an Accept-Encoding value names gzip without refusing it ("gzip;q=0").
bool takesGzip(std::string_view accepted)
{
    while (!accepted.empty()) {
        const std::size_t comma = accepted.find(',');
        const std::string_view item = accepted.substr(0, comma);
        accepted.remove_prefix(comma == std::string_view::npos ? accepted.size() : comma + 1);
        const std::size_t semicolon = item.find(';');
        if (lowered(trimmed(item.substr(0, semicolon))) != "gzip")
            continue;
        const std::string parameters = lowered(item.substr(std::min(semicolon, item.size())));
        const std::size_t q = parameters.find("q=");
        return q == std::string::npos || std::strtod(parameters.c_str() + q + 2, nullptr) > 0;
    }
    return false;
}

bool isJsonOrText(const std::string &contentType)
{
    const std::string type = lowered(trimmed(std::string_view(contentType).substr(0, contentType.find(';'))));
    return type.starts_with("text/") || type == "application/json";
}

// The body as one gzip member at the default level.
std::string gzipped(const std::string &body)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&stream, uLong(body.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(done ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

// A body held whole, unranged, of a type this file compresses, or one the
// HTTP layer compressed already. A streamed body (a file) has no text here; a
// ranged one was cut already.
bool mayBeCompressed(const httplib::Request &request, const httplib::Response &response)
{
    return response.has_header("Content-Encoding")
           || (!response.body.empty() && request.ranges.empty()
               && isJsonOrText(response.get_header_value("Content-Type")));
}

} // namespace

void offerGzipOnly(const httplib::Request &request)
{
    auto &headers = const_cast<httplib::Request &>(request).headers;
    const bool gzip = takesGzip(request.get_header_value("Accept-Encoding"));
    headers.erase("Accept-Encoding");
    if (gzip)
        headers.emplace("Accept-Encoding", "gzip");
}

void gzipWhatWasLeftPlain(const httplib::Request &request, httplib::Response &response)
{
    if (!mayBeCompressed(request, response))
        return;
    // Plain or not, the answer depends on the request's Accept-Encoding: a
    // cache must not hand one client's answer to another.
    if (!response.has_header("Vary"))
        response.set_header("Vary", "Accept-Encoding");
    if (response.has_header("Content-Encoding") || !takesGzip(request.get_header_value("Accept-Encoding")))
        return;
    std::string body = gzipped(response.body);
    if (body.empty())
        return;
    response.body = std::move(body);
    response.set_header("Content-Encoding", "gzip");
    response.headers.erase("Content-Length");
    response.set_header("Content-Length", std::to_string(response.body.size()));
}

} // namespace guideserver
