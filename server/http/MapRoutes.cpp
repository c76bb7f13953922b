/*
 * Registers the web map's tile route and place-page route. A tile request is checked against the
 * zoom range, then drawn through TilePainter under a z/x/y key in the shared DrawnPictures. The
 * place page reads q as LAT,LNG and links the level-16 tile that holds the point.
 */
#include "http/MapRoutes.h"

#include "content/TilePainter.h"
#include "content/WebPages.h"
#include "http/DrawnPictures.h"
#include "http/RequestValues.h"
#include "http/Responder.h"
#include "http/Router.h"

#include <httplib.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace guideserver {

namespace {

// The level of the tile the place page shows.
constexpr int kPlaceLevel = 16;

// "LAT,LNG" with both in range, or nothing.
std::optional<std::pair<double, double>> placeOf(const std::string &query)
{
    const std::size_t comma = query.find(',');
    if (comma == std::string::npos)
        return std::nullopt;
    double lat = 0;
    double lng = 0;
    const char *end = query.data() + query.size();
    // The values must run exactly up to the comma and to the end, so trailing text is rejected;
    // from_chars also takes no leading '+' or spaces, so "1, 2" fails.
    const auto [latEnd, latFailure] = std::from_chars(query.data(), query.data() + comma, lat);
    const auto [lngEnd, lngFailure] = std::from_chars(query.data() + comma + 1, end, lng);
    // A latitude beyond ±85 or a longitude beyond ±180 gives nothing, and the page falls back to
    // the no-place text.
    if (latFailure != std::errc() || lngFailure != std::errc() || latEnd != query.data() + comma || lngEnd != end
        || std::abs(lat) > 85 || std::abs(lng) > 180)
        return std::nullopt;
    return std::pair(lat, lng);
}

// The address of the tile holding the place.
std::string tileOf(double lat, double lng)
{
    const auto [x, y] = TilePainter::tileAt(lat, lng, kPlaceLevel);
    return "/vt/x=" + std::to_string(x) + "&y=" + std::to_string(y) + "&z=" + std::to_string(kPlaceLevel) + "&hl=zh-CN";
}

} // namespace

MapRoutes::MapRoutes(DrawnPictures &pictures)
    : pictures_(pictures)
{
}

void MapRoutes::install(Router &router) const
{
    router.add({"GET"}, "/vt/x=([0-9]+)&y=([0-9]+)&z=([0-9]+)&hl=zh-CN",
               [this](const auto &, const std::smatch &match, Responder &out) {
                   // Although the regex admits only digits, a number that wholeNumber cannot read
                   // still ends in 404.
                   const std::optional<long long> x = wholeNumber(match[1].str());
                   const std::optional<long long> y = wholeNumber(match[2].str());
                   const std::optional<long long> z = wholeNumber(match[3].str());
                   // x and y must lie below 2^z, so z = 2 allows 0 to 3; z is checked first, so
                   // the shift never exceeds 19.
                   if (!x || !y || !z || *z > kMaxZoom || *x >= (1LL << *z) || *y >= (1LL << *z))
                       return out.notFound();
                   // The key uses the matched digit text, so "01" and "1" are stored as separate
                   // pictures of the same tile.
                   const std::string key = "tile/" + match[3].str() + "/" + match[1].str() + "/" + match[2].str();
                   const auto png = pictures_.get(key, "PNG", [&] { return TilePainter::draw(*x, *y, int(*z)); });
                   out.send(200, *png, "image/png");
               });

    // The trailing slash is optional; a missing or unreadable q still answers 200 with the plain
    // page.
    router.add({"GET"}, "/maps/?", [](const httplib::Request &request, const auto &, Responder &out) {
        const auto place = placeOf(request.get_param_value("q"));
        const std::string page = place
                                     ? WebPages::place(place->first, place->second, tileOf(place->first, place->second))
                                     : WebPages::simple("地图 Map", "没有位置 No place given.");
        out.send(200, page, "text/html; charset=utf-8");
    });
}

} // namespace guideserver
