/*
 * Turns catalogue records into the open API's JSON objects, with one method per record kind, each
 * building a fresh nlohmann::json from the record and from lookups in the catalogue held by
 * reference. Every served file appears as an absolute address made by fileUrl, which joins the
 * base address, "/files/" and a relative path from paths. Only the guide's size touches the disk,
 * reading the archive's length under filesRoot_. The catalogue passed in must outlive the object,
 * since only a reference to it is kept.
 */
#include "http/CatalogJson.h"

#include "content/ContentPaths.h"

#include <cmath>

namespace guideserver {

namespace {

// Comma-joins the ids with no spaces: {3, 7, 12} gives "3,7,12", and an empty list gives "".
std::string joined(const std::vector<int> &ids)
{
    std::string text;
    for (int id : ids)
        text += (text.empty() ? "" : ",") + std::to_string(id);
    return text;
}

// Page titles one per line, sent as the guide's table of contents.
std::string pageTitles(const Guide &guide)
{
    std::string text;
    for (const Page &page : guide.pages)
        text += (text.empty() ? "" : "\n") + page.title;
    return text;
}

} // namespace

CatalogJson::CatalogJson(const Catalog &catalog, const std::filesystem::path &filesRoot, std::string baseUrl)
    : catalog_(catalog)
    , filesRoot_(filesRoot)
    , baseUrl_(std::move(baseUrl))
{
}

nlohmann::json CatalogJson::guide(const Guide &guide) const
{
    // May be null when no author has that id; the name and intro then go out empty, while
    // author_icon is still built from the id.
    const Author *author = catalog_.findAuthor(guide.authorId);
    std::string categoryTitle;
    // A linear scan with no break, so if several categories share the id the last one's name wins;
    // with no match the title stays empty.
    for (const Category &category : catalog_.categories)
        if (category.id == guide.categoryId)
            categoryTitle = category.name;
    const std::string archive = fileUrl(paths::guideArchive(guide.id));
    // Both "cover" and "big_cover" carry this same folder address.
    const std::string covers = fileUrl(paths::coverFolder(guide.id));
    return {
        {"id", guide.id},
        {"name", guide.name},
        {"enname", guide.nameEn},
        {"pinyin", guide.namePy},
        {"category_id", guide.categoryId},
        {"category_title", categoryTitle},
        {"country_id", guide.countryId},
        {"country_name_cn", guide.countryCn},
        {"country_name_en", guide.countryEn},
        {"country_name_py", guide.countryPy},
        {"cover", covers},
        {"big_cover", covers},
        {"briefinfo", guide.brief},
        {"file", archive},
        {"pages", guide.pages.size()},
        {"size", sizeInMegabytes(guide)},
        {"catalog", pageTitles(guide)},
        {"create_time", guide.createTime},
        {"update_time", guide.updateTime},
        {"download", guide.downloads},
        {"type", guide.type},
        {"cover_updatetime", guide.coverUpdateTime},
        {"author_id", guide.authorId},
        {"author_name", author ? author->name : ""},
        {"author_icon", fileUrl(paths::authorIcon(guide.authorId))},
        {"author_intro", author ? author->intro : ""},
        {"other_guide_ids", joined(guide.related)},
        {"update_log", guide.updateLog},
        {"pad_guide", {{"file", archive}, {"update_time", guide.updateTime}}},
    };
}

nlohmann::json CatalogJson::category(const Category &category) const
{
    // Counted by a full scan of the catalogue's guides on each call: infocount is every guide in
    // the category, and mobile_guide_count is the subset with mobile set.
    int count = 0;
    int mobileCount = 0;
    for (const Guide &guide : catalog_.guides) {
        if (guide.categoryId != category.id)
            continue;
        ++count;
        mobileCount += guide.mobile ? 1 : 0;
    }
    return {
        {"id", category.id},
        {"catename", category.name},
        {"catename_en", category.nameEn},
        {"catename_py", category.namePy},
        {"infocount", count},
        {"mobile_guide_count", mobileCount},
        {"image", fileUrl(paths::categoryImage(category.id))},
    };
}

nlohmann::json CatalogJson::topic(const Topic &topic) const
{
    return {
        {"id", topic.id},
        {"open_type", topic.openType},
        {"title", topic.title},
        {"content", topic.content},
        {"ids", joined(topic.guideIds)},
        {"url", fileUrl(paths::webPage("topic-" + std::to_string(topic.id)))},
        {"pic", fileUrl(paths::topicPicture(topic.id))},
        {"big_pic", fileUrl(paths::topicBigPicture(topic.id))},
    };
}

nlohmann::json CatalogJson::app(const OtherApp &app) const
{
    nlohmann::json entry{
        {"title", app.title},
        {"link", fileUrl(paths::webPage("app-" + std::to_string(app.id)))},
        {"description", app.description},
    };
    // Without a thumbnail the key is left out entirely rather than sent empty.
    if (app.hasThumb)
        entry["thumb"] = fileUrl(paths::appIcon(app.id));
    return entry;
}

nlohmann::json CatalogJson::relatedApp(const RelatedApp &app) const
{
    return {
        {"sub_name", app.subName},
        {"thumb", fileUrl(paths::relatedAppIcon(app.id))},
        {"appstore_url", fileUrl(paths::webPage("relation-" + std::to_string(app.id)))},
        {"external_app", app.external},
    };
}

nlohmann::json CatalogJson::advert(const Advert &advert, std::int64_t now) const
{
    nlohmann::json element{{"id", advert.id}};
    // An advert without data goes out as its id alone, with no ad_data key.
    if (!advert.hasData)
        return element;
    // startsIn and endsIn are offsets from now, so the window moves with the clock: now 1000,
    // startsIn -60 and endsIn 3600 give start_time 940 and end_time 4600.
    nlohmann::json data{{"ad_img", fileUrl(paths::advertPicture(advert.id))},
                        {"start_time", now + advert.startsIn},
                        {"end_time", now + advert.endsIn},
                        {"ad_open_mode", advert.openMode}};
    if (!advert.page.empty())
        data["ad_link"] = fileUrl(paths::webPage(advert.page));
    element["ad_data"] = std::move(data);
    return element;
}

std::string CatalogJson::fileUrl(const std::string &relative) const
{
    // baseUrl_ is joined as it is, so if it ended in a slash the address would carry a doubled
    // one.
    return baseUrl_ + "/files/" + relative;
}

double CatalogJson::sizeInMegabytes(const Guide &guide) const
{
    std::error_code missing;
    const auto bytes = std::filesystem::file_size(filesRoot_ / paths::guideArchive(guide.id), missing);
    // Bytes to MiB rounded to two places: 1,500,000 bytes is 1.4305 MiB, which times 100 rounds to
    // 143, giving 1.43. A missing or unreadable archive gives 0.0 instead of throwing.
    return missing ? 0.0 : std::round(static_cast<double>(bytes) / (1024 * 1024) * 100) / 100;
}

} // namespace guideserver
