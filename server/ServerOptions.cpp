/*
 * Turns the command line into ServerOptions: arguments come as name and value pairs, and each
 * value is parsed into its field. The result is refused unless a port and a content folder were
 * given and the host is a loopback address. On any refusal the reason goes into error and nothing
 * is returned.
 */
#include "ServerOptions.h"

#include <charconv>

namespace guideserver {

namespace {

// True only when the whole text is a number of that type. "8080" passes, while "80x" fails because
// parsing stops before the end; for the unsigned fields, "-1" fails outright.
template <typename Number>
bool readNumber(const std::string &text, Number &number)
{
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    return failure == std::errc() && end == text.data() + text.size();
}

} // namespace

std::optional<ServerOptions> ServerOptions::parse(int argc, char **argv, std::string &error)
{
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // A name in the last place has no value to take, so it is refused before argv is read past
        // its end.
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string value = argv[++i];
        bool valid = true;
        if (name == "--port")
            valid = readNumber(value, options.port) && options.port >= 0 && options.port <= 65535;
        else if (name == "--tls-port")
            valid = readNumber(value, options.tlsPort) && options.tlsPort >= 0 && options.tlsPort <= 65535;
        else if (name == "--content")
            options.contentDir = value;
        else if (name == "--host")
            options.host = value;
        else if (name == "--client-secret")
            options.client.clientSecret = value;
        else if (name == "--sign-recipe")
            options.client.signRecipe = value;
        else if (name == "--big-archive-mb")
            valid = readNumber(value, options.bigArchiveMegabytes);
        else if (name == "--bench-comments")
            valid = readNumber(value, options.benchmarkComments) && options.benchmarkComments >= 0;
        else if (name == "--bench-photos")
            valid = readNumber(value, options.benchmarkPhotos) && options.benchmarkPhotos >= 0;
        else if (name == "--archive-rate")
            valid = readNumber(value, options.archiveBytesPerSecond);
        else
            valid = false;
        if (!valid) {
            error = "bad argument " + name + " " + value;
            return std::nullopt;
        }
    }
    // port keeps its -1 default unless --port was given, which is how a missing port is told apart
    // from 0.
    if (options.port < 0 || options.contentDir.empty()) {
        error = "--port and --content are required";
        return std::nullopt;
    }
    // The server is a stand-in for tests and local runs: it never leaves the machine.
    if (!options.host.starts_with("127.")) {
        error = "the server listens on a loopback address only";
        return std::nullopt;
    }
    return options;
}

} // namespace guideserver
