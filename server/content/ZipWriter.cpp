/*
 * Builds a zip archive with minizip under a ".part" name and gives it its final path only in
 * finish. Each entry is written by open, write and close, in that order, and any minizip failure
 * becomes a runtime_error. If the writer is destroyed without finish, the destructor closes the
 * handle and deletes the .part file.
 */
#include "content/ZipWriter.h"

#include <minizip/zip.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace guideserver {

namespace {

void check(int result, const char *what)
{
    if (result != ZIP_OK)
        throw std::runtime_error(std::string("zip: cannot ") + what);
}

} // namespace

ZipWriter::ZipWriter(std::filesystem::path path)
    : path_(std::move(path))
    , partPath_(path_.string() + ".part")
{
    // Opening the .part file needs its folder to exist, so the folders are made first.
    // APPEND_STATUS_CREATE starts a new archive rather than adding to one.
    std::filesystem::create_directories(path_.parent_path());
    zip_ = zipOpen64(partPath_.c_str(), APPEND_STATUS_CREATE);
    if (!zip_)
        throw std::runtime_error("zip: cannot create " + partPath_.string());
}

ZipWriter::~ZipWriter()
{
    // finish sets zip_ to null, so a finished archive is left in place here.
    if (!zip_)
        return;
    zipClose(zip_, nullptr);
    std::error_code ignored;
    std::filesystem::remove(partPath_, ignored);
}

void ZipWriter::add(const std::string &name, std::string_view data)
{
    open(name, true, false);
    write(data);
    close();
}

void ZipWriter::addPadding(const std::string &name, std::uint64_t bytes)
{
    // Entries are stored rather than deflated, since random bytes would not shrink. Sizes of
    // 0xffffffff bytes or more set the zip64 flag.
    open(name, false, bytes >= 0xffffffffu);
    std::vector<std::uint64_t> chunk(128 * 1024);
    // A fixed seed makes the padding bytes the same on every run.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    while (bytes > 0) {
        for (std::uint64_t &word : chunk) { // xorshift: fast and incompressible enough
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        // Each pass writes at most 1 MiB (131072 words of 8 bytes). A 2.5 MiB entry takes three
        // passes, the last writing 0.5 MiB.
        const std::uint64_t size = std::min<std::uint64_t>(bytes, chunk.size() * sizeof(std::uint64_t));
        write({reinterpret_cast<const char *>(chunk.data()), static_cast<std::size_t>(size)});
        bytes -= size;
    }
    close();
}

void ZipWriter::finish()
{
    check(zipClose(zip_, nullptr), "finish the archive");
    zip_ = nullptr;
    // The rename comes only after the central directory is written, so path_ names only complete
    // archives.
    std::filesystem::rename(partPath_, path_);
}

void ZipWriter::open(const std::string &name, bool compress, bool large)
{
    zip_fileinfo info{};
    info.tmz_date = {0, 0, 12, 1, 0, 2013}; // a fixed date keeps archives reproducible
    check(zipOpenNewFileInZip64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, compress ? Z_DEFLATED : 0,
                                compress ? Z_DEFAULT_COMPRESSION : 0, large ? 1 : 0),
          "add an entry");
}

void ZipWriter::write(std::string_view data)
{
    // Sizes are cast to unsigned; addPadding's chunks stay at 1 MiB.
    check(zipWriteInFileInZip(zip_, data.data(), static_cast<unsigned>(data.size())), "write an entry");
}

void ZipWriter::close()
{
    check(zipCloseFileInZip(zip_), "close an entry");
}

} // namespace guideserver
