/*
 * Draws every served file of a catalogue below one root folder. For each guide it writes a zip of
 * a linked PDF and two JSON lists, a poster in each cover size and two small web pages; it then
 * draws pictures and pages for topics, apps, adverts, categories, authors and commenters. Each
 * file's place comes from the paths helpers, so the server and the PDF links find the same files.
 * A failed picture or page write throws and ends the drawing.
 */
#include "content/ContentWriter.h"

#include "content/ContentPaths.h"
#include "content/PdfMaker.h"
#include "content/PicturePainter.h"
#include "content/WebPages.h"
#include "content/ZipWriter.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace guideserver {

namespace {

constexpr int kAvatarSide = 100;

// The first character of UTF-8 text, whole.
std::string firstCharacter(const std::string &text)
{
    // Decoded first, so the cut falls on a character and not inside its UTF-8 bytes.
    return QString::fromStdString(text).left(1).toStdString();
}

std::string menuJson(const Guide &guide)
{
    nlohmann::json titles = nlohmann::json::array();
    for (const Page &page : guide.pages)
        titles.push_back(page.title);
    // An array of the page titles in page order, indented by two spaces.
    return titles.dump(2);
}

std::string poiListJson(const Guide &guide)
{
    nlohmann::json pois = nlohmann::json::array();
    for (const Poi &poi : guide.pois)
        pois.push_back({{"id", poi.id},
                        {"category_id", poi.categoryId},
                        {"cn_name", poi.cnName},
                        {"en_name", poi.enName},
                        {"category_name", poi.categoryName},
                        {"lat", poi.lat},
                        {"lng", poi.lng}});
    return pois.dump(2);
}

} // namespace

ContentWriter::ContentWriter(std::filesystem::path filesRoot, const Catalog &catalog, std::string linkBase)
    : root_(std::move(filesRoot))
    , catalog_(catalog)
    , linkBase_(std::move(linkBase))
{
}

// The benchmark guide gets covers here but no archive; ContentBuilder::ensureBenchmarkArchive
// writes that one with its padding.
void ContentWriter::writeAll()
{
    for (const Guide &guide : catalog_.guides) {
        writeArchive(guide);
        writeCovers(guide);
        writeGuidePages(guide);
    }
    writeWebPage("product", WebPages::simple("途笺 Tujian", "旅行指南 Travel guides"));
    writeWebPage("maker", WebPages::simple("栾舟网", "出境旅行指南与应用的制作者。"));
    writeCovers(catalog_.benchmarkGuide);
    for (const Category &category : catalog_.categories)
        writePicture(paths::categoryImage(category.id), 200, 200, category.colour, category.name, category.nameEn);
    for (const Topic &topic : catalog_.topics) {
        writePicture(paths::topicPicture(topic.id), 510, 340, topic.colour, topic.title, topic.content);
        writePicture(paths::topicBigPicture(topic.id), 708, 472, topic.colour, topic.title, topic.content);
        writeWebPage("topic-" + std::to_string(topic.id), WebPages::simple(topic.title, topic.content));
    }
    for (const OtherApp &app : catalog_.apps) {
        // The icon shows the title up to its first space, or the whole title when it has none.
        writePicture(paths::appIcon(app.id), 114, 114, app.colour, app.title.substr(0, app.title.find(' ')), "");
        writeWebPage("app-" + std::to_string(app.id), WebPages::simple(app.title, app.description));
    }
    for (const RelatedApp &app : catalog_.relatedApps) {
        writePicture(paths::relatedAppIcon(app.id), 144, 144, app.colour, app.subName, "");
        writeWebPage("relation-" + std::to_string(app.id), WebPages::simple(app.subName, "途笺推荐的应用。"));
    }
    for (const Advert &advert : catalog_.adverts)
        writeAdvert(advert);
    for (const Author &author : catalog_.authors)
        writePicture(paths::authorIcon(author.id), 160, 160, 0x6f6f6f, author.name, "");
    for (const Commenter &commenter : catalog_.commenters)
        writePicture(paths::avatar(commenter.id), kAvatarSide, kAvatarSide, commenter.colour,
                     firstCharacter(commenter.name), "");
    // The picture used for accounts without one of their own, drawn on a neutral grey.
    writePicture(paths::kDefaultAvatar, kAvatarSide, kAvatarSide, 0x8f8f8f, "途", "");
}

void ContentWriter::writeArchive(const Guide &guide, std::uint64_t padding)
{
    ZipWriter zip(pathOf(paths::guideArchive(guide.id)));
    // A guide whose author is not in the catalogue gives a null author, and the PDF then leaves
    // out its author line.
    zip.add("index.pdf", PdfMaker(guide, catalog_.findAuthor(guide.authorId), linkBase_).make());
    zip.add("menu.json", menuJson(guide));
    zip.add("poi_list.json", poiListJson(guide));
    // Zero, the default, adds no entry.
    if (padding > 0)
        zip.addPadding("padding.bin", padding);
    zip.finish();
}

void ContentWriter::writeCovers(const Guide &guide)
{
    for (const char *size : paths::kCoverSizes) {
        const std::string dimensions(size);
        // Each size reads width_height: "670_420" splits at the underscore into a 670 by 420
        // poster, saved as covers/<id>/670_420.jpg.
        const std::size_t cut = dimensions.find('_');
        writePicture(paths::coverFolder(guide.id) + "/" + dimensions + ".jpg", std::stoi(dimensions.substr(0, cut)),
                     std::stoi(dimensions.substr(cut + 1)), guide.colour, guide.name, guide.nameEn + " · 途笺");
    }
}

void ContentWriter::writePicture(const std::string &relative, int width, int height, std::uint32_t colour,
                                 const std::string &title, const std::string &subtitle)
{
    const std::filesystem::path path = pathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    // No format is named, so the file suffix chooses it; 85 is the quality used for JPEG.
    if (!PicturePainter::poster(QSize(width, height), colour, title, subtitle)
             .save(QString::fromStdString(path.string()), nullptr, 85))
        throw std::runtime_error("cannot write " + path.string());
}

void ContentWriter::writeAdvert(const Advert &advert)
{
    // An element without ad_data gets neither a picture nor a page; one with an empty page gets
    // only its picture.
    if (!advert.hasData)
        return;
    writePicture(paths::advertPicture(advert.id), 165, 165, advert.colour, advert.title, "途笺推荐");
    if (!advert.page.empty())
        writeWebPage(advert.page, WebPages::simple(advert.title, "途笺推荐的旅行好物。"));
}

void ContentWriter::writeGuidePages(const Guide &guide)
{
    const std::string title = guide.name + " " + guide.nameEn;
    writePicture(paths::webPicture(guide.namePy), 200, 150, guide.colour, guide.name, guide.nameEn);
    // Named by the guide's namePy, which is also the page the PDF overview links to under
    // /files/web/.
    writeWebPage(guide.namePy, WebPages::guide(guide.namePy, title, guide.brief));
    writeWebPage(guide.namePy + "-more", WebPages::guideMore(guide.namePy, title));
}

void ContentWriter::writeWebPage(const std::string &name, const std::string &html)
{
    const std::filesystem::path path = pathOf(paths::webPage(name));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << html;
    // Checked after the write, so a full disk or an unwritable folder surfaces as an exception
    // rather than as a short page.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path ContentWriter::pathOf(const std::string &relative) const
{
    return root_ / relative;
}

} // namespace guideserver
