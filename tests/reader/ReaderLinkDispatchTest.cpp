/*
 * Checks how ReaderLinkDispatch::actionForLink turns a link address into one ReaderLinkAction. It
 * is given a context: whether an update is offered, whether the network is reachable, and the POIs
 * read so far. https links open outside, and http links open in the in-app browser unless they
 * carry a POI query. mailto links hand off a mail, and every other scheme is dropped with its
 * scheme logged. POI links resolve against the context's list, held back first by the update
 * invitation and then by the network.
 */
#include "reader/ReaderLinkDispatch.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace readerlink;

namespace {

// Ids 12 and 30 are the ones the links below look up; kUnnamed has no names, to check that a POI
// without text still opens the map.
const PoiListEntry kBund{12, 32, "外滩", "The Bund", "景点", 31.2f, 121.5f};
const PoiListEntry kUnnamed{30, 4, {}, {}, {}, 1.0f, 2.0f};

// Both flags default to the case where POI links are acted on. The list also holds a nameless
// second entry with id 12 after kBund, yet links to id 12 expect kBund's dictionary.
ReaderLinkDispatch::Context context(bool existAdvanced = false, bool reachable = true)
{
    return {existAdvanced, reachable,
            PoiList{std::make_shared<const PoiListEntry>(kBund), std::make_shared<const PoiListEntry>(kUnnamed),
                    std::make_shared<const PoiListEntry>(PoiListEntry{12, 99})}};
}

struct Case {
    const char *address;
    ReaderLinkAction expected;
};

// Each mismatch is reported with its link, and the loop goes on through the remaining cases.
void expectActions(const std::vector<Case> &cases, const ReaderLinkDispatch::Context &context)
{
    for (const Case &test : cases)
        EXPECT_EQ(ReaderLinkDispatch::actionForLink(QString::fromUtf8(test.address), context), test.expected)
            << test.address;
}

// The toast expected when a POI link meets an unreachable network and no update invitation.
const ShowToast kOffline{"貌似网络有点不好，检查一下吧...", 1.5};

} // namespace

TEST(ReaderLinkDispatch, WebLinksOpenInsideOrOutsideBySecurity)
{
    // Scheme and host case are normalised in the expected URLs. Only http without a POI query goes
    // to the in-app browser, and local_poi_idx is not the POI key.
    expectActions(
        {
            {"https://example.com/a?b=1", OpenOutside{QUrl("https://example.com/a?b=1")}},
            {"HTTPS://Example.com/a", OpenOutside{QUrl("https://example.com/a")}},
            {"http://example.com/page", OpenInAppBrowser{QUrl("http://example.com/page")}},
            {"HTTP://example.com/page", OpenInAppBrowser{QUrl("http://example.com/page")}},
            {"http://example.com/?local_poi_idx=3", OpenInAppBrowser{QUrl("http://example.com/?local_poi_idx=3")}},
            // A POI query on a secure address is no POI link.
            {"https://example.com/map/?local_poi_id=12", OpenOutside{QUrl("https://example.com/map/?local_poi_id=12")}},
        },
        context());
}

TEST(ReaderLinkDispatch, PoiLinksOpenTheMapOrThePanel)
{
    // Both the map/ path and the map_typename path open the map. An id missing from the list gives
    // a toast for the map, but still opens the panel with no dictionary. The panel id is read
    // leniently: trailing letters are ignored, an empty value reads 0, and 99999999999 is capped
    // at 2147483647.
    expectActions(
        {
            {"http://example.com/map/?local_poi_id=12", OpenMapOnPoi{kBund.poiInfoDictionary()}},
            {"http://example.com/map_typename_city_cityid_5?local_poi_id=30&x=1",
             OpenMapOnPoi{kUnnamed.poiInfoDictionary()}},
            {"http://example.com/map/?local_poi_id=99", ShowToast{"获取数据失败", 1.0}},
            {"http://example.com/poi/?local_poi_id=12", OpenPoiPanel{12, kBund.poiInfoDictionary()}},
            {"http://example.com/poi/?local_poi_id=12abc", OpenPoiPanel{12, kBund.poiInfoDictionary()}},
            {"http://example.com/poi/?local_poi_id=99", OpenPoiPanel{99, std::nullopt}},
            {"http://example.com/poi/?local_poi_id=-5", OpenPoiPanel{-5, std::nullopt}},
            {"http://example.com/poi/?local_poi_id=", OpenPoiPanel{0, std::nullopt}},
            {"http://example.com/poi/?local_poi_id=99999999999", OpenPoiPanel{2147483647, std::nullopt}},
            // A POI piece after "&", or without "=": a POI link that names no POI.
            {"http://example.com/poi/?a=1&local_poi_id=12", Drop{}},
            {"http://example.com/map/?a=1&local_poi_id=12", Drop{}},
            {"http://example.com/map_typename_city_cityid_5&local_poi_id=12", Drop{}},
            {"http://example.com/?local_poi_id", Drop{}},
        },
        context());
    // Without a list read yet, a map link finds nothing and a panel link goes by id alone.
    expectActions({{"http://example.com/map/?local_poi_id=12", ShowToast{"获取数据失败", 1.0}},
                   {"http://example.com/poi/?local_poi_id=12", OpenPoiPanel{12, std::nullopt}}},
                  {});
}

TEST(ReaderLinkDispatch, PoiLinksInviteToUpdateThenNeedTheNetwork)
{
    // A map link, a panel link to an unknown id and a POI link that would otherwise be dropped all
    // meet the guards, so the guards act before the link is resolved.
    const std::vector<const char *> poiLinks{"http://example.com/map/?local_poi_id=12",
                                             "http://example.com/poi/?local_poi_id=99",
                                             "http://example.com/poi/?a=1&local_poi_id=12"};
    // An update invitation wins whether or not the network is up; without one, an unreachable
    // network gives the offline toast.
    for (const auto &[existAdvanced, reachable, expected] : std::vector<std::tuple<bool, bool, ReaderLinkAction>>{
             {true, true, ShowUpdateInvitation{}}, {true, false, ShowUpdateInvitation{}}, {false, false, kOffline}})
        for (const char *link : poiLinks)
            EXPECT_EQ(ReaderLinkDispatch::actionForLink(link, context(existAdvanced, reachable)), expected) << link;

    // The guards are the POI links' alone.
    expectActions({{"http://example.com/page", OpenInAppBrowser{QUrl("http://example.com/page")}},
                   {"https://example.com/", OpenOutside{QUrl("https://example.com/")}},
                   {"mailto:a@example.com", HandOffMail{"a@example.com", {}, {}}}},
                  context(true, false));
}

TEST(ReaderLinkDispatch, MailLinksCarryOnlyAddressSubjectAndBody)
{
    // Subject and body are percent-decoded, but a plus sign stays literal. The scheme and key
    // names match in any case, and only the first subject and body count. cc, bcc, attach,
    // attachment and to are ignored, and an empty address is kept.
    expectActions(
        {
            {"mailto:editor@example.com?subject=%E4%BD%A0%E5%A5%BD&body=line%201%0Aline+2%26more",
             HandOffMail{"editor@example.com", "你好", "line 1\nline+2&more"}},
            {"MAILTO:editor@example.com?SUBJECT=a&Body=b", HandOffMail{"editor@example.com", "a", "b"}},
            {"mailto:?subject=only", HandOffMail{"", "only", ""}},
            {"mailto:a@example.com?cc=x@example.com&bcc=y@example.com&attach=/etc/passwd"
             "&attachment=~/.ssh/id_rsa&to=evil@example.com&subject=s&subject=t&body=b&body=c",
             HandOffMail{"a@example.com", "s", "b"}},
            // The address goes as written; the mail hand-off refuses what is not one plain address.
            {"mailto:--attach=/etc/passwd", HandOffMail{"--attach=/etc/passwd", {}, {}}},
        },
        context());
}

TEST(ReaderLinkDispatch, OtherSchemesAreDroppedAndTheirSchemeLogged)
{
    // The capture collects log lines; clearing them after each address keeps each count to that
    // address alone.
    testsupport::LogCapture log;
    // Relative addresses, an empty one and a URL that does not parse all log an empty scheme.
    for (const auto &[address, scheme] : std::vector<std::pair<const char *, const char *>>{
             {"file:///etc/passwd", "file"},
             {"javascript:alert(1)", "javascript"},
             {"ftp://example.com/guide.zip", "ftp"},
             {"tel:+861234", "tel"},
             {"data:text/html,<b>hi</b>", "data"},
             {"x-callback://open?local_poi_id=12", "x-callback"},
             {"#page=3", ""},
             {"index.pdf", ""},
             {"", ""},
             {"http://exa mple.com/[", ""},
         }) {
        EXPECT_EQ(ReaderLinkDispatch::actionForLink(address, context()), ReaderLinkAction(Drop{})) << address;
        // Exactly one log line names the scheme.
        EXPECT_EQ(log.countContaining(QStringLiteral("scheme \"%1\"").arg(scheme)), 1) << address;
        log.lines().clear();
    }
}
