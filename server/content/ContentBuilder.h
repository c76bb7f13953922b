#pragma once

#include "content/Catalog.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace guideserver {

// Puts the sample content into a content folder. Drawing it takes about a
// second, and tests start many servers on fresh folders, so it is drawn
// once per server build into a shared cache folder and copied from there.
class ContentBuilder {
public:
    // The address the drawn guides link to until ArchiveLinks draws them for another.
    static constexpr const char *kDrawnLinkBase = "http://127.0.0.1:8642";
    // Beside "files", once an archive there is drawn for another address than
    // kDrawnLinkBase: that address and which archives are drawn for it.
    static constexpr const char *kLinkBaseFile = ".link-base";

    ContentBuilder(std::filesystem::path contentDir, const Catalog &catalog);

    // Fills "files" unless it already holds this build's content (whose archives
    // then link to kDrawnLinkBase).
    void ensureSampleContent();
    // The benchmark guide's archive, padded to about that many megabytes.
    void ensureBenchmarkArchive(std::uint64_t megabytes);

    std::filesystem::path filesRoot() const { return contentDir_ / "files"; }
    std::filesystem::path contentDir() const { return contentDir_; }

private:
    std::filesystem::path cachedContent(const std::string &key) const;

    std::filesystem::path contentDir_;
    const Catalog &catalog_;
};

} // namespace guideserver
