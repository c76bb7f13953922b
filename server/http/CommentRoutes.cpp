/*
 * Serves the listing and posting of guide comments through the API router, and seeds an empty
 * comment store with sample comments. Both routes format stored comments through commentJson,
 * which resolves avatar addresses against the request's own base address. Posting first maps the
 * oauth_token to an account, then stores the comment stamped with the current time. Seeding needs
 * the catalogue's commenters, whose accounts commenterAccounts looks up or creates first.
 */
#include "http/CommentRoutes.h"

#include "content/ContentPaths.h"
#include "content/SampleComments.h"
#include "http/RequestValues.h"
#include "http/Responder.h"
#include "http/Router.h"
#include "store/AccountStore.h"
#include "store/CommentStore.h"

#include <httplib.h>

#include <ctime>

namespace guideserver {

namespace {

// The sample comments lie this far apart, the newest this long ago.
constexpr std::int64_t kSampleSpacing = 5 * 3600;

nlohmann::json commentJson(const GuideComment &comment, const std::string &baseUrl)
{
    return {{"id", comment.id},
            {"uid", comment.accountId},
            {"username", comment.username},
            {"avatar", avatarAddress(baseUrl, comment.avatar)},
            {"content", comment.content},
            {"addtime", comment.addTime}};
}

} // namespace

CommentRoutes::CommentRoutes(AccountStore &accounts, CommentStore &comments)
    : accounts_(accounts)
    , comments_(comments)
{
}

void CommentRoutes::install(Router &api) const
{
    api.add({"GET", "POST"}, "/api/+guide_com/get_list",
            [this](const httplib::Request &request, const auto &, Responder &out) {
                // The five request values go to the store in this order: guide, count, max_id,
                // since_id, page; the store decides the paging and the order.
                const std::vector<GuideComment> found = comments_.page(
                    {intParam(request, "guide_id"), intParam(request, "count"), intParam(request, "max_id"),
                     intParam(request, "since_id"), intParam(request, "page")});
                nlohmann::json list = nlohmann::json::array();
                for (const GuideComment &comment : found)
                    list.push_back(commentJson(comment, baseUrlOf(request)));
                out.json({{"status", 1}, {"data", {{"comments", std::move(list)}}}});
            });

    api.add({"POST"}, "/api/+guide_com/add", [this](const httplib::Request &request, const auto &, Responder &out) {
        const std::optional<std::int64_t> account = accounts_.accountOfToken(request.get_param_value("oauth_token"));
        // An unknown or missing token stops here, before anything is stored.
        if (!account)
            return out.json({{"status", kLoginExpired}, {"info", "登录已过期，请重新登录"}});
        const GuideComment stored = comments_.add(intParam(request, "guide_id"), *account,
                                                  request.get_param_value("content"), std::time(nullptr));
        out.json({{"status", 1}, {"data", nlohmann::json::array({commentJson(stored, baseUrlOf(request))})}});
    });
}

void CommentRoutes::ensureSampleComments(AccountStore &accounts, CommentStore &comments, const Catalog &catalog)
{
    // Seeding happens only into an empty store, so a restart with kept comments adds no
    // duplicates.
    if (!comments.isEmpty())
        return;
    const std::map<int, std::int64_t> accountOf = commenterAccounts(accounts, catalog);
    const std::vector<SampleComment> samples = SampleComments::all();
    // The samples are spaced kSampleSpacing apart and end one spacing before now: with 4 samples
    // they get now minus 20, 15, 10 and 5 hours.
    const std::int64_t first = std::time(nullptr) - std::int64_t(samples.size()) * kSampleSpacing;
    // at throws std::out_of_range if a sample names a commenter that the catalogue does not list.
    for (std::size_t i = 0; i < samples.size(); ++i)
        comments.add(SampleComments::kCommentedGuide, accountOf.at(samples[i].commenterId), samples[i].content,
                     first + std::int64_t(i) * kSampleSpacing);
}

std::map<int, std::int64_t> CommentRoutes::commenterAccounts(AccountStore &accounts, const Catalog &catalog)
{
    std::map<int, std::int64_t> accountOf;
    // Keyed by commenter id; a repeated id keeps the account of its last occurrence.
    for (const Commenter &commenter : catalog.commenters)
        accountOf[commenter.id] = accounts.listedAccount(commenter.name, paths::avatar(commenter.id));
    return accountOf;
}

} // namespace guideserver
