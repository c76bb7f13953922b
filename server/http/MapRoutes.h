#pragma once

namespace guideserver {

class DrawnPictures;
class Router;

// The web map:
//   GET /vt/x=X&y=Y&z=Z&hl=zh-CN: a 256-pixel PNG tile of the Web Mercator
//       scheme (ground, graticule and "z/x/y"), drawn on demand and kept in
//       memory; z above 19, or x or y off the level: 404
//   GET /maps/?q=LAT,LNG: a small page showing the place
class MapRoutes {
public:
    static constexpr int kMaxZoom = 19;

    explicit MapRoutes(DrawnPictures &pictures);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;

private:
    DrawnPictures &pictures_;
};

} // namespace guideserver
