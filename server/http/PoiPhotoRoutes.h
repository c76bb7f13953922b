#pragma once

#include "store/LiveCatalog.h"

#include <cstdint>

namespace guideserver {

class DrawnPictures;
class Router;

// The POI photos and covers, drawn on demand and kept in memory:
//   /api/poi/get_pic_list  poi_id, max_id (inclusive when above 0), count
//       (200): {"status": 1, "data": {"photo_list": [{"url", "author_name",
//       "id", "created"}, ...] newest first}}; an unknown POI has no photos
//   GET /poi_pictures/POI/N_80 and N_670: photo N of the POI, small and large
//       (the list's "url" is the address without its size)
//   GET /poi_pictures/POI/cover.jpg: the cover of the detail answer's "img"
class PoiPhotoRoutes {
public:
    // benchmarkPhotos: how many photos the benchmark POI has (0: its sample count).
    PoiPhotoRoutes(const LiveCatalog &catalog, DrawnPictures &pictures, std::int64_t benchmarkPhotos = 0);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;

private:
    std::int64_t photoCount(const Poi &poi) const;

    const LiveCatalog &catalog_;
    DrawnPictures &pictures_;
    std::int64_t benchmarkPhotos_;
};

} // namespace guideserver
