#pragma once

#include "content/Catalog.h"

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
// the envelope {"status": 1, "data": ...}. Parameters come from the query (GET) or the
// form (POST) alike.
class ApiRoutes {
public:
    ApiRoutes(const Catalog &catalog, std::filesystem::path filesRoot);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;

private:
    nlohmann::json categories(const httplib::Request &request, const CatalogJson &json) const;
    nlohmann::json guides(const httplib::Request &request, const CatalogJson &json) const;
    nlohmann::json topics(const httplib::Request &request, const CatalogJson &json) const;
    nlohmann::json pushExtension(const httplib::Request &request, const CatalogJson &json) const;
    nlohmann::json apps(const CatalogJson &json) const;
    nlohmann::json adverts(const CatalogJson &json) const;

    const Catalog &catalog_;
    std::filesystem::path filesRoot_;
};

} // namespace guideserver
