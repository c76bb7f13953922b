/*
 * Answers the POI detail and POI comment API and serves a plain page per POI. POIs are read from a
 * catalog snapshot and comments from PoiCommentStore. install wraps each JSON member in a route
 * under /api/+ that sends its result through Responder::json. Members that need a user resolve
 * oauth_token through AccountStore and answer with the login-expired status when no account comes
 * back. The two ensure functions fill the comment store: the samples once, into an empty store,
 * and benchmark comments until the benchmark POI reaches the count asked for.
 */
#include "http/PoiRoutes.h"

#include "content/SamplePois.h"
#include "content/WebPages.h"
#include "http/CommentRoutes.h"
#include "http/RequestValues.h"
#include "http/Responder.h"
#include "http/Router.h"
#include "store/AccountStore.h"
#include "store/PoiCommentStore.h"

#include <httplib.h>

#include <cmath>
#include <ctime>

namespace guideserver {

namespace {

// The sample comments lie this far apart, the newest this long ago.
constexpr std::int64_t kSampleSpacing = 3 * 3600;
// Comments in the detail answer when the request leaves it to the server.
constexpr long long kPreviewComments = 3;
// Comments per page in the comment list when count is missing or not above 0.
constexpr long long kPageComments = 20;
constexpr const char *kUpdateTime = "2013-05-20 10:30:00";

// This one shape serves the list entries, the user's own comment and the posted comment; the
// avatar becomes a full address on the request's base.
nlohmann::json commentJson(const PoiComment &comment, const std::string &baseUrl)
{
    return {{"id", comment.id},
            {"star", comment.star},
            {"comment", comment.comment},
            {"datetime", comment.addTime},
            {"user", {{"username", comment.username}, {"avatar", avatarAddress(baseUrl, comment.avatar)}}}};
}

nlohmann::json listJson(const std::vector<PoiComment> &comments, const std::string &baseUrl)
{
    nlohmann::json list = nlohmann::json::array();
    for (const PoiComment &comment : comments)
        list.push_back(commentJson(comment, baseUrl));
    return list;
}

// Texts go into the answer only when there is something to say.
void putText(nlohmann::json &object, const char *key, const std::string &text)
{
    // An empty text leaves the key out of the object rather than sending an empty string.
    if (!text.empty())
        object[key] = text;
}

nlohmann::json loginExpired()
{
    // Uses CommentRoutes' status number, so both comment APIs report a lost login with the same
    // code.
    return {{"status", CommentRoutes::kLoginExpired}, {"info", "登录已过期，请重新登录"}};
}

std::string siteAddress(int poiId, const std::string &baseUrl)
{
    return baseUrl + "/poi_site/" + std::to_string(poiId);
}

} // namespace

PoiRoutes::PoiRoutes(const LiveCatalog &catalog, AccountStore &accounts, PoiCommentStore &comments)
    : catalog_(catalog)
    , accounts_(accounts)
    , comments_(comments)
{
}

void PoiRoutes::install(Router &router) const
{
    using Route = nlohmann::json (PoiRoutes::*)(const httplib::Request &) const;
    // Each route is a const member function returning JSON; the lambda captures the pointer by
    // value but still calls it on this object, which must outlive the router.
    const auto answer = [&](std::vector<std::string> methods, const std::string &path, Route route) {
        // Some client paths start with "/" and reach the server as "/api//...".
        router.add(std::move(methods), "/api/+" + path,
                   [this, route](const httplib::Request &request, const auto &, Responder &out) {
                       out.json((this->*route)(request));
                   });
    };
    answer({"GET", "POST"}, "poi/get_info_with_comment", &PoiRoutes::detailAnswer);
    answer({"GET", "POST"}, "poi_comment/get_list", &PoiRoutes::commentPage);
    answer({"GET", "POST"}, "poi/comment/get_one_by_user", &PoiRoutes::ownComment);
    // Posting is POST only; the three read routes accept GET and POST.
    answer({"POST"}, "poi_comment/post", &PoiRoutes::postComment);

    router.add({"GET"}, "/poi_site/([0-9]+)", [this](const auto &, const std::smatch &match, Responder &out) {
        const Poi *poi = catalog_.snapshot()->findPoi(wholeNumber(match[1].str()).value_or(0));
        if (!poi)
            return out.notFound();
        out.send(200, WebPages::simple(poi->cnName + " " + poi->enName, "途笺地点页面 A page of the place."),
                 "text/html; charset=utf-8");
    });
}

nlohmann::json PoiRoutes::detailAnswer(const httplib::Request &request) const
{
    // The shared_ptr holds this snapshot for the whole answer, including the call to detail, so
    // the catalog that poi was found in stays alive.
    const std::shared_ptr<const Catalog> catalog = catalog_.snapshot();
    const Poi *poi = catalog->findPoi(intParam(request, "poi_id"));
    if (!poi)
        return {{"status", 0}, {"info", "地点不存在"}};
    return {{"status", 1}, {"data", {{"poiDetail", detail(*poi, request)}}}};
}

nlohmann::json PoiRoutes::commentPage(const httplib::Request &request) const
{
    // This route reads its POI from "poiid", while the detail and post routes read "poi_id".
    const long long poiId = intParam(request, "poiid");
    const long long count = intParam(request, "count");
    const std::string base = baseUrlOf(request);
    const std::vector<PoiComment> page =
        comments_.page(poiId, intParam(request, "max_id"), count > 0 ? count : kPageComments);
    // total_number counts all of the POI's comments, not just the ones on this page.
    nlohmann::json data = {{"list", listJson(page, base)}, {"total_number", comments_.summary(poiId).count}};
    // A valid token adds "one", the user's own comment on this POI; a missing or unknown token
    // just leaves it out.
    if (const auto account = accounts_.accountOfToken(request.get_param_value("oauth_token")))
        if (const std::optional<PoiComment> own = comments_.own(poiId, *account))
            data["one"] = commentJson(*own, base);
    return {{"status", 1}, {"data", std::move(data)}};
}

nlohmann::json PoiRoutes::ownComment(const httplib::Request &request) const
{
    const auto account = accounts_.accountOfToken(request.get_param_value("oauth_token"));
    if (!account)
        return loginExpired();
    const std::optional<PoiComment> own = comments_.own(intParam(request, "poiid"), *account);
    // A user with no comment on this POI gets status 1 and an empty object, not an error.
    return {{"status", 1}, {"data", own ? commentJson(*own, baseUrlOf(request)) : nlohmann::json::object()}};
}

nlohmann::json PoiRoutes::postComment(const httplib::Request &request) const
{
    const auto account = accounts_.accountOfToken(request.get_param_value("oauth_token"));
    if (!account)
        return loginExpired();
    const std::optional<long long> star = wholeNumber(request.get_param_value("star"));
    const std::string comment = request.get_param_value("comment");
    // A missing or non-numeric star fails in the same way as one outside the store's bounds. The
    // checks run login first, then star, then text, so a bad token is reported before bad input.
    if (!star || *star < PoiCommentStore::kLowestStar || *star > PoiCommentStore::kHighestStar)
        return {{"status", 0}, {"info", "评星应为0到10"}};
    if (comment.empty())
        return {{"status", 0}, {"info", "点评内容不能为空"}};
    // The id and the two empty texts go in as 0 and empty, and the time is now in whole seconds;
    // the answer uses the row that replace returns.
    const PoiComment stored =
        comments_.replace({0, intParam(request, "poi_id"), *account, "", "", comment, *star, std::time(nullptr)});
    return {{"status", 1}, {"data", commentJson(stored, baseUrlOf(request))}};
}

nlohmann::json PoiRoutes::detail(const Poi &poi, const httplib::Request &request) const
{
    const PoiFacts facts = SamplePois::factsOf(poi);
    const PoiCommentSummary summary = comments_.summary(poi.id);
    const long long count = intParam(request, "count");
    const std::string base = baseUrlOf(request);
    // grade is the mean star rounded to one decimal, so a mean of 7.26 gives round(72.6) / 10 =
    // 7.3; veskurl is always present, unlike "site".
    nlohmann::json detail = {
        {"id", poi.id},
        {"cateid", poi.categoryId},
        {"lat", poi.lat},
        {"lng", poi.lng},
        {"grade", std::round(summary.meanStar * 10) / 10},
        {"commentcounts", summary.count},
        {"img_count", facts.photoCount},
        {"duration", facts.duration},
        {"updatetime", kUpdateTime},
        {"veskurl", siteAddress(poi.id, base)},
        {"comment_list", listJson(comments_.page(poi.id, 0, count > 0 ? count : kPreviewComments), base)},
    };
    putText(detail, "chinesename", facts.chineseName);
    putText(detail, "englishname", facts.englishName);
    putText(detail, "localname", facts.localName);
    putText(detail, "introduction", facts.introduction);
    putText(detail, "tips", facts.tips);
    putText(detail, "address", facts.address);
    putText(detail, "wayto", facts.wayTo);
    putText(detail, "opentime", facts.openTime);
    putText(detail, "price", facts.price);
    putText(detail, "phone", facts.phone);
    if (facts.hasSite) {
        const std::string site = siteAddress(poi.id, base);
        detail["site"] = facts.siteWithScheme ? site : site.substr(site.find("//") + 2);
    }
    // The cover address is one that PoiPhotoRoutes serves, and only for POIs whose facts have a
    // cover.
    if (facts.hasCover)
        detail["img"] = base + "/poi_pictures/" + std::to_string(poi.id) + "/cover.jpg";
    return detail;
}

void PoiRoutes::ensureSampleComments(AccountStore &accounts, PoiCommentStore &comments, const Catalog &catalog)
{
    // Runs only on an empty store, so the samples are added once and never on top of existing
    // comments.
    if (!comments.isEmpty())
        return;
    // at throws if a sample names a commenter that has no account in the map.
    const std::map<int, std::int64_t> accountOf = CommentRoutes::commenterAccounts(accounts, catalog);
    const std::vector<SamplePoiComment> samples = SamplePois::comments();
    // Times are spaced so the last sample lands one spacing before now: with 4 samples, they sit
    // 12, 9, 6 and 3 hours ago.
    const std::int64_t first = std::time(nullptr) - std::int64_t(samples.size()) * kSampleSpacing;
    std::vector<PoiComment> rows;
    for (std::size_t i = 0; i < samples.size(); ++i)
        rows.push_back({0, samples[i].poiId, accountOf.at(samples[i].commenterId), "", "", samples[i].comment,
                        samples[i].star, first + std::int64_t(i) * kSampleSpacing});
    comments.addAll(rows);
}

void PoiRoutes::ensureBenchmarkComments(AccountStore &accounts, PoiCommentStore &comments, const Catalog &catalog,
                                        std::int64_t count)
{
    // Tops the count up rather than adding to it: with 30 stored and count 100, 70 are added; a
    // POI already at or above count is left alone.
    const std::int64_t missing = count - comments.summary(SamplePois::kBenchmarkPoi).count;
    if (missing <= 0)
        return;
    std::vector<std::int64_t> authors;
    // Authors take turns in the map's key order.
    for (const auto &[commenter, account] : CommentRoutes::commenterAccounts(accounts, catalog))
        authors.push_back(account);
    const std::int64_t now = std::time(nullptr);
    std::vector<PoiComment> rows;
    // Stars cycle from 0 to 10 through i % 11, and the times run one second apart, with the last
    // one second before now.
    for (std::int64_t i = 0; i < missing; ++i)
        rows.push_back({0, SamplePois::kBenchmarkPoi, authors[std::size_t(i) % authors.size()], "", "",
                        "基准测试点评 Benchmark comment " + std::to_string(i + 1), i % 11, now - missing + i});
    comments.addAll(rows);
}

} // namespace guideserver
