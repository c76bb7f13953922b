/*
 * Fills a content folder's "files" by copying a drawing that is cached once per server build in
 * the temp folder, and draws that cache entry first when it is missing. A marker file records the
 * build key the folder was filled for, so a folder this build already filled is left alone. The
 * cache entry is drawn under a file lock, in a folder named for the process and then renamed into
 * place, and older entries are pruned afterwards.
 */
#include "content/ContentBuilder.h"

#include "content/ContentPaths.h"
#include "content/ContentWriter.h"
#include "content/GuiApplication.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace guideserver {

namespace fs = std::filesystem;

namespace {

constexpr const char *kMarker = ".sample-content";
constexpr const char *kLock = ".lock";
constexpr std::uint64_t kMegabyte = 1024 * 1024;

// The content is a function of the server build: a rebuilt server draws afresh.
std::string buildKey()
{
    // The key is the executable's size and modification time in hex, so any rebuild changes it.
    // When the executable cannot be read, every run shares the key "unknown".
    struct stat info {};
    if (stat("/proc/self/exe", &info) != 0)
        return "unknown";
    std::ostringstream key;
    key << std::hex << info.st_size << '-' << info.st_mtim.tv_sec << '-' << info.st_mtim.tv_nsec;
    return key.str();
}

std::string readText(const fs::path &path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cache entries of earlier builds go once nobody can still be copying them.
void pruneStaleEntries(const fs::path &cacheRoot, const std::string &key)
{
    // The hour leaves time for another server that is still copying from an older entry.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(cacheRoot, error)) {
        const fs::path name = entry.path().filename();
        if (name != key && name != kLock && entry.last_write_time(error) < cutoff)
            fs::remove_all(entry.path(), error);
    }
}

// Servers starting side by side wait while one of them draws.
class CacheLock {
public:
    explicit CacheLock(const fs::path &path)
        : fd_(::open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600))
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX);
    }
    ~CacheLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CacheLock(const CacheLock &) = delete;
    CacheLock &operator=(const CacheLock &) = delete;

private:
    int fd_;
};

} // namespace

ContentBuilder::ContentBuilder(fs::path contentDir, const Catalog &catalog)
    : contentDir_(std::move(contentDir))
    , catalog_(catalog)
{
}

void ContentBuilder::ensureSampleContent()
{
    const std::string key = buildKey();
    const fs::path marker = contentDir_ / kMarker;
    if (readText(marker) == key)
        return;
    fs::create_directories(filesRoot());
    fs::copy(cachedContent(key), filesRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The copied archives link to kDrawnLinkBase, so an earlier record of archives drawn for
    // another address no longer holds.
    fs::remove(contentDir_ / kLinkBaseFile);
    // Written last, so a copy cut short leaves the old key or none, and the copy is redone at the
    // next start.
    std::ofstream(marker) << key;
}

void ContentBuilder::ensureBenchmarkArchive(std::uint64_t megabytes)
{
    const fs::path archive = filesRoot() / paths::guideArchive(catalog_.benchmarkGuide.id);
    const std::uint64_t padding = megabytes * kMegabyte;
    std::error_code error;
    const std::uint64_t size = fs::file_size(archive, error);
    // Kept when the size lies within one megabyte above the padding: asked for 50, a file of
    // 52,428,800 up to 53,477,375 bytes stays.
    if (!error && size >= padding && size < padding + kMegabyte)
        return;
    ensureGuiApplication();
    ContentWriter(filesRoot(), catalog_, kDrawnLinkBase).writeArchive(catalog_.benchmarkGuide, padding);
}

fs::path ContentBuilder::cachedContent(const std::string &key) const
{
    const fs::path cacheRoot = fs::temp_directory_path() / ("guide-server-content-" + std::to_string(getuid()));
    const fs::path entry = cacheRoot / key;
    if (fs::exists(entry))
        return entry;
    fs::create_directories(cacheRoot);
    const CacheLock lock(cacheRoot / kLock);
    // Checked again under the lock, because a server that waited may find the entry already drawn
    // by the one it waited for.
    if (fs::exists(entry))
        return entry;
    // Drawn aside and moved into place whole, so a server killed while
    // drawing leaves no half entry behind.
    const fs::path drawing = cacheRoot / ("drawing-" + std::to_string(getpid()));
    // Clears whatever a killed process with the same id left.
    fs::remove_all(drawing);
    fs::create_directories(drawing);
    ensureGuiApplication();
    ContentWriter(drawing, catalog_, kDrawnLinkBase).writeAll();
    fs::rename(drawing, entry);
    pruneStaleEntries(cacheRoot, key);
    return entry;
}

} // namespace guideserver
