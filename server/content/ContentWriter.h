#pragma once

#include "content/Catalog.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace guideserver {

// Writes the served files of a catalogue under a folder's "files": guide
// archives (index.pdf, menu.json, poi_list.json), covers, topic pictures,
// category images, app and author icons, advertisement pictures and small web
// pages.
class ContentWriter {
public:
    // linkBase: the address the guides' pages link to ("http://host:port").
    ContentWriter(std::filesystem::path filesRoot, const Catalog &catalog, std::string linkBase);

    // Everything but the benchmark guide's archive.
    void writeAll();
    // One guide's archive; padding adds an incompressible entry of that many bytes.
    void writeArchive(const Guide &guide, std::uint64_t padding = 0);

private:
    void writeCovers(const Guide &guide);
    void writePicture(const std::string &relative, int width, int height, std::uint32_t colour,
                      const std::string &title, const std::string &subtitle);
    void writeGuidePages(const Guide &guide);
    // A strip element's picture and the page its link opens.
    void writeAdvert(const Advert &advert);
    void writeWebPage(const std::string &name, const std::string &html);
    std::filesystem::path pathOf(const std::string &relative) const;

    std::filesystem::path root_;
    const Catalog &catalog_;
    std::string linkBase_;
};

} // namespace guideserver
