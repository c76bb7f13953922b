#include "content/ArchiveLinks.h"

#include "content/ContentBuilder.h"
#include "content/ContentPaths.h"
#include "content/ContentWriter.h"

#include <fstream>
#include <optional>

namespace guideserver {

namespace fs = std::filesystem;

namespace {

// What the folder says its archives link to: a first line with the address,
// then the id of each guide whose archive is drawn for it. No file: every
// archive is the shared drawing.
struct DrawnLinks {
    std::string linkBase = ContentBuilder::kDrawnLinkBase;
    // None: every archive.
    std::optional<std::set<int>> guides;
};

DrawnLinks readDrawnLinks(const fs::path &file)
{
    DrawnLinks drawn;
    std::ifstream in(file);
    if (!in)
        return drawn;
    std::getline(in, drawn.linkBase);
    drawn.guides.emplace();
    for (int id; in >> id;)
        drawn.guides->insert(id);
    return drawn;
}

} // namespace

ArchiveLinks::ArchiveLinks(fs::path contentDir, Catalog catalog, std::string linkBase)
    : contentDir_(std::move(contentDir))
    , catalog_(std::move(catalog))
    , linkBase_(std::move(linkBase))
{
    const DrawnLinks drawn = readDrawnLinks(contentDir_ / ContentBuilder::kLinkBaseFile);
    if (drawn.linkBase == linkBase_) {
        if (!drawn.guides)
            return;
        drawn_ = *drawn.guides;
        recorded_ = true;
    }
    const fs::path filesRoot = contentDir_ / "files";
    for (const Guide &guide : catalog_.guides)
        if (!drawn_.contains(guide.id))
            pending_.emplace(fs::weakly_canonical(filesRoot / paths::guideArchive(guide.id)), &guide);
}

void ArchiveLinks::beforeServing(const fs::path &file)
{
    const std::lock_guard lock(mutex_);
    const auto archive = pending_.find(file);
    if (archive == pending_.end())
        return;
    // Before the first archive changes: the folder no longer vouches for the
    // address the others were drawn for.
    if (!recorded_) {
        recordDrawn();
        recorded_ = true;
    }
    ContentWriter(contentDir_ / "files", catalog_, linkBase_).writeArchive(*archive->second);
    drawn_.insert(archive->second->id);
    recordDrawn();
    pending_.erase(archive);
}

void ArchiveLinks::recordDrawn() const
{
    // Moved into place whole: a run cut short leaves the old record or the new.
    // A record that cannot be written costs only a drawing at the next start.
    const fs::path record = contentDir_ / ContentBuilder::kLinkBaseFile;
    const fs::path part = record.string() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << linkBase_ << '\n';
        for (const int id : drawn_)
            out << id << '\n';
    }
    std::error_code ignored;
    fs::rename(part, record, ignored);
}

} // namespace guideserver
