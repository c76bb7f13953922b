/*
 * Maps /files/<path> requests onto files under filesRoot_, refuses any path that would resolve
 * outside it, and streams the file through the responder. Archives (.zip) are throttled to
 * archiveRate_, and other files go out unthrottled.
 */
#include "http/FileRoutes.h"

#include "http/Responder.h"
#include "http/Router.h"

#include <algorithm>
#include <optional>

namespace guideserver {

namespace fs = std::filesystem;

namespace {

// The file a decoded request path names inside root, or nothing when it
// would lead elsewhere (dot segments, or links pointing out of root).
std::optional<fs::path> servedPath(const fs::path &root, const std::string &relative)
{
    const fs::path asked(relative);
    // Lexical checks reject absolute paths and any "." or ".." part before the disk is consulted.
    if (asked.is_absolute())
        return std::nullopt;
    for (const fs::path &part : asked)
        if (part == ".." || part == ".")
            return std::nullopt;
    std::error_code fileError;
    std::error_code baseError;
    // canonical resolves links and fails on a missing file, so nonexistent files also end as 404.
    const fs::path file = fs::canonical(root / asked, fileError);
    const fs::path base = fs::canonical(root, baseError);
    if (fileError || baseError)
        return std::nullopt;
    // The file must begin with every component of base: with base /srv/files, a link resolving to
    // /etc/x mismatches at "srv" and is refused.
    const auto [inBase, inFile] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (inBase != base.end())
        return std::nullopt;
    return file;
}

} // namespace

FileRoutes::FileRoutes(fs::path filesRoot, std::uint64_t archiveRate)
    : filesRoot_(std::move(filesRoot))
    , archiveRate_(archiveRate)
{
}

void FileRoutes::install(Router &router) const
{
    router.add({"GET"}, "/files/(.+)", [this](const auto &, const std::smatch &match, Responder &responder) {
        const std::optional<fs::path> file = servedPath(filesRoot_, match[1].str());
        if (!file) {
            responder.notFound();
            return;
        }
        // The hook receives the canonical path, and only after the checks pass.
        if (beforeServing_)
            beforeServing_(*file);
        responder.file(*file, file->extension() == ".zip" ? archiveRate_ : 0);
    });
}

} // namespace guideserver
