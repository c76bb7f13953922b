#include "http/RequestValues.h"

#include "content/ContentPaths.h"

#include <httplib.h>

#include <cstdlib>

namespace guideserver {

std::string baseUrlOf(const httplib::Request &request)
{
    return "http://" + request.local_addr + ":" + std::to_string(request.local_port);
}

long long intParam(const httplib::Request &request, const char *name)
{
    return std::strtoll(request.get_param_value(name).c_str(), nullptr, 10);
}

std::string avatarAddress(const std::string &baseUrl, const std::string &avatar)
{
    return baseUrl + "/files/" + (avatar.empty() ? paths::kDefaultAvatar : avatar);
}

} // namespace guideserver
