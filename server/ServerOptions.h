#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace guideserver {

// guide-server --port N --content DIR [--host 127.0.0.1] [--tls-port N] [--big-archive-mb N]
struct ServerOptions {
    int port = -1;
    // The Weibo stand-in's HTTPS port (0: a free one); -1: none.
    int tlsPort = -1;
    std::filesystem::path contentDir;
    std::string host = "127.0.0.1";
    // Adds a benchmark guide whose archive is about this big (0: none).
    std::uint64_t bigArchiveMegabytes = 0;

    // Nothing when the arguments are wrong; the reason is in error.
    static std::optional<ServerOptions> parse(int argc, char **argv, std::string &error);
};

} // namespace guideserver
