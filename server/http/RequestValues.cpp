#include "http/RequestValues.h"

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

} // namespace guideserver
