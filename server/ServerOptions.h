#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace guideserver {

// The client pair the program sends and the recipe of its account signature
// (which characters of the user name "n" and the password "p", by UTF-16
// index), the same defaults as the program's settings.
struct ClientAgreement {
    std::string clientId = "xpfq_shgxh";
    std::string clientSecret = "3f9a6c1e7b20d45e8a17";
    std::string signRecipe = "n0,p1,n1,p0";
};

// guide-server --port N --content DIR [--host 127.0.0.1] [--tls-port N] [--big-archive-mb N]
//              [--archive-rate BYTES_PER_SECOND] [--client-secret S] [--sign-recipe R]
//              [--bench-comments N] [--bench-photos N]
struct ServerOptions {
    int port = -1;
    // The Weibo stand-in's HTTPS port (0: a free one); -1: none.
    int tlsPort = -1;
    std::filesystem::path contentDir;
    std::string host = "127.0.0.1";
    // Adds a benchmark guide whose archive is about this big (0: none).
    std::uint64_t bigArchiveMegabytes = 0;
    // Guide archives go out at this pace, for a person to watch (0: unpaced).
    std::uint64_t archiveBytesPerSecond = 0;
    // The benchmark POI holds at least this many comments (0: only its samples).
    std::int64_t benchmarkComments = 0;
    // The benchmark POI has this many photos (0: its sample count).
    std::int64_t benchmarkPhotos = 0;
    ClientAgreement client;

    // Nothing when the arguments are wrong; the reason is in error.
    static std::optional<ServerOptions> parse(int argc, char **argv, std::string &error);
};

} // namespace guideserver
