/*
 * Builds the published catalogue from the constant kCities table. guideOf turns each City into a
 * Guide, deriving its POIs (poisOf), page plan (pagesOf), related guides (relatedOf), times,
 * downloads and colour from the city's id, so the same table always yields the same catalogue.
 * sampleCatalog adds categories, authors, commenters, topics, apps and adverts as literal lists,
 * plus a benchmark guide cloned from the first city. No state is shared between calls; each call
 * rebuilds everything from the constant tables.
 */
#include "content/SampleCatalog.h"

#include <array>

namespace guideserver {

namespace {

// Each landmark becomes one of the guide's sight POIs, in the order listed.
struct Landmark {
    const char *cn;
    const char *en;
    double lat;
    double lng;
};

// One row of the source table. Its id drives most derived values in guideOf, poisOf and pagesOf,
// and its categoryId decides relatedOf's grouping.
struct City {
    int id;
    int categoryId;
    const char *cn;
    const char *en;
    const char *py;
    int countryId;
    const char *countryCn;
    const char *countryEn;
    const char *countryPy;
    const char *taglineCn;
    const char *taglineEn;
    double lat;
    double lng;
    std::array<Landmark, 3> landmarks;
};

// Guide ids run 1 to 14 in table order, and that order is also the order of catalog.guides and of
// relatedOf's picks.
const City kCities[] = {
    {1,
     1,
     "巴黎",
     "Paris",
     "bali",
     1,
     "法国",
     "France",
     "faguo",
     "光之城",
     "the City of Light",
     48.8566,
     2.3522,
     {{{"埃菲尔铁塔", "Eiffel Tower", 48.8584, 2.2945},
       {"卢浮宫", "Louvre Museum", 48.8606, 2.3376},
       {"巴黎圣母院", "Notre-Dame de Paris", 48.8530, 2.3499}}}},
    {2,
     1,
     "罗马",
     "Rome",
     "luoma",
     2,
     "意大利",
     "Italy",
     "yidali",
     "永恒之城",
     "the Eternal City",
     41.9028,
     12.4964,
     {{{"斗兽场", "Colosseum", 41.8902, 12.4922},
       {"特莱维喷泉", "Trevi Fountain", 41.9009, 12.4833},
       {"万神殿", "Pantheon", 41.8986, 12.4769}}}},
    {3,
     1,
     "巴塞罗那",
     "Barcelona",
     "basailuona",
     3,
     "西班牙",
     "Spain",
     "xibanya",
     "高迪的城市",
     "the city of Gaudi",
     41.3874,
     2.1686,
     {{{"圣家堂", "Sagrada Familia", 41.4036, 2.1744},
       {"桂尔公园", "Park Guell", 41.4145, 2.1527},
       {"兰布拉大道", "La Rambla", 41.3809, 2.1735}}}},
    {4,
     1,
     "布拉格",
     "Prague",
     "bulage",
     4,
     "捷克",
     "Czech Republic",
     "jieke",
     "百塔之城",
     "the City of a Hundred Spires",
     50.0755,
     14.4378,
     {{{"查理大桥", "Charles Bridge", 50.0865, 14.4114},
       {"布拉格城堡", "Prague Castle", 50.0911, 14.4016},
       {"老城广场", "Old Town Square", 50.0875, 14.4213}}}},
    {5,
     1,
     "伦敦",
     "London",
     "lundun",
     5,
     "英国",
     "United Kingdom",
     "yingguo",
     "雾都",
     "the capital on the Thames",
     51.5072,
     -0.1276,
     {{{"大英博物馆", "British Museum", 51.5194, -0.1270},
       {"伦敦塔桥", "Tower Bridge", 51.5055, -0.0754},
       {"威斯敏斯特教堂", "Westminster Abbey", 51.4993, -0.1273}}}},
    {6,
     2,
     "东京",
     "Tokyo",
     "dongjing",
     6,
     "日本",
     "Japan",
     "riben",
     "不夜城",
     "a city that never sleeps",
     35.6762,
     139.6503,
     {{{"浅草寺", "Senso-ji", 35.7148, 139.7967},
       {"明治神宫", "Meiji Shrine", 35.6764, 139.6993},
       {"东京塔", "Tokyo Tower", 35.6586, 139.7454}}}},
    {7,
     2,
     "京都",
     "Kyoto",
     "jingdu",
     6,
     "日本",
     "Japan",
     "riben",
     "千年古都",
     "Japan's ancient capital",
     35.0116,
     135.7681,
     {{{"金阁寺", "Kinkaku-ji", 35.0394, 135.7292},
       {"伏见稻荷大社", "Fushimi Inari Taisha", 34.9671, 135.7727},
       {"清水寺", "Kiyomizu-dera", 34.9949, 135.7850}}}},
    {8,
     2,
     "首尔",
     "Seoul",
     "shouer",
     7,
     "韩国",
     "South Korea",
     "hanguo",
     "汉江之城",
     "the city on the Han River",
     37.5665,
     126.9780,
     {{{"景福宫", "Gyeongbokgung", 37.5796, 126.9770},
       {"明洞", "Myeongdong", 37.5636, 126.9826},
       {"南山首尔塔", "N Seoul Tower", 37.5512, 126.9882}}}},
    {9,
     2,
     "曼谷",
     "Bangkok",
     "mangu",
     8,
     "泰国",
     "Thailand",
     "taiguo",
     "天使之城",
     "the City of Angels",
     13.7563,
     100.5018,
     {{{"大皇宫", "Grand Palace", 13.7500, 100.4913},
       {"卧佛寺", "Wat Pho", 13.7465, 100.4927},
       {"郑王庙", "Wat Arun", 13.7437, 100.4888}}}},
    {10,
     2,
     "新加坡",
     "Singapore",
     "xinjiapo",
     9,
     "新加坡",
     "Singapore",
     "xinjiapo",
     "花园城市",
     "the Garden City",
     1.3521,
     103.8198,
     {{{"滨海湾花园", "Gardens by the Bay", 1.2816, 103.8636},
       {"鱼尾狮公园", "Merlion Park", 1.2868, 103.8545},
       {"牛车水", "Chinatown", 1.2836, 103.8443}}}},
    {11,
     3,
     "纽约",
     "New York",
     "niuyue",
     10,
     "美国",
     "United States",
     "meiguo",
     "大苹果",
     "the Big Apple",
     40.7128,
     -74.0060,
     {{{"中央公园", "Central Park", 40.7829, -73.9654},
       {"自由女神像", "Statue of Liberty", 40.6892, -74.0445},
       {"时代广场", "Times Square", 40.7580, -73.9855}}}},
    {12,
     3,
     "旧金山",
     "San Francisco",
     "jiujinshan",
     10,
     "美国",
     "United States",
     "meiguo",
     "雾城",
     "the city by the bay",
     37.7749,
     -122.4194,
     {{{"金门大桥", "Golden Gate Bridge", 37.8199, -122.4783},
       {"渔人码头", "Fisherman's Wharf", 37.8080, -122.4177},
       {"恶魔岛", "Alcatraz Island", 37.8267, -122.4230}}}},
    {13,
     4,
     "悉尼",
     "Sydney",
     "xini",
     11,
     "澳大利亚",
     "Australia",
     "aodaliya",
     "港湾之城",
     "the Harbour City",
     -33.8688,
     151.2093,
     {{{"悉尼歌剧院", "Sydney Opera House", -33.8568, 151.2153},
       {"海港大桥", "Sydney Harbour Bridge", -33.8523, 151.2108},
       {"邦迪海滩", "Bondi Beach", -33.8908, 151.2743}}}},
    {14,
     4,
     "奥克兰",
     "Auckland",
     "aokelan",
     12,
     "新西兰",
     "New Zealand",
     "xinxilan",
     "帆船之都",
     "the City of Sails",
     -36.8485,
     174.7633,
     {{{"天空塔", "Sky Tower", -36.8485, 174.7622},
       {"伊甸山", "Mount Eden", -36.8766, 174.7640},
       {"维达克港", "Viaduct Harbour", -36.8434, 174.7592}}}},
};

// The benchmark guide is Paris with its own id, names and tagline.
City benchmarkCity()
{
    // Copying kCities[0] keeps Paris's category, country, coordinates and landmarks; only the
    // identity and tagline change, and the odd id 99 gives it the shorter POI and page sets.
    City city = kCities[0];
    city.id = 99;
    city.cn = "基准测试";
    city.en = "Benchmark";
    city.py = "jizhunceshi";
    city.taglineCn = "大文件";
    city.taglineEn = "a very large guide";
    return city;
}

// Spread the update times so that the newest order differs from the id order.
constexpr std::int64_t kFirstUpdate = 1356998400; // 2013-01-01
constexpr std::int64_t kWeek = 7 * 24 * 3600;

// guideOf picks an entry by city id modulo the eight entries, so ids 1 and 9 share a colour.
const std::uint32_t kPalette[] = {0x2f6f9f, 0xb0452f, 0x3f8f4f, 0x7a4f9f, 0x9f6f2f, 0x2f8f8f, 0x9f3f6f, 0x4f5f8f};

// Lists the three landmarks as sights first, then the generic extras placed at small fixed offsets
// from the city centre, and numbers the result afterwards.
std::vector<Poi> poisOf(const City &city)
{
    struct Extra {
        int categoryId;
        const char *categoryName;
        const char *cnSuffix;
        const char *enSuffix;
        double dLat;
        double dLng;
    };
    // Order matters: the city walk is last, so odd ids can drop it just by shortening the count.
    static const Extra extras[] = {
        {poicategory::kTransport, "交通", "中央车站", " Central Station", 0.008, -0.006},
        {poicategory::kFood, "餐饮", "老城餐馆", " Old Town Bistro", -0.005, 0.004},
        {poicategory::kShopping, "购物", "周末市集", " Weekend Market", 0.003, 0.009},
        {poicategory::kHotel, "酒店", "河畔酒店", " Riverside Hotel", -0.007, -0.008},
        {poicategory::kExperience, "体验", "城市徒步", " City Walk", 0.001, -0.002},
    };
    std::vector<Poi> pois;
    // Ids are left at 0 here and assigned by position below.
    for (const Landmark &landmark : city.landmarks)
        pois.push_back({0, poicategory::kSight, landmark.cn, landmark.en, "目的地", landmark.lat, landmark.lng});
    // Guides with an even id also carry a city walk.
    const std::size_t extraCount = city.id % 2 == 0 ? std::size(extras) : std::size(extras) - 1;
    for (std::size_t i = 0; i < extraCount; ++i) {
        const Extra &extra = extras[i];
        pois.push_back({0, extra.categoryId, std::string(city.cn) + extra.cnSuffix,
                        std::string(city.en) + extra.enSuffix, extra.categoryName, city.lat + extra.dLat,
                        city.lng + extra.dLng});
    }
    // Ids are the city id times 100 plus the 1-based position. For example, Paris (id 1, seven
    // POIs) gets 101 to 107 and Rome (id 2, eight POIs) gets 201 to 208; ids stay distinct between
    // guides as long as a guide has fewer than 100 POIs.
    for (std::size_t i = 0; i < pois.size(); ++i)
        pois[i].id = city.id * 100 + static_cast<int>(i) + 1;
    return pois;
}

// Odd ids get six pages and even ids seven, with Food inserted before Tips; Tips is always the
// last page.
std::vector<Page> pagesOf(const City &city)
{
    std::vector<Page> pages = {
        {PageKind::Cover, "封面"},
        {PageKind::Contents, "目录"},
        {PageKind::Overview, std::string(city.cn) + "概览"},
        {PageKind::Sights, "必游景点 Top sights"},
        {PageKind::Map, "地图 Map"},
    };
    if (city.id % 2 == 0)
        pages.push_back({PageKind::Food, "美食购物 Food & shopping"});
    pages.push_back({PageKind::Tips, "实用信息 Practical info"});
    return pages;
}

// Takes up to three other guides of the same category, the first found in table order. Paris gets
// 2, 3, 4; the benchmark (id 99, category 1) gets 1, 2, 3, because its id matches no table row.
std::vector<int> relatedOf(const City &city)
{
    std::vector<int> related;
    for (const City &other : kCities)
        if (other.categoryId == city.categoryId && other.id != city.id && related.size() < 3)
            related.push_back(other.id);
    return related;
}

// Every field comes from the city row or from a formula on its id, so the result is deterministic.
Guide guideOf(const City &city)
{
    Guide guide;
    guide.id = city.id;
    guide.categoryId = city.categoryId;
    guide.name = city.cn;
    guide.nameEn = city.en;
    guide.namePy = city.py;
    guide.countryId = city.countryId;
    guide.countryCn = city.countryCn;
    guide.countryEn = city.countryEn;
    guide.countryPy = city.countryPy;
    guide.taglineCn = city.taglineCn;
    guide.taglineEn = city.taglineEn;
    guide.brief = std::string(city.cn) + "途笺是为自助旅行者编写的" + city.cn + "指南。这座被称为“" + city.taglineCn
                  + "”的城市值得慢慢走：本途笺带你走遍" + city.landmarks[0].cn + "、" + city.landmarks[1].cn
                  + "等经典景点，并介绍地道美食、购物和实用交通信息。";
    // Only country id 9, which is Singapore in the table, is typed as a country guide.
    guide.type = city.countryId == 9 ? "国家途笺" : "城市途笺";
    // Author ids cycle 2, 3, 1 over city ids 1, 2, 3, so they stay within the three catalogue
    // authors.
    guide.authorId = city.id % 3 + 1;
    // Week offsets are id*5 mod 14, so Rome (id 2) lands 10 weeks in and Prague (id 3) only 1 week
    // in, which breaks id order. The offsets 5, 10, 1, 6 and so on are all distinct for ids 1 to
    // 14.
    guide.updateTime = kFirstUpdate + (city.id * 5 % 14) * kWeek + city.id * 60;
    guide.createTime = guide.updateTime - 13 * kWeek;
    guide.coverUpdateTime = guide.updateTime;
    // Evaluated as (id*379) mod 5000 plus 1000. For example, id 14 gives 5306 mod 5000 = 306, so
    // 1306 downloads.
    guide.downloads = 1000 + city.id * 379 % 5000;
    // Ids that are multiples of 3 (3, 6, 9, 12) are marked false.
    guide.mobile = city.id % 3 != 0;
    guide.related = relatedOf(city);
    guide.pois = poisOf(city);
    guide.pages = pagesOf(city);
    // pois.size() - 3 counts only the extras: 4 for odd ids and 5 for even ids. It cannot
    // underflow, because every city has three landmarks.
    guide.updateLog =
        "更新了" + guide.name + "的交通和餐饮信息，新增" + std::to_string(guide.pois.size() - 3) + "个地点。";
    guide.colour = kPalette[city.id % std::size(kPalette)];
    return guide;
}

} // namespace

// Category ids 1 to 4 here match the categoryId values used in the City rows.
Catalog sampleCatalog()
{
    Catalog catalog;
    catalog.categories = {
        {1, "欧洲", "Europe", "ouzhou", 0x2f6f9f},
        {2, "亚洲", "Asia", "yazhou", 0xb0452f},
        {3, "美洲", "Americas", "meizhou", 0x3f8f4f},
        {4, "大洋洲", "Oceania", "dayangzhou", 0x2f8f8f},
    };
    catalog.authors = {
        {1, "林小舟", "资深旅行编辑，走过四十多个国家，最爱清晨的老城。"},
        {2, "Emma Chen", "Writer and photographer based in Shanghai; 喜欢用相机记录街头小吃。"},
        {3, "周行", "建筑迷，喜欢在陌生的城市里慢慢走。"},
    };
    catalog.commenters = {
        {1, "背包客小林", 0x2f8f6f},
        {2, "Anna", 0x9f4f6f},
        {3, "旅行的猫", 0x6f5f9f},
        {4, "老周在路上", 0xaf7f2f},
    };
    // Guides are appended in table order. The benchmark is kept apart in its own field rather than
    // in guides.
    for (const City &city : kCities)
        catalog.guides.push_back(guideOf(city));
    catalog.benchmarkGuide = guideOf(benchmarkCity());
    // Twenty weeks is past every table guide's offset (at most 13 weeks plus minutes), so the
    // benchmark is the newest guide.
    catalog.benchmarkGuide.updateTime = kFirstUpdate + 20 * kWeek;
    // Topic guide lists may be empty, single or long; the second lists 999, which matches no guide
    // here, between existing ids.
    catalog.topics = {
        {1, 1, "本周推荐：巴黎", "在塞纳河畔度过一个慢悠悠的周末。", {1}, 0x7a4f9f},
        {2, 2, "欧洲城市漫步", "从巴黎到布拉格，四座适合步行的欧洲老城。", {1, 2, 999, 3, 4, 5}, 0x2f6f9f},
        {3, 3, "编辑部的旅行故事", "途笺编辑们在路上的见闻。", {}, 0x9f6f2f},
        {4, 4, "旅行装备清单", "出发前的必备物品，一页看全。", {}, 0x4f7f3f},
        {5, 2, "亚洲美食之旅", "东京、京都、首尔和曼谷的街头美味。", {6, 7, 8, 9}, 0xb0452f},
    };
    // Descriptions of one to four lines in the full list; the last has no icon.
    catalog.apps = {
        {1, "途笺手机版", "在手机上阅读你下载的途笺。", 0x2f6f9f},
        {2, "旅行账本", "记录旅途中的每一笔花费，按城市和日期归类，回国后一目了然，还能导出表格和同伴分摊。", 0x9f6f2f},
        {3, "City Phrasebook",
         "常用旅行外语，离线也能查：问路、点菜、购物和看病时最常用的句子，每句都配有读音提示。"
         "Offline phrases for travellers, with a hint for every word.",
         0x3f8f4f},
        {4, "城市地铁",
         "全球六十多座城市的地铁线路图，离线可用，换乘站一目了然。输入起点和终点即可查看推荐路线、换乘次数和大约需要的"
         "时间，"
         "首末班车时刻随时更新，出站前还能看到附近的景点和出口。",
         0x7a4f9f, false},
    };
    // Eight strip entries, one of them external: seven icons, two rows.
    catalog.relatedApps = {
        {1, "途笺手机版", 0x2f6f9f},     {2, "旅行账本", 0x9f6f2f}, {3, "随身翻译", 0x3f8f4f},
        {4, "城市地铁", 0x7a4f9f},       {5, "汇率换算", 0xb0452f}, {6, "天气早知道", 0x2f7f9f},
        {7, "合作伙伴", 0x6f6f6f, true}, {8, "行李清单", 0x8f2f2f},
    };
    // Each advert's last two values are multiples of kDay. The first three adverts span from one
    // day back to 30 days ahead, the fifth's values are both negative, and the fourth has false,
    // empty text and zeros.
    constexpr std::int64_t kDay = 86400;
    catalog.adverts = {
        {1, true, "途笺新版", 0x2f7f9f, 1, "ad-1", -kDay, 30 * kDay},
        {2, true, "旅行账本", 0x9f6f2f, 2, "ad-2", -kDay, 30 * kDay},
        {3, true, "夏日出行", 0x7f3f8f, 1, "", -kDay, 30 * kDay},
        {4, false, "", 0, 0, "", 0, 0},
        {5, true, "春节特辑", 0x8f2f2f, 1, "ad-5", -30 * kDay, -kDay},
    };
    return catalog;
}

} // namespace guideserver
