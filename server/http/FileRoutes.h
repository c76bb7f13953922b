#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace guideserver {

class Router;

// Served files under /files/: guide archives (with byte ranges), covers and
// the other pictures. A path never leads out of the served folder. The
// archive address may carry a query (the client's "?modified=…25"), which
// changes nothing. Archives go out at archiveRate bytes per second (0: as
// fast as the connection takes them).
class FileRoutes {
public:
    FileRoutes(std::filesystem::path filesRoot, std::uint64_t archiveRate);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;
    // Told of each file just before it is served.
    void setBeforeServing(std::function<void(const std::filesystem::path &)> hook) { beforeServing_ = std::move(hook); }

private:
    std::filesystem::path filesRoot_;
    std::uint64_t archiveRate_;
    std::function<void(const std::filesystem::path &)> beforeServing_;
};

} // namespace guideserver
