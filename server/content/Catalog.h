#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace guideserver {

// Records of the sample catalogue. The open API, the guide archives and the
// pictures are all made from these, so they always agree with each other.

struct Category {
    int id = 0;
    std::string name;
    std::string nameEn;
    std::string namePy;
    std::uint32_t colour = 0;
};

// Someone who comments on guides, with a drawn picture.
struct Commenter {
    int id = 0;
    std::string name;
    std::uint32_t colour = 0;
};

struct Author {
    int id = 0;
    std::string name;
    std::string intro;
};

// POI categories. The PDF pages pick their entries and map pins by these.
namespace poicategory {
constexpr int kSight = 32;
constexpr int kTransport = 77;
constexpr int kFood = 78;
constexpr int kShopping = 147;
constexpr int kExperience = 148;
constexpr int kHotel = 149;
} // namespace poicategory

struct Poi {
    int id = 0;
    int categoryId = 0;
    std::string cnName;
    std::string enName;
    std::string categoryName;
    double lat = 0;
    double lng = 0;
};

enum class PageKind { Cover, Contents, Overview, Sights, Map, Food, Tips };

struct Page {
    PageKind kind;
    std::string title;
};

struct Guide {
    int id = 0;
    int categoryId = 0;
    std::string name;
    std::string nameEn;
    std::string namePy;
    int countryId = 0;
    std::string countryCn;
    std::string countryEn;
    std::string countryPy;
    std::string taglineCn;
    std::string taglineEn;
    std::string brief;
    std::string type;
    int authorId = 0;
    std::int64_t createTime = 0;
    std::int64_t updateTime = 0;
    std::int64_t coverUpdateTime = 0;
    int downloads = 0;
    bool mobile = false;
    std::vector<int> related;
    std::string updateLog;
    std::uint32_t colour = 0;
    std::vector<Poi> pois;
    std::vector<Page> pages;
};

struct Topic {
    int id = 0;
    int openType = 0;
    std::string title;
    std::string content;
    std::vector<int> guideIds;
    std::uint32_t colour = 0;
};

struct OtherApp {
    int id = 0;
    std::string title;
    std::string description;
    std::uint32_t colour = 0;
    bool hasThumb = true; // false: listed without "thumb"
};

// One icon of the more panel's strip (app/relations).
struct RelatedApp {
    int id = 0;
    std::string subName;
    std::uint32_t colour = 0;
    bool external = false; // listed, but the strip leaves it out
};

// One element of the advertisement strip. Its window is counted from the
// moment of the answer, so the sample keeps its live and expired entries
// whenever the server runs.
struct Advert {
    int id = 0;
    bool hasData = true; // false: the element carries no "ad_data"
    std::string title;
    std::uint32_t colour = 0;
    int openMode = 0;
    std::string page;          // the served web page its link opens; empty: no link
    std::int64_t startsIn = 0; // seconds from the answer's moment
    std::int64_t endsIn = 0;   // seconds from the answer's moment
};

struct Catalog {
    std::vector<Category> categories;
    std::vector<Author> authors;
    std::vector<Commenter> commenters;
    std::vector<Guide> guides;
    std::vector<Topic> topics;
    std::vector<OtherApp> apps;
    std::vector<RelatedApp> relatedApps;
    std::vector<Advert> adverts;
    // Listed only when the server is asked for a big archive (download benchmarks).
    Guide benchmarkGuide;

    const Author *findAuthor(int id) const
    {
        for (const Author &author : authors)
            if (author.id == id)
                return &author;
        return nullptr;
    }
    // A POI of a listed guide.
    const Poi *findPoi(long long id) const
    {
        for (const Guide &guide : guides)
            for (const Poi &poi : guide.pois)
                if (poi.id == id)
                    return &poi;
        return nullptr;
    }
};

} // namespace guideserver
