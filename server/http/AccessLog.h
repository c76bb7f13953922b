#pragma once

#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>

namespace guideserver {

// One line per answered request, for whoever watches the server run:
// "GET /api/guide/get_all 200 5120" (method, path, status, body bytes).
// Queries and bodies never reach it; the place interface's auth key, which
// travels in the path, is blanked out.
class AccessLog {
public:
    explicit AccessLog(std::ostream &out);

    void write(const std::string &method, const std::string &path, int status, std::size_t bytes);

private:
    std::mutex mutex_;
    std::ostream &out_;
};

} // namespace guideserver
