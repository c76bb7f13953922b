#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace guideserver {

// Writes a zip archive through a ".part" file that takes the final name only
// once the archive is complete, so a half-written archive is never served.
class ZipWriter {
public:
    explicit ZipWriter(std::filesystem::path path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void add(const std::string &name, std::string_view data);
    // An entry of incompressible bytes, stored as they are (for big downloads).
    void addPadding(const std::string &name, std::uint64_t bytes);
    void finish();

private:
    void open(const std::string &name, bool compress, bool large);
    void write(std::string_view data);
    void close();

    std::filesystem::path path_;
    std::filesystem::path partPath_;
    void *zip_ = nullptr;
};

} // namespace guideserver
