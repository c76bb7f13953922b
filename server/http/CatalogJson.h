#pragma once

#include "content/Catalog.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

namespace guideserver {

// The open API's JSON of the catalogue's records, with absolute addresses of
// the served files under the server's own address.
class CatalogJson {
public:
    CatalogJson(const Catalog &catalog, const std::filesystem::path &filesRoot, std::string baseUrl);

    nlohmann::json guide(const Guide &guide) const;
    nlohmann::json category(const Category &category) const;
    nlohmann::json topic(const Topic &topic) const;
    nlohmann::json app(const OtherApp &app) const;
    nlohmann::json relatedApp(const RelatedApp &app) const;
    // now: the answer's moment, seconds since 1970.
    nlohmann::json advert(const Advert &advert, std::int64_t now) const;

private:
    std::string fileUrl(const std::string &relative) const;
    double sizeInMegabytes(const Guide &guide) const;

    const Catalog &catalog_;
    std::filesystem::path filesRoot_;
    std::string baseUrl_;
};

} // namespace guideserver
