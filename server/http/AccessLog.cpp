#include "http/AccessLog.h"

#include <regex>

namespace guideserver {

namespace {

std::string withoutAuthKey(const std::string &path)
{
    static const std::regex key("(_authkey_)[^/]*");
    return std::regex_replace(path, key, "$1-");
}

// A decoded path may hold any byte; a line break in it must not make a line of its own.
std::string printable(std::string text)
{
    for (char &c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return text;
}

} // namespace

AccessLog::AccessLog(std::ostream &out)
    : out_(out)
{
}

void AccessLog::write(const std::string &method, const std::string &path, int status, std::size_t bytes)
{
    const std::string line = printable(method) + ' ' + printable(withoutAuthKey(path)) + ' ' + std::to_string(status)
                             + ' ' + std::to_string(bytes);
    std::lock_guard lock(mutex_);
    out_ << line << std::endl;
}

} // namespace guideserver
