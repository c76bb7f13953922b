#pragma once

#include "content/Catalog.h"

#include <cstdint>
#include <map>

namespace guideserver {

class AccountStore;
class CommentStore;
class Router;

// The guide comments of the open API:
//   GET  guide_com/get_list  guide_id, count (10), page, since_id (exclusive),
//                            max_id (inclusive): newest first, as
//                            {"status": 1, "data": {"comments": [...]}}
//   POST guide_com/add       guide_id, content and the "oauth_token" of a
//                            signed-in account: {"status": 1, "data": [stored]};
//                            without a known token {"status": 20003, ...}
// A comment is {"id", "uid", "username", "avatar" (picture address),
// "content", "addtime" (seconds since 1970)}.
class CommentRoutes {
public:
    static constexpr int kLoginExpired = 20003;

    CommentRoutes(AccountStore &accounts, CommentStore &comments);
    // The routes refer to this object, which must outlive the router.
    void install(Router &api) const;

    // The sample commenters and their comments, put into an empty store.
    static void ensureSampleComments(AccountStore &accounts, CommentStore &comments, const Catalog &catalog);
    // The accounts of the catalogue's commenters, by commenter id, made on first use.
    static std::map<int, std::int64_t> commenterAccounts(AccountStore &accounts, const Catalog &catalog);

private:
    AccountStore &accounts_;
    CommentStore &comments_;
};

} // namespace guideserver
