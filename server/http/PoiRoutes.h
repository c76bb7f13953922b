#pragma once

#include "content/Catalog.h"
#include "store/LiveCatalog.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace httplib {
struct Request;
}

namespace guideserver {

class AccountStore;
class PoiCommentStore;
class Router;

// The POI side of the open API, under /api/ (GET or form POST alike unless noted):
//   poi/get_info_with_comment  poi_id, count (0: three): {"status": 1, "data":
//       {"poiDetail": {"id", "chinesename", "englishname", "cateid", "localname",
//       "grade" (mean star, 0 to 10), "introduction", "address", "site", "phone",
//       "wayto", "opentime", "price", "tips", "updatetime", "commentcounts", "img"
//       (cover address), "veskurl", "duration", "img_count", "lat", "lng",
//       "comment_list" (the newest comments)}}}; empty texts are left out. An
//       unknown POI: {"status": 0}.
//   poi_comment/get_list  poiid, max_id (inclusive when above 0), count (20),
//       oauth_token: {"status": 1, "data": {"list": [...] newest first,
//       "total_number", "one" (the token's own comment, only for a known token
//       that has one)}}
//   poi/comment/get_one_by_user  oauth_token, poiid: {"status": 1, "data": own
//       comment or {}}; a missing or unknown token: {"status": 20003}
//   POST poi_comment/post  oauth_token, poi_id, comment, star (0 to 10):
//       replaces the account's earlier comment on the POI under a new id:
//       {"status": 1, "data": stored}; a star outside 0 to 10 or an empty
//       comment: {"status": 0}; an unknown token: {"status": 20003}
// A comment is {"id", "star", "comment", "datetime" (seconds since 1970),
// "user": {"username", "avatar" (picture address)}}.
// And GET /poi_site/ID: the small web page a POI's "site" names.
class PoiRoutes {
public:
    PoiRoutes(const LiveCatalog &catalog, AccountStore &accounts, PoiCommentStore &comments);
    // The routes refer to this object, which must outlive the router.
    void install(Router &router) const;

    // The sample comments, put into an empty store by the catalogue's commenters.
    static void ensureSampleComments(AccountStore &accounts, PoiCommentStore &comments, const Catalog &catalog);
    // Tops the benchmark POI up to count comments.
    static void ensureBenchmarkComments(AccountStore &accounts, PoiCommentStore &comments, const Catalog &catalog,
                                        std::int64_t count);

private:
    nlohmann::json detailAnswer(const httplib::Request &request) const;
    nlohmann::json commentPage(const httplib::Request &request) const;
    nlohmann::json ownComment(const httplib::Request &request) const;
    nlohmann::json postComment(const httplib::Request &request) const;
    nlohmann::json detail(const Poi &poi, const httplib::Request &request) const;

    const LiveCatalog &catalog_;
    AccountStore &accounts_;
    PoiCommentStore &comments_;
};

} // namespace guideserver
