#pragma once

#include <filesystem>

namespace guideserver {

class Router;

// Served files under /files/: guide archives (with byte ranges), covers and
// the other pictures. A path never leads out of the served folder. The
// archive address may carry a query (the client's "?modified=…25"), which
// changes nothing.
class FileRoutes {
public:
    explicit FileRoutes(std::filesystem::path filesRoot);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;

private:
    std::filesystem::path filesRoot_;
};

} // namespace guideserver
