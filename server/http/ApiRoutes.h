#pragma once

#include "ServerOptions.h"
#include "content/Catalog.h"
#include "store/LiveCatalog.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace httplib {
struct Request;
}

namespace guideserver {

class CatalogJson;
class Router;

// The open API under /api/: the catalogue, promoted topics, other apps, the
// advertisement strip and the start-up and version queries, each answered in
// the envelope {"status": 1, "data": ...}. Parameters come from the query
// (GET) or the form (POST) alike. Each request reads one snapshot of the
// catalogue. The strip's "app/relations" answers only the program's client
// pair; any other gets {"status": 0}.
class ApiRoutes {
public:
    ApiRoutes(const LiveCatalog &catalog, std::filesystem::path filesRoot, ClientAgreement client);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;

private:
    static nlohmann::json categories(const Catalog &catalog, const httplib::Request &request, const CatalogJson &json);
    static nlohmann::json guides(const Catalog &catalog, const httplib::Request &request, const CatalogJson &json);
    static nlohmann::json topics(const Catalog &catalog, const httplib::Request &request, const CatalogJson &json);
    static nlohmann::json pushExtension(const Catalog &catalog, const httplib::Request &request,
                                        const CatalogJson &json);
    static nlohmann::json apps(const Catalog &catalog, const CatalogJson &json);
    static nlohmann::json relatedApps(const Catalog &catalog, const CatalogJson &json);
    bool fromClient(const httplib::Request &request) const;
    static nlohmann::json adverts(const Catalog &catalog, const CatalogJson &json);

    const LiveCatalog &catalog_;
    std::filesystem::path filesRoot_;
    ClientAgreement client_;
};

} // namespace guideserver
