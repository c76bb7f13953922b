#pragma once

#include "content/Catalog.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace guideserver {

// The guides' pages link to the server's own address. The shared drawing
// links to ContentBuilder::kDrawnLinkBase; a server listening elsewhere draws
// each guide's archive again for its own address when the archive is first
// asked for, so that starting is no slower. The content folder remembers the
// address its archives link to, and a run cut short leaves it marked unknown.
class ArchiveLinks {
public:
    ArchiveLinks(std::filesystem::path contentDir, Catalog catalog, std::string linkBase);

    // Before a file under "files" goes out; safe from any serving thread.
    void beforeServing(const std::filesystem::path &file);

private:
    void markLinks(const std::string &linkBase) const;

    std::filesystem::path contentDir_;
    Catalog catalog_;
    std::string linkBase_;
    std::mutex mutex_;
    // The archives still to draw again, by their canonical path.
    std::map<std::filesystem::path, const Guide *> pending_;
    bool marked_ = false;
};

} // namespace guideserver
