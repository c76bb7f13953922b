#pragma once

#include <optional>
#include <string>

namespace httplib {
struct Request;
}

namespace guideserver {

// The server's own address as the request reached it, so that addresses in
// an answer point back at it.
std::string baseUrlOf(const httplib::Request &request);
// A body of form fields (application/x-www-form-urlencoded).
bool isForm(const httplib::Request &request);
// The leading decimal integer of a parameter (query or form); 0 when it is
// missing or not a number.
long long intParam(const httplib::Request &request, const char *name);
// The whole text as a decimal integer, or nothing.
std::optional<long long> wholeNumber(const std::string &text);
// The address of an account's picture, a path under the served files; the
// default picture's when the account has none.
std::string avatarAddress(const std::string &baseUrl, const std::string &avatar);

} // namespace guideserver
