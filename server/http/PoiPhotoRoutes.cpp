/*
 * Serves photo lists and the photo and cover pictures of catalog POIs, all made up from the POI
 * and a photo number. The list route counts down from the newest photo number. Each entry's url
 * plus a size suffix is an address that the photo route answers. Pictures come from PicturePainter
 * through the shared DrawnPictures, keyed by address. Each request takes its own catalog snapshot,
 * so one answer reads a single catalog throughout.
 */
#include "http/PoiPhotoRoutes.h"

#include "content/PicturePainter.h"
#include "content/SamplePois.h"
#include "http/DrawnPictures.h"
#include "http/RequestValues.h"
#include "http/Responder.h"
#include "http/Router.h"

#include <httplib.h>

namespace guideserver {

namespace {

constexpr long long kDefaultCount = 200;
constexpr std::int64_t kFirstPhotoTime = 1356998400; // 2013-01-01
// Photo n is dated kFirstPhotoTime plus n days, so higher numbers are newer.
constexpr std::int64_t kDay = 86400;
constexpr std::uint32_t kPhotoColours[] = {0x3f7f9f, 0x9f5f3f, 0x4f8f4f, 0x7f4f8f, 0x8f7f2f, 0x2f7f7f};
const QSize kCoverSize(640, 427);

// Photo n of a POI has this id; the newest photo has the highest.
long long photoId(const Poi &poi, long long n)
{
    // For example, photo 7 of POI 42 has id 42007.
    return poi.id * 1000LL + n;
}

std::string folderOf(const Poi &poi, const std::string &baseUrl)
{
    return baseUrl + "/poi_pictures/" + std::to_string(poi.id) + "/";
}

std::string nameOf(const Poi &poi)
{
    return poi.cnName.empty() ? poi.enName : poi.cnName;
}

QSize photoSize(const std::string &size)
{
    // Any size other than "80" gets the large size; the route's regex lets through only 80 and
    // 670.
    return size == "80" ? QSize(80, 80) : QSize(670, 447);
}

// The newest of the POI's total photos from maxId down (every one when maxId is 0 or less).
nlohmann::json photoList(const Catalog &catalog, const Poi &poi, long long total, long long maxId, long long count,
                         const std::string &baseUrl)
{
    // max_id is turned back into a photo number: for POI 42, max_id 42005 gives min(total, 5), so
    // the list starts at photo 5. A max_id at or below 42000 gives zero or less, and the list is
    // empty.
    const long long newest = maxId > 0 ? std::min(total, maxId - photoId(poi, 0)) : total;
    nlohmann::json list = nlohmann::json::array();
    // The loop stops at photo 1 or once count entries are in, whichever comes first.
    for (long long n = newest; n >= 1 && static_cast<long long>(list.size()) < count; --n) {
        // Authors cycle through the catalog's commenters by photo number, so a given photo always
        // shows the same author.
        const Commenter &author = catalog.commenters[std::size_t(n) % catalog.commenters.size()];
        list.push_back({{"id", photoId(poi, n)},
                        {"url", folderOf(poi, baseUrl) + std::to_string(n) + "_"},
                        {"author_name", author.name},
                        {"created", kFirstPhotoTime + n * kDay}});
    }
    return list;
}

// Draws the picture once and sends it as a JPEG.
void sendPoster(DrawnPictures &pictures, Responder &out, const std::string &key, QSize size, std::size_t colour,
                const std::string &title, const std::string &subtitle)
{
    const auto jpeg = pictures.get(key, "JPG", [&] {
        // colour is taken modulo the table size, so any photo number or POI id picks a valid
        // entry.
        return PicturePainter::poster(size, kPhotoColours[colour % std::size(kPhotoColours)], title, subtitle);
    });
    out.send(200, *jpeg, "image/jpeg");
}

} // namespace

PoiPhotoRoutes::PoiPhotoRoutes(const LiveCatalog &catalog, DrawnPictures &pictures, std::int64_t benchmarkPhotos)
    : catalog_(catalog)
    , pictures_(pictures)
    , benchmarkPhotos_(benchmarkPhotos)
{
}

std::int64_t PoiPhotoRoutes::photoCount(const Poi &poi) const
{
    // The benchmark override applies only when it is set above 0; otherwise the POI's sample facts
    // decide.
    if (poi.id == SamplePois::kBenchmarkPoi && benchmarkPhotos_ > 0)
        return benchmarkPhotos_;
    return SamplePois::factsOf(poi).photoCount;
}

void PoiPhotoRoutes::install(Router &router) const
{
    router.add({"GET", "POST"}, "/api/+poi/get_pic_list",
               [this](const httplib::Request &request, const auto &, Responder &out) {
                   // An unknown poi_id answers status 1 with an empty photo_list rather than an
                   // error.
                   const std::shared_ptr<const Catalog> catalog = catalog_.snapshot();
                   const Poi *poi = catalog->findPoi(intParam(request, "poi_id"));
                   const long long count = intParam(request, "count");
                   const nlohmann::json list =
                       poi ? photoList(*catalog, *poi, photoCount(*poi), intParam(request, "max_id"),
                                       count > 0 ? count : kDefaultCount, baseUrlOf(request))
                           : nlohmann::json::array();
                   out.json({{"status", 1}, {"data", {{"photo_list", list}}}});
               });

    router.add({"GET"}, "/poi_pictures/([0-9]+)/([0-9]+)_(80|670)",
               [this](const auto &, const std::smatch &match, Responder &out) {
                   const std::shared_ptr<const Catalog> catalog = catalog_.snapshot();
                   const Poi *poi = catalog->findPoi(wholeNumber(match[1].str()).value_or(0));
                   const long long n = wholeNumber(match[2].str()).value_or(0);
                   // Photo numbers run from 1 to the POI's photo count, the same range the list
                   // hands out; anything else is 404.
                   if (!poi || n < 1 || n > photoCount(*poi))
                       return out.notFound();
                   // The key is the whole matched address, so the small and large pictures of one
                   // photo are stored apart.
                   sendPoster(pictures_, out, "photo/" + match.str(0), photoSize(match[3].str()), std::size_t(n),
                              nameOf(*poi), "照片 " + std::to_string(n));
               });

    router.add({"GET"}, "/poi_pictures/([0-9]+)/cover\\.jpg",
               [this](const auto &, const std::smatch &match, Responder &out) {
                   const std::shared_ptr<const Catalog> catalog = catalog_.snapshot();
                   const Poi *poi = catalog->findPoi(wholeNumber(match[1].str()).value_or(0));
                   // A POI whose facts have no cover answers 404, in line with the detail answer,
                   // which then leaves "img" out.
                   if (!poi || !SamplePois::factsOf(*poi).hasCover)
                       return out.notFound();
                   sendPoster(pictures_, out, "cover/" + match.str(1), kCoverSize, std::size_t(poi->id), nameOf(*poi),
                              poi->enName);
               });
}

} // namespace guideserver
