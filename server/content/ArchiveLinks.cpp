#include "content/ArchiveLinks.h"

#include "content/ContentBuilder.h"
#include "content/ContentPaths.h"
#include "content/ContentWriter.h"

#include <fstream>
#include <sstream>

namespace guideserver {

namespace fs = std::filesystem;

namespace {

// The address the folder's archives link to; "" when a drawing was cut short.
std::string drawnLinkBase(const fs::path &file)
{
    std::ifstream in(file);
    if (!in)
        return ContentBuilder::kDrawnLinkBase;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ArchiveLinks::ArchiveLinks(fs::path contentDir, Catalog catalog, std::string linkBase)
    : contentDir_(std::move(contentDir))
    , catalog_(std::move(catalog))
    , linkBase_(std::move(linkBase))
{
    if (drawnLinkBase(contentDir_ / ContentBuilder::kLinkBaseFile) == linkBase_)
        return;
    const fs::path filesRoot = contentDir_ / "files";
    for (const Guide &guide : catalog_.guides)
        pending_.emplace(fs::weakly_canonical(filesRoot / paths::guideArchive(guide.id)), &guide);
}

void ArchiveLinks::beforeServing(const fs::path &file)
{
    const std::lock_guard lock(mutex_);
    const auto archive = pending_.find(file);
    if (archive == pending_.end())
        return;
    if (!marked_) {
        markLinks("");
        marked_ = true;
    }
    ContentWriter(contentDir_ / "files", catalog_, linkBase_).writeArchive(*archive->second);
    pending_.erase(archive);
    if (pending_.empty())
        markLinks(linkBase_);
}

void ArchiveLinks::markLinks(const std::string &linkBase) const
{
    std::ofstream(contentDir_ / ContentBuilder::kLinkBaseFile, std::ios::trunc) << linkBase;
}

} // namespace guideserver
