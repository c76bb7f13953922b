#pragma once

#include "content/Catalog.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace guideserver {

// The guides' pages link to the server's own address. The shared drawing
// links to ContentBuilder::kDrawnLinkBase; a server listening elsewhere draws
// each guide's archive again for its own address when the archive is first
// asked for, so that starting is no slower. The content folder remembers the
// address and which archives are drawn for it, so that a server started again
// there serves those files untouched: a download cut by the restart resumes.
class ArchiveLinks {
public:
    ArchiveLinks(std::filesystem::path contentDir, Catalog catalog, std::string linkBase);

    // Before a file under "files" goes out; safe from any serving thread.
    void beforeServing(const std::filesystem::path &file);

private:
    // Names linkBase_ and the archives drawn for it so far.
    void recordDrawn() const;

    std::filesystem::path contentDir_;
    Catalog catalog_;
    std::string linkBase_;
    std::mutex mutex_;
    // The archives still to draw again, by their canonical path.
    std::map<std::filesystem::path, const Guide *> pending_;
    // The guides whose archives link to linkBase_, once the folder names it.
    std::set<int> drawn_;
    bool recorded_ = false;
};

} // namespace guideserver
