/*
 * Registers the open API's catalogue queries on a router. Each route takes a snapshot of the live
 * catalogue and builds a CatalogJson from it, the files root and the request's base URL. It then
 * wraps a data function's result in the envelope {"status": 1, "data": ...}. Some data functions
 * read query parameters to filter, order or limit their list, and one route also requires the
 * client id and secret.
 */
#include "http/ApiRoutes.h"

#include "http/CatalogJson.h"
#include "http/RequestValues.h"
#include "http/Responder.h"
#include "http/Router.h"

#include <httplib.h>

#include <algorithm>
#include <ctime>

namespace guideserver {

ApiRoutes::ApiRoutes(const LiveCatalog &catalog, std::filesystem::path filesRoot, ClientAgreement client)
    : catalog_(catalog)
    , filesRoot_(std::move(filesRoot))
    , client_(std::move(client))
{
}

void ApiRoutes::install(Router &router) const
{
    using Data = std::function<nlohmann::json(const Catalog &, const httplib::Request &, const CatalogJson &)>;
    enum class Client { Any, Checked };
    // answer binds a path to a data function for both GET and POST. Each route captures this, so
    // the ApiRoutes object must outlive the router.
    const auto answer = [&](const std::string &path, Data data, Client client = Client::Any) {
        // Some client paths start with "/" and reach the server as "/api//...".
        router.add({"GET", "POST"}, "/api/+" + path,
                   [this, data, client](const httplib::Request &request, const std::smatch &, Responder &responder) {
                       // A request failing the client check gets the envelope with status 0, not
                       // an HTTP error.
                       if (client == Client::Checked && !fromClient(request))
                           return responder.json({{"status", 0}, {"info", "客户端未授权"}});
                       // Holding the shared_ptr keeps this snapshot alive until the answer is
                       // built, whatever happens to the live catalogue meanwhile.
                       const std::shared_ptr<const Catalog> catalog = catalog_.snapshot();
                       const CatalogJson json(*catalog, filesRoot_, baseUrlOf(request));
                       responder.json({{"status", 1}, {"data", data(*catalog, request, json)}});
                   });
    };
    // These three answer fixed values that ignore the catalogue and the request.
    answer("app/exist_advanced", [](auto &, auto &, auto &) { return nlohmann::json{{"exist", false}}; });
    answer("guide/get_mobile_download_limit", [](auto &, auto &, auto &) {
        return nlohmann::json{{"mobile_download_limit", 5}};
    });
    answer("app/verify_version", [](auto &, auto &, auto &) {
        return nlohmann::json{{"over", false}, {"warning_version", ""}, {"warning_url", ""}, {"warning_content", ""}};
    });
    answer("guide_clazz/get_list", categories);
    answer("guide/get_all", guides);
    answer("operation/get_top", topics);
    answer("app/get_push_extend", pushExtension);
    answer("app/out_relations", [](auto &catalog, auto &, auto &json) { return apps(catalog, json); });
    answer(
        "app/relations", [](auto &catalog, auto &, auto &json) { return relatedApps(catalog, json); }, Client::Checked);
    answer("app/get_ad", [](auto &catalog, auto &, auto &json) { return adverts(catalog, json); });
}

nlohmann::json ApiRoutes::categories(const Catalog &catalog, const httplib::Request &request, const CatalogJson &json)
{
    // With mobile_guide=1, only categories whose mobile_guide_count is above 0 are kept.
    const bool mobileOnly = intParam(request, "mobile_guide") == 1;
    nlohmann::json list = nlohmann::json::array();
    for (const Category &category : catalog.categories) {
        nlohmann::json entry = json.category(category);
        if (!mobileOnly || entry["mobile_guide_count"] > 0)
            list.push_back(std::move(entry));
    }
    return list;
}

// Filters: "category_id" and "modified" (updated after) when above 0, and
// "mobile_guide" 1 for the guides of the mobile edition. Order: "order_type"
// 1 newest first, 2 most downloaded first, anything else by id.
nlohmann::json ApiRoutes::guides(const Catalog &catalog, const httplib::Request &request, const CatalogJson &json)
{
    // category_id=3&modified=1000 keeps only the guides of category 3 whose updateTime is above
    // 1000.
    const long long categoryId = intParam(request, "category_id");
    const long long modified = intParam(request, "modified");
    const bool mobileOnly = intParam(request, "mobile_guide") == 1;
    std::vector<const Guide *> found;
    for (const Guide &guide : catalog.guides)
        if ((categoryId <= 0 || guide.categoryId == categoryId) && (modified <= 0 || guide.updateTime > modified)
            && (!mobileOnly || guide.mobile))
            found.push_back(&guide);
    const long long order = intParam(request, "order_type");
    // std::sort is not stable, so guides with equal update times or download counts may come in
    // any order.
    std::sort(found.begin(), found.end(), [order](const Guide *a, const Guide *b) {
        if (order == 1)
            return a->updateTime > b->updateTime;
        if (order == 2)
            return a->downloads > b->downloads;
        return a->id < b->id;
    });
    nlohmann::json list = nlohmann::json::array();
    for (const Guide *guide : found)
        list.push_back(json.guide(*guide));
    return list;
}

// "count" limits the list when above 0.
nlohmann::json ApiRoutes::topics(const Catalog &catalog, const httplib::Request &request, const CatalogJson &json)
{
    const long long count = intParam(request, "count");
    nlohmann::json list = nlohmann::json::array();
    // count=2 keeps the first two topics in catalogue order; the loop runs to the end but adds no
    // more.
    for (const Topic &topic : catalog.topics)
        if (count <= 0 || static_cast<long long>(list.size()) < count)
            list.push_back(json.topic(topic));
    return list;
}

nlohmann::json ApiRoutes::pushExtension(const Catalog &catalog, const httplib::Request &request,
                                        const CatalogJson &json)
{
    // Keeps only the topics with this id; an id that matches nothing gives an empty list.
    const long long id = intParam(request, "id");
    nlohmann::json list = nlohmann::json::array();
    for (const Topic &topic : catalog.topics)
        if (topic.id == id)
            list.push_back(json.topic(topic));
    return list;
}

nlohmann::json ApiRoutes::apps(const Catalog &catalog, const CatalogJson &json)
{
    nlohmann::json list = nlohmann::json::array();
    for (const OtherApp &app : catalog.apps)
        list.push_back(json.app(app));
    return list;
}

nlohmann::json ApiRoutes::relatedApps(const Catalog &catalog, const CatalogJson &json)
{
    nlohmann::json list = nlohmann::json::array();
    for (const RelatedApp &app : catalog.relatedApps)
        list.push_back(json.relatedApp(app));
    return list;
}

bool ApiRoutes::fromClient(const httplib::Request &request) const
{
    // Same client check as the account routes; an absent parameter reads as an empty string.
    return request.get_param_value("client_id") == client_.clientId
           && request.get_param_value("client_secret") == client_.clientSecret;
}

nlohmann::json ApiRoutes::adverts(const Catalog &catalog, const CatalogJson &json)
{
    // One reading of the clock is passed to every advert in the answer.
    const std::int64_t now = std::time(nullptr);
    nlohmann::json list = nlohmann::json::array();
    for (const Advert &advert : catalog.adverts)
        list.push_back(json.advert(advert, now));
    return list;
}

} // namespace guideserver
