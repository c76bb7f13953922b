/*
 * Small helpers that read values from a request. They build the server's base address from the
 * local address and port, test for a form body by its Content-Type prefix, parse integers loosely
 * (intParam) or strictly (wholeNumber), and put avatar paths under "/files/".
 */
#include "http/RequestValues.h"

#include "content/ContentPaths.h"

#include <httplib.h>

#include <charconv>
#include <cstdlib>

namespace guideserver {

std::string baseUrlOf(const httplib::Request &request)
{
    return "http://" + request.local_addr + ":" + std::to_string(request.local_port);
}

bool isForm(const httplib::Request &request)
{
    return request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
}

long long intParam(const httplib::Request &request, const char *name)
{
    // strtoll reads the leading digits, so "12abc" gives 12, while "" or "abc" gives 0.
    return std::strtoll(request.get_param_value(name).c_str(), nullptr, 10);
}

std::optional<long long> wholeNumber(const std::string &text)
{
    long long number = 0;
    // from_chars accepts no leading "+" or spaces. With the end check below, "12abc" and "" both
    // give nothing.
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::string avatarAddress(const std::string &baseUrl, const std::string &avatar)
{
    return baseUrl + "/files/" + (avatar.empty() ? paths::kDefaultAvatar : avatar);
}

} // namespace guideserver
