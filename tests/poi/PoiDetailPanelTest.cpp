/*
 * Tests the POI detail panel by opening it over a window against a local guide server and checking
 * its sections, layout, taps and failure handling. The fixture writes the server's base URL into
 * the SERVER setting and pins reachability to WiFi. Each test opens panels through open(): it
 * builds the controller, starts loadPoiData, adds a dim backdrop and pushes the panel onto the
 * shared PanelStack. Helpers find parts by object name, and scroll the table first so the cell or
 * header they need exists. serve() and serveLong() choose the detail answer for later opens, and
 * TearDown empties the stack, logs out and clears the reachability override.
 */
#include "account/LoginState.h"
#include "core/Toast.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKGuideData.h"
#include "library/ScreenChecks.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WrappingLabel.h"
#include "poi/PoiAllCommentViewController.h"
#include "poi/PoiCommentCell.h"
#include "poi/PoiDetailBaseInfoCell.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/PoiHeaderView.h"
#include "poi/PoiPicturesScrollerViewController.h"
#include "poi/PoiRateView.h"
#include "poi/VKMapViewController.h"
#include "poi/VKPoiData.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::IndexPath;
using platform::ui::PanelStack;
using platform::ui::TableView;
using platform::ui::View;
using platform::ui::Window;

namespace {

// Every detail request goes to this path, so serve(), serveLong(), setFault() and requestsTo() all
// key on it.
const QString kDetailPath = QStringLiteral("/api/poi/get_info_with_comment");

// Category "32" is the value the analytics checks pair with event names, so events from a panel
// opened with this dictionary carry "32".
PoiInfo sample(int poiId)
{
    return {{"poiId", QString::number(poiId)}, {"cateid", "32"},           {"lat", "48.858200"}, {"lng", "2.294500"},
            {"_chineseTitle", "样例"},         {"_englishTitle", "Sample"}};
}

// POI panels over the window against the local server's sample POIs, opened
// as the reader opens them, with the network steered to be up.
class PoiDetailPanelTest : public ::testing::Test {
protected:
    // Reloads the standard defaults and forces WiFi reachability, so each open() issues a detail
    // request unless a test switches the network off. Showing the window lets open() add backdrops
    // to it and lets taps reach visible widgets.
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        window.makeKeyAndVisible();
    }
    // Entries are cleared directly rather than closed, so no close animation or backdrop removal
    // runs between tests. Logging out undoes the login in the add-comment test, and the override
    // is reset so no later test inherits a forced status.
    void TearDown() override
    {
        PanelStack::shared().entries().clear();
        LoginState::logOut();
        Reachability::setOverride(std::nullopt);
    }

    // The load starts before the panel is pushed, so a fast answer can arrive while it is still
    // off the stack. waitForDetails is false for tests whose load cannot finish, such as offline,
    // faulted or stalled answers. EXPECT rather than ASSERT keeps the returned panel usable after
    // a timeout, and the message names the POI that failed to fill.
    PoiDetaileViewController *open(int poiId, const std::optional<PoiInfo> &info, bool waitForDetails = true,
                                   int backdropTag = PoiDetaileViewController::kReaderBackdropTag)
    {
        auto *panel = new PoiDetaileViewController(info);
        panel->loadPoiData(poiId);
        // The backdrop is a dim view with the given tag over the rectangle 0,0,768,1044. The panel
        // keeps it as its back view, and the stack entry holds it too, so closing the panel can
        // take it away.
        QWidget *backdrop = window.addDimView(backdropTag, 0, {0, 0, 768, 1044});
        panel->setBackView(backdrop);
        PanelStack::shared().push(panel, 0, backdrop);
        if (waitForDetails)
            EXPECT_TRUE(testsupport::waitFor([panel] { return panel->isFilled(); })) << "POI " << poiId;
        return panel;
    }
    // Opens with the sample dictionary, so coordinates and category "32" are present.
    PoiDetaileViewController *open(int poiId) { return open(poiId, sample(poiId)); }

    static TableView *table(PoiDetaileViewController *panel)
    {
        // Every section and row check goes through this table, which is found by its object name.
        return panel->view()->findChild<TableView *>(QStringLiteral("poiTable"));
    }
    // Formats each section as index and row count; for example, three rows in section 4 give
    // "4:3".
    static QStringList titles(PoiDetaileViewController *panel)
    {
        QStringList titles;
        TableView *tableView = table(panel);
        for (int section = 0; section < tableView->numberOfSections(); ++section)
            titles.append(QStringLiteral("%1:%2").arg(section).arg(tableView->numberOfRowsInSection(section)));
        return titles;
    }
    // Each section as its title and row count.
    static QString sections(PoiDetaileViewController *panel)
    {
        QStringList sections;
        TableView *tableView = table(panel);
        for (int section = 0; section < tableView->numberOfSections(); ++section) {
            // The panel builds a new header widget on each call, and the caller owns it.
            // unique_ptr deletes it once its title has been read. Section 0's title is empty,
            // which is why every expected string begins ":1".
            std::unique_ptr<QWidget> header(panel->viewForHeaderInSection(tableView, section));
            sections.append(text(header.get(), "poiSectionTitle") + QLatin1Char(':')
                            + QString::number(tableView->numberOfRowsInSection(section)));
        }
        return sections.join(QLatin1Char(' '));
    }
    // A title shows its name set apart from the text around it.
    static void expectTitle(const QString &text, const char *expected)
    {
        // "*" accepts any non-empty text and "-" requires an empty one. Otherwise the label must
        // hold exactly what Label::isolated makes of the expected name.
        if (QLatin1String(expected) == QLatin1String("*"))
            EXPECT_FALSE(text.isEmpty());
        else if (QLatin1String(expected) == QLatin1String("-"))
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_EQ(text, platform::ui::Label::isolated(QString::fromUtf8(expected)));
    }
    static QString text(QWidget *root, const char *name)
    {
        auto *label = root->findChild<QLabel *>(QLatin1String(name));
        // "(none)" tells a missing label apart from one that exists but is empty.
        return label ? label->text() : QStringLiteral("(none)");
    }
    static QRect frame(QWidget *root, const char *name)
    {
        auto *view = root->findChild<QWidget *>(QLatin1String(name));
        // A missing view gives an empty QRect, which fails any frame comparison with a real
        // rectangle.
        return view ? view->geometry() : QRect();
    }
    // The table shows the row, and the named part of its cell.
    static QWidget *cellPart(PoiDetaileViewController *panel, IndexPath indexPath, const char *name)
    {
        // Setting the content offset to the row's top puts the row in view, so
        // cellForRowAtIndexPath returns a built cell instead of null. An empty name matches the
        // first widget child, which lets callers use this only to scroll.
        TableView *tableView = table(panel);
        tableView->setContentOffset({0, double(tableView->rectForRowAtIndexPath(indexPath).top())});
        platform::ui::TableViewCell *cell = tableView->cellForRowAtIndexPath(indexPath);
        return cell ? cell->findChild<QWidget *>(QLatin1String(name)) : nullptr;
    }
    static void tap(QWidget *target, QPoint at = {})
    {
        // ASSERT inside a void helper only leaves the helper, and the test carries on, reporting
        // the failure. A null point means the centre, so a tap at exactly (0,0) always goes to the
        // centre instead.
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
    }
    static QWidget *headerPart(PoiDetaileViewController *panel, const char *name)
    {
        // Scrolls back to the top so the header view sits in its laid-out place before its part is
        // looked up.
        table(panel)->setContentOffset({0, 0});
        return panel->view()->findChild<PoiHeaderView *>()->findChild<QWidget *>(QLatin1String(name));
    }
    static bool stacked(const QObject *panel) { return PanelStack::shared().contains(panel); }
    template <class Panel>
    static Panel *top()
    {
        // Returns null both for an empty stack and for a top entry of another type.
        const auto &entries = PanelStack::shared().entries();
        return entries.isEmpty() ? nullptr : qobject_cast<Panel *>(entries.last().get());
    }
    // The photo browser that the panel presents, on poiId's count photos; dismissed again.
    static void expectPhotoBrowser(PoiDetaileViewController *panel, int poiId, int count)
    {
        auto *photos = qobject_cast<PoiPicturesScrollerViewController *>(panel->presentedViewController());
        ASSERT_NE(photos, nullptr);
        EXPECT_EQ(photos->poiId(), poiId);
        EXPECT_EQ(photos->imageTotalCount(), count);
        // Dismissed without animation, so the panel can present the next controller straight away.
        panel->dismissViewController(false);
    }
    // The all-comments panel on top of the stack, on poiId with its count.
    static void expectAllComments(int poiId, const char *count)
    {
        auto *allComments = top<PoiAllCommentViewController>();
        ASSERT_NE(allComments, nullptr);
        EXPECT_EQ(allComments->poiId(), poiId);
        EXPECT_EQ(allComments->allCommentNumberStr(), QLatin1String(count));
    }
    bool showsToast(QWidget *host, const QString &message) const
    {
        // Finds the view with the toast tag under host and reports a match if any of its labels
        // shows exactly the message.
        QWidget *toast = View::viewWithTag(host, Toast::kToastTag);
        if (!toast)
            return false;
        const auto labels = toast->findChildren<QLabel *>();
        return std::any_of(labels.cbegin(), labels.cend(), [&](QLabel *label) { return label->text() == message; });
    }
    // Serves the next detail answers with a POI of these members, and a cover.
    void serve(const QByteArray &members, bool withCover = true)
    {
        // Every later request to the detail path gets this answer with status 200 until it is
        // replaced or the server is reset.
        server.setAnswer(kDetailPath, 200, detailAnswer(members, withCover));
    }
    // The same for an answer too long for a canned one: served as a file, by a redirect within the server.
    void serveLong(const QByteArray &members)
    {
        // The answer is written under the server's content directory, and the detail path is
        // redirected to it with a 302, so the panel's request follows the redirect to read it.
        testsupport::writeFile(server.contentDir() + "/files/test/poi.json", detailAnswer(members, true));
        server.setRedirect(kDetailPath, 302, server.baseUrl() + "/files/test/poi.json");
    }
    QByteArray detailAnswer(const QByteArray &members, bool withCover) const
    {
        // The cover member ends in a comma, and so does the fixed "chinesename" member before it.
        // members is therefore placed after a comma and must hold at least one member. For
        // instance, serve(R"("site":"x")") produces a poiDetail with id 900, chinesename, img and
        // site.
        const QByteArray cover = R"("img":")" + server.baseUrl().toUtf8() + R"(/none.jpg",)";
        return R"({"status":1,"data":{"poiDetail":{"id":900,"chinesename":"站点",)" + (withCover ? cover : QByteArray())
               + members + "}}}";
    }

    // Members are built in declaration order. home exists before the server starts.
    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    // serverSetting reads server.baseUrl(), so it must be declared after server.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    Window window;
};

TEST_F(PoiDetailPanelTest, SampleContentGivesItsSectionsTitlesAndFooter)
{
    struct Case {
        int poiId;
        const char *sections;
        // "-" for an empty label, "*" for any text.
        const char *title;
        QRect titleFrame;
        const char *subtitle;
        QRect subtitleFrame;
        const char *footer;
    };
    // With both titles present, the title sits at y 5 and the subtitle at y 32. When one of them
    // is empty, the other moves to y 12. POI 104 has an empty subtitle and its title is centred.
    // POI 106 has an empty title and its subtitle is centred.
    const QRect top{70, 5, 500, 30}, centred{70, 12, 500, 30}, under{70, 32, 500, 20};
    const Case cases[] = {
        {101, ":1 基础信息:5 小贴士:1 简介:1 点评:3", "埃菲尔铁塔", top, "Eiffel Tower", under, "查看全部45条点评"},
        {103, ":1 小贴士:1 点评:3", "巴黎圣母院", top, "Notre-Dame de Paris", under, "查看全部4条点评"},
        {104, ":1 基础信息:1 简介:1 点评:3", "*", centred, "-", under, ""},
        {106, ":1 基础信息:1 小贴士:1", "-", top, "*", centred, ""},
        {105, ":1 基础信息:1 小贴士:1 简介:1", "*", top, "*", under, ""},
        {107, ":1", "*", top, "*", under, ""},
    };
    // closeAll after each case leaves the stack empty, so the next open() is the only panel.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.poiId);
        PoiDetaileViewController *panel = open(c.poiId);
        EXPECT_EQ(sections(panel), QString::fromUtf8(c.sections));
        QWidget *view = panel->view();
        expectTitle(text(view, "poiTitleLabel"), c.title);
        expectTitle(text(view, "poiSubtitleLabel"), c.subtitle);
        EXPECT_EQ(frame(view, "poiTitleLabel"), c.titleFrame);
        EXPECT_EQ(frame(view, "poiSubtitleLabel"), c.subtitleFrame);
        QWidget *footer = table(panel)->tableFooterView();
        // Cases without a footer expect "", and a missing footer is mapped to an empty string to
        // match.
        EXPECT_EQ(footer ? text(footer, "poiAllCommentsLabel") : QString(), QString::fromUtf8(c.footer));
        if (footer) {
            // The footer is 47 tall, and its button fills the top 38 points of it, 20 points in
            // from the left.
            EXPECT_EQ(footer->height(), 47);
            EXPECT_EQ(frame(footer, "poiAllCommentsButton"), QRect(20, 0, 629, 38));
        }
        PanelStack::shared().closeAll();
    }
}

TEST_F(PoiDetailPanelTest, RowsAndHeadersHaveTheirHeights)
{
    PoiDetaileViewController *panel = open(101);
    TableView *tableView = table(panel);
    // Row 0 of section 0 is the header row, and section 0's header has no height.
    EXPECT_EQ(tableView->rectForRowAtIndexPath({0, 0}).height(), 345);
    EXPECT_EQ(panel->heightForHeaderInSection(tableView, 0), 0);
    // The tips section's header is 7 points taller than the others, and its title sits 7 lower: 14
    // instead of 7.
    const std::pair<int, int> headers[] = {{1, 33}, {2, 40}, {3, 33}, {4, 33}};
    for (const auto &[section, height] : headers)
        EXPECT_EQ(panel->heightForHeaderInSection(tableView, section), height) << section;
    std::unique_ptr<QWidget> tipsHeader(panel->viewForHeaderInSection(tableView, 2));
    EXPECT_EQ(frame(tipsHeader.get(), "poiSectionTitle"), QRect(20, 14, 300, 23));
    std::unique_ptr<QWidget> commentsHeader(panel->viewForHeaderInSection(tableView, 4));
    EXPECT_EQ(frame(commentsHeader.get(), "poiSectionTitle"), QRect(20, 7, 300, 23));

    // The last info row closes the card 10 points lower; its card fills it.
    for (int row : {3, 4}) {
        // The card's parent is the cell itself. Rows 3 and 4 are the last two of POI 101's five
        // info rows.
        auto *cell = qobject_cast<PoiDetailBaseInfoCell *>(cellPart(panel, {1, row}, "poiInfoCard")->parentWidget());
        // c is the height the cell computes from its own info array. Only row 4, the last info
        // row, adds 10, so a c of 60 gives a 70-point row and card.
        const double c = PoiDetailBaseInfoCell::calculateCellHeightByArray(cell->cellInfoArray());
        EXPECT_EQ(tableView->rectForRowAtIndexPath({1, row}).height(), row == 4 ? c + 10 : c) << row;
        EXPECT_EQ(frame(cell, "poiInfoCard"), QRect(20, 0, 629, int(row == 4 ? c + 10 : c)));
    }
    // Tips: the text's box is 20 higher than its label, the row 5 more.
    QWidget *box = cellPart(panel, {2, 0}, "poiTextBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->height(), frame(box, "poiTextLabel").height() + 20);
    EXPECT_EQ(tableView->rectForRowAtIndexPath({2, 0}).height(), box->height() + 5);
    EXPECT_FALSE(text(box, "poiTextLabel").contains('<')) << "plain text, cleaned";
    // A preview comment's row is its text's height and 48.
    for (int row = 0; row < 3; ++row) {
        // The empty name is used only to scroll the row into view so the next line's cell exists.
        cellPart(panel, {4, row}, "");
        auto *cell = qobject_cast<PoiCommentCell *>(tableView->cellForRowAtIndexPath({4, row}));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(tableView->rectForRowAtIndexPath({4, row}).height(), cell->userCommentLabel()->height() + 48) << row;
        EXPECT_FALSE(cell->userNameLabel()->text().isEmpty());
    }
    // Saved under the "poi-map" set with the table at the comment rows.
    testsupport::Screenshots::save(&window, "poi-map", "poi-panel-comments");

    // Scrolling takes the section headers along, up to 33 points.
    for (const auto &[offset, inset] : {std::pair{20.0, -20.0}, {100.0, -33.0}, {0.0, 0.0}}) {
        tableView->setContentOffset({0, offset});
        EXPECT_EQ(tableView->pinnedHeaderInset(), inset) << offset;
    }
}

TEST_F(PoiDetailPanelTest, ATextRowHoldsTheLinesItsLabelShowsAndItsTextIsCutWhereTheyEnd)
{
    // The height of the lines of a text drawn without a cap, as the row measures it.
    const auto linesHeight = [](const QString &text) {
        // The same font, width of 608 and word wrapping as the label, with a height cap of 1e9 so
        // nothing is cut. The result is rounded up to whole points.
        return std::ceil(platform::ui::TextMeasure::sizeWithFont(
                             text, platform::ui::Fonts::fontWithName(QStringLiteral("ArialMT"), 13), 608,
                             platform::ui::LineBreakMode::ByWordWrapping, 1e9)
                             .height());
    };
    // The sentence is 46 characters long. 109 copies plus "The end." make 5,022 characters, all of
    // which the label shows.
    const QString sentence = QStringLiteral("The old town at dawn, its bakeries and lanes. ");
    const QString fits = sentence.repeated(109) + QStringLiteral("The end.");
    const struct {
        const char *name;
        QString tips;
        double labelHeight;
        QString lastLineEnd;
    } cases[] = {
        {"2,000 short lines", QStringLiteral("票\n").repeated(2000),
         linesHeight(QStringLiteral("票\n").repeated(100).chopped(1)), QStringLiteral("…")},
        {"5,000 characters its lines hold", fits, linesHeight(fits), QStringLiteral("The end.")},
        {"more than its lines hold", sentence.repeated(300),
         linesHeight(QStringLiteral("x\n").repeated(100).chopped(1)), QStringLiteral("…")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The tips go through QJsonDocument so that newlines and quotes are escaped. The outer
        // braces are cut off to leave a member fragment for serveLong, since the answer is too
        // long to serve directly.
        const QByteArray object = QJsonDocument(QJsonObject{{"tips", c.tips}}).toJson(QJsonDocument::Compact);
        serveLong(object.mid(1, object.size() - 2));
        PoiDetaileViewController *panel = open(900);
        // POI 900 serves only tips, so its tips row is section 1, row 0.
        auto *label = qobject_cast<platform::ui::WrappingLabel *>(cellPart(panel, {1, 0}, "poiTextLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->height(), c.labelHeight);
        // 25 is the text box's 20 points plus the row's 5 points from the tips check in
        // RowsAndHeadersHaveTheirHeights.
        EXPECT_EQ(table(panel)->rectForRowAtIndexPath({1, 0}).height(), label->height() + 25);
        // The last drawn line is trimmed so trailing spaces do not hide its ending.
        const QString lastLine = label->lastLine().trimmed();
        EXPECT_TRUE(lastLine.endsWith(c.lastLineEnd)) << lastLine.toStdString();
        PanelStack::shared().closeAll();
    }
}

TEST_F(PoiDetailPanelTest, AnAddressRowAloneHasACardFivePointsBelowItsRow)
{
    // POI 106 has only an address in its info section, so row 0 is that address.
    PoiDetaileViewController *panel = open(106);
    QWidget *card = cellPart(panel, {1, 0}, "poiInfoCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->height(), table(panel)->rectForRowAtIndexPath({1, 0}).height() + 5);
    PoiDetaileViewController *ticket = open(104);
    // POI 104's single info row has a card exactly as tall as its row.
    EXPECT_EQ(cellPart(ticket, {1, 0}, "poiInfoCard")->height(), table(ticket)->rectForRowAtIndexPath({1, 0}).height());
}

TEST_F(PoiDetailPanelTest, EveryInfoValueShowsWholeThoughItReachesPastItsRow)
{
    PoiDetaileViewController *panel = open(101);
    TableView *tableView = table(panel);
    // At the top, every info row is built, so none of the cells below is null.
    tableView->setContentOffset({0, 0});
    int checked = 0;
    for (int row = 0; row < tableView->numberOfRowsInSection(1); ++row) {
        SCOPED_TRACE(row);
        auto *cell = qobject_cast<PoiDetailBaseInfoCell *>(tableView->cellForRowAtIndexPath({1, row}));
        ASSERT_NE(cell, nullptr);
        // The value's label, or the link's underline.
        for (QWidget *part : cell->overflowLayer()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!part->isVisible())
                continue;
            // A visible region equal to the whole rect means no part of the value is clipped by
            // its row or a neighbour.
            EXPECT_EQ(part->visibleRegion(), QRegion(part->rect())) << part->objectName().toStdString();
            ++checked;
        }
    }
    // The number of visible parts checked must equal the number of info rows.
    EXPECT_EQ(checked, tableView->numberOfRowsInSection(1));
}

TEST_F(PoiDetailPanelTest, CoverAllCommentsAndMapTapsAreLockedForASecond)
{
    // The manual clock starts at 0, and time moves only through Clock::advance. That makes the
    // one-second lock exact.
    Clock::useManual(0);
    PoiDetaileViewController *panel = open(101);
    tap(headerPart(panel, "poiCover"));
    expectPhotoBrowser(panel, 101, 205);
    tap(headerPart(panel, "poiCommentButton"));
    // The lock is shared between controls: a cover tap also blocks the comments button until 1000
    // ms have passed.
    EXPECT_EQ(top<PoiAllCommentViewController>(), nullptr) << "within the cover's second";
    Clock::advance(1000);
    tap(headerPart(panel, "poiCommentButton"));
    expectAllComments(101, "45");
    auto *allComments = top<PoiAllCommentViewController>();
    ASSERT_NE(allComments, nullptr);
    QWidget *backdrop = View::viewWithTag(&window, PoiDetaileViewController::kAllCommentsBackdropTag);
    // The all-comments panel brings its own backdrop at alpha 0.3 and sits at x 100. slideOut
    // removes the panel together with that backdrop.
    EXPECT_EQ(View::alpha(backdrop), 0.3);
    EXPECT_EQ(allComments->view()->x(), 100);
    PanelStack::shared().slideOut(allComments, backdrop);

    Clock::advance(1000);
    // Another 1000 ms clears the lock left by the comments tap, so the address row can open the
    // map.
    tap(cellPart(panel, {1, 0}, "poiInfoLink"));
    auto *map = top<VKMapViewController>();
    ASSERT_NE(map, nullptr) << "the address row opens the map";
    EXPECT_TRUE(map->showPopViewFlag());
    EXPECT_EQ(map->view()->x(), 100);
    EXPECT_EQ(map->backView(), nullptr);
    PanelStack::shared().slideOut(map);
    // The map tap locks again, so the site row does nothing until the next advance.
    tap(cellPart(panel, {1, 4}, "poiInfoLink"));
    EXPECT_EQ(panel->presentedViewController(), nullptr) << "the site within the map's second";
    Clock::advance(1000);
    tap(cellPart(panel, {1, 4}, "poiInfoLink"));
    EXPECT_NE(qobject_cast<TovaBrowserViewController *>(panel->presentedViewController()), nullptr);

    // Each tap's event is recorded paired with the sample's category "32".
    const auto events = screenchecks::analyticsEvents();
    for (const char *event : {"poiDetail", "poiDetailClickImage", "poiDetailClickAllreview", "poiDetailClickMap",
                              "poiDetailClickAddress", "poiDetailClickUrl"})
        EXPECT_TRUE(events.contains(qMakePair(QString::fromLatin1(event), QStringLiteral("32")))) << event;
}

TEST_F(PoiDetailPanelTest, SiteRowsOpenOnlyWebAddressesInTheBrowser)
{
    const std::pair<const char *, const char *> cases[] = {
        {"http://example.org/a", "http://example.org/a"},
        {"https://example.org/b", "https://example.org/b"},
        {"example.org/c", "http://example.org/c"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
    };
    for (const auto &[site, opened] : cases) {
        SCOPED_TRACE(site);
        // POI 900 then has only a site, so its link is info row 0.
        serve(QByteArray(R"("site":")") + site + R"(")");
        PoiDetaileViewController *panel = open(900);
        // The capture starts before the tap, so it records only what the tap logs.
        testsupport::LogCapture log;
        QWidget *link = cellPart(panel, {1, 0}, "poiInfoLink");
        tap(link);
        auto *browser = qobject_cast<TovaBrowserViewController *>(panel->presentedViewController());
        if (opened) {
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->urlToLoad().toString(), QString::fromLatin1(opened));
            EXPECT_TRUE(browser->isModal());
            EXPECT_TRUE(browser->enabledSafari());
            panel->dismissViewController(false);
        } else {
            EXPECT_EQ(browser, nullptr);
            // QUrl gives "javascript" and "file" here, and the log must mention that scheme. The
            // path after the scheme must not appear anywhere in it.
            EXPECT_GE(log.countContaining(QUrl(QString::fromLatin1(site)).scheme()), 1);
            EXPECT_FALSE(log.countContaining(QStringLiteral("passwd"))) << "the scheme alone is logged";
            EXPECT_TRUE(link->isVisible());
            auto *cell = qobject_cast<PoiDetailBaseInfoCell *>(link->parentWidget());
            EXPECT_NE(View::viewWithTag(cell->overflowLayer(), PoiDetailBaseInfoCell::kUnderlineTag), nullptr)
                << "the row keeps its link look";
        }
        PanelStack::shared().closeAll();
    }
}

TEST_F(PoiDetailPanelTest, TheServersSiteWithoutSchemeOpensInTheBrowser)
{
    // POI 102's site from the server has no scheme, and its link is info row 3.
    PoiDetaileViewController *panel = open(102);
    tap(cellPart(panel, {1, 3}, "poiInfoLink"));
    auto *browser = qobject_cast<TovaBrowserViewController *>(panel->presentedViewController());
    ASSERT_NE(browser, nullptr);
    // The expected address is the server's base URL followed by /poi_site/102.
    EXPECT_EQ(browser->urlToLoad().toString(), server.baseUrl() + QStringLiteral("/poi_site/102"));
}

TEST_F(PoiDetailPanelTest, CloseButtonClosesOnlyThisPanel)
{
    // A second dim view with its own tag and a plain controller stand for the panel underneath.
    // Both are put on the stack through VKGuideData.
    QWidget *detailBackdrop = window.addDimView(18888, 0.8);
    auto *detail = new platform::ui::ViewController;
    VKGuideData::sharedInstance().addControllersToArray(detail);
    PoiDetaileViewController *panel = open(104);
    QPointer<QWidget> backdrop = panel->backView();
    QPointer<PoiDetaileViewController> alive = panel;
    tap(panel->view()->findChild<QWidget *>(QStringLiteral("poiCloseButton")));
    EXPECT_FALSE(stacked(panel));
    EXPECT_TRUE(stacked(detail));
    // The backdrop counts as gone when it has been deleted or is no longer on this window.
    EXPECT_TRUE(!backdrop || backdrop->window() != &window);
    EXPECT_EQ(View::viewWithTag(&window, 18888), detailBackdrop);
    // QPointer turns null once the panel is destroyed, which may happen after the event loop runs,
    // so the test waits for it.
    EXPECT_TRUE(testsupport::waitFor([&] { return alive.isNull(); })) << "the panel is let go";
}

TEST_F(PoiDetailPanelTest, CloseAllPathsLeaveTheDetailPanelBeneath)
{
    // Each path must close both the POI panel and whatever was opened over it, leaving only the
    // plain controller.
    for (const char *path : {"strip", "all-comments backdrop"}) {
        SCOPED_TRACE(path);
        // The clock is reset at the start of each pass, so the tap in the second pass is not
        // blocked by the first.
        Clock::useManual(0);
        QWidget *detailBackdrop = window.addDimView(18888, 0.8);
        auto *detail = new platform::ui::ViewController;
        VKGuideData::sharedInstance().addControllersToArray(detail);
        PoiDetaileViewController *panel = open(101);
        QPointer<QWidget> poiView = panel->view();
        if (QLatin1String(path) == QLatin1String("strip")) {
            // The header's map control pushes a map panel. A tap at 40,500 on the POI view's tap
            // area then closes everything.
            tap(headerPart(panel, "poiMapControl"));
            ASSERT_NE(top<VKMapViewController>(), nullptr) << "a map panel over the POI panel";
            tap(poiView->findChild<QWidget *>(QStringLiteral("poiTapArea")), {40, 500});
        } else {
            TableView *tableView = table(panel);
            // Scrolling to the bottom brings the footer into view so its button can be tapped.
            tableView->setContentOffset({0, tableView->contentSize().height() - tableView->height()});
            tap(tableView->tableFooterView()->findChild<QWidget *>(QStringLiteral("poiAllCommentsButton")));
            ASSERT_NE(top<PoiAllCommentViewController>(), nullptr) << "the footer opens all comments";
            tap(View::viewWithTag(&window, PoiDetaileViewController::kAllCommentsBackdropTag), {50, 500});
        }
        const auto &entries = PanelStack::shared().entries();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries.first().get(), detail);
        // None of these tagged views may stay on the window after the panels close.
        for (int tag : {19888, 17888, 1114})
            EXPECT_EQ(View::viewWithTag(&window, tag), nullptr) << tag;
        EXPECT_EQ(View::viewWithTag(&window, 18888), detailBackdrop);
        EXPECT_TRUE(!poiView || poiView->window() != &window);
        // Undoes this pass's stack entry and dim view, so the next pass starts from an empty
        // window.
        PanelStack::shared().entries().clear();
        View::removeFromSuperview(detailBackdrop);
    }
}

TEST_F(PoiDetailPanelTest, OfflineThePanelShowsItsHeaderOnlyAndItsActionsWait)
{
    Reachability::setOverride(NetworkStatus::NotReachable);
    // Without the network, the load cannot fill the panel, so open() does not wait.
    PoiDetaileViewController *panel = open(101, sample(101), false);
    EXPECT_TRUE(showsToast(&window, QStringLiteral("貌似网络有点不好，检查一下吧...")));
    // No request is made, and no activity indicator is shown either.
    EXPECT_TRUE(server.requestsTo(kDetailPath).empty());
    EXPECT_EQ(panel->poiId(), 101) << "kept for when the details come";
    // Only the header section is left. Its mini map comes from the coordinates in the dictionary,
    // not from the server.
    EXPECT_EQ(sections(panel), QStringLiteral(":1"));
    EXPECT_EQ(text(panel->view(), "poiTitleLabel"), QString());
    EXPECT_EQ(View::viewWithTag(panel->view(), Toast::kActivityTag), nullptr);
    EXPECT_NE(panel->view()->findChild<PoiHeaderView *>()->mapView(), nullptr) << "the mini map of its position";
    testsupport::Screenshots::save(&window, "poi-map", "poi-panel-offline");

    // While offline, the cover, comments and add-comment taps present nothing, push nothing and
    // show no alert.
    tap(headerPart(panel, "poiCover"));
    tap(headerPart(panel, "poiCommentButton"));
    tap(headerPart(panel, "poiAddCommentButton"));
    EXPECT_EQ(panel->presentedViewController(), nullptr);
    EXPECT_EQ(PanelStack::shared().entries().size(), 1);
    EXPECT_EQ(window.findChild<QWidget *>(QStringLiteral("alertView")), nullptr);
    // Only the map control reports the missing network, and it shows a toast on the panel's own
    // view.
    tap(headerPart(panel, "poiMapControl"));
    EXPECT_TRUE(showsToast(panel->view(), QStringLiteral("请检查网络连结")));

    // Back online, loading again fills the panel.
    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // The poiId kept from the offline open is loaded again.
    panel->loadPoiData(101);
    ASSERT_TRUE(testsupport::waitFor([panel] { return panel->isFilled(); }));
    EXPECT_EQ(text(panel->view(), "poiTitleLabel"), platform::ui::Label::isolated(QStringLiteral("埃菲尔铁塔")));
}

TEST_F(PoiDetailPanelTest, AnyAnswerButAUsableDetailSaysTheRequestFailed)
{
    using testsupport::Fault;
    const struct {
        const char *what;
        Fault fault;
        // A case with an empty answer relies only on its fault.
        QByteArray answer; // canned with HTTP 200 when not empty
    } cases[] = {
        {"HTTP 500", Fault::Error500, {}},
        {"dropped connection", Fault::Drop, {}},
        {"HTML page", Fault::Html, {}},
        {"no status", Fault::None, R"({"data":{"poiDetail":{"id":101,"chinesename":"无状态"}}})"},
        {"status 0", Fault::None, R"({"status":0,"info":"地点不存在"})"},
        {"empty detail", Fault::None, R"({"status":1,"data":{}})"},
        {"empty poiDetail", Fault::None, R"({"status":1,"data":{"poiDetail":{}}})"},
        {"null data", Fault::None, R"({"status":1,"data":null})"},
        {"array data", Fault::None, R"({"status":1,"data":[]})"},
        {"text data", Fault::None, R"({"status":1,"data":"none"})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // reset clears the previous case's fault and answer, so each case stands alone.
        server.reset();
        server.setFault(kDetailPath, c.fault);
        if (!c.answer.isEmpty())
            server.setAnswer(kDetailPath, 200, c.answer);
        PoiDetaileViewController *panel = open(101, sample(101), false);
        // The activity indicator shows while the request is out and must be gone once the failure
        // toast appears.
        EXPECT_NE(View::viewWithTag(panel->view(), Toast::kActivityTag), nullptr);
        EXPECT_TRUE(testsupport::waitFor([&] { return showsToast(panel->view(), QStringLiteral("获取数据失败")); }));
        EXPECT_EQ(View::viewWithTag(panel->view(), Toast::kActivityTag), nullptr);
        EXPECT_FALSE(panel->isFilled());
        // After a failure, only the header section remains.
        EXPECT_EQ(sections(panel), QStringLiteral(":1"));
        PanelStack::shared().closeAll();
    }
}

TEST_F(PoiDetailPanelTest, StackedPanelsEachOpenTheirOwnPoisPhotosAndComments)
{
    // The manual clock lets the cover and comments taps be spaced by exactly one second.
    Clock::useManual(0);
    PoiDetaileViewController *first = open(101);
    // The second panel uses the map backdrop tag, so its backdrop is told apart from the first
    // one's.
    PoiDetaileViewController *second = open(103, sample(103), true, PoiDetaileViewController::kMapBackdropTag);
    ASSERT_EQ(sections(second), QStringLiteral(":1 小贴士:1 点评:3"));
    tap(second->view()->findChild<QWidget *>(QStringLiteral("poiCloseButton")));
    ASSERT_FALSE(stacked(second));

    // POI 101 has 205 photos and 45 comments, 103 no photo and 4 comments.
    tap(headerPart(first, "poiCover"));
    expectPhotoBrowser(first, 101, 205);
    Clock::advance(1000);
    tap(headerPart(first, "poiCommentButton"));
    expectAllComments(101, "45");
    // Waiting lets the all-comments panel's request finish before TearDown clears the stack.
    EXPECT_TRUE(testsupport::waitForNetworkIdle()) << "the first page has come before the window goes";
}

TEST_F(PoiDetailPanelTest, EachAnswerFillsThePanelThatAskedForItThoughAnotherOpenedSince)
{
    // The stall holds both answers until both requests have reached the server.
    server.setFault(kDetailPath, testsupport::Fault::Stall);
    PoiDetaileViewController *first = open(101, sample(101), false);
    PoiDetaileViewController *second = open(103, sample(103), false, PoiDetaileViewController::kMapBackdropTag);
    ASSERT_TRUE(testsupport::waitFor([&] { return server.requestsTo(kDetailPath).size() == 2; }));
    server.setFault(kDetailPath, testsupport::Fault::None);
    // Once the stall is lifted, each panel must get its own POI's sections, whatever order the
    // answers arrive in.
    EXPECT_TRUE(testsupport::waitFor([&] { return first->isFilled() && second->isFilled(); }));
    EXPECT_EQ(sections(first), QStringLiteral(":1 基础信息:5 小贴士:1 简介:1 点评:3"));
    EXPECT_EQ(sections(second), QStringLiteral(":1 小贴士:1 点评:3"));
    for (PoiDetaileViewController *panel : {first, second})
        EXPECT_EQ(View::viewWithTag(panel->view(), Toast::kActivityTag), nullptr);
}

TEST_F(PoiDetailPanelTest, ALateAnswerForAnotherPoiIsNotShown)
{
    // Opened offline, the panel has no request of its own when another POI's answer reaches it.
    Reachability::setOverride(NetworkStatus::NotReachable);
    PoiDetaileViewController *panel = open(104, sample(104), false);
    Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    // The answer for 101 is handed straight to a panel that never asked for it. It must be
    // dropped.
    VKPoiData::sharedInstance().getPoiInfo(101, panel);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_FALSE(panel->isFilled());
    EXPECT_EQ(sections(panel), QStringLiteral(":1"));

    // Once filled with 104, the same panel must also drop a later answer for 101.
    panel->loadPoiData(104);
    ASSERT_TRUE(testsupport::waitFor([panel] { return panel->isFilled(); }));
    const QString sectionsOf104 = sections(panel);
    EXPECT_EQ(sectionsOf104, QStringLiteral(":1 基础信息:1 简介:1 点评:3"));
    VKPoiData::sharedInstance().getPoiInfo(101, panel);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(sections(panel), sectionsOf104) << "filled once";
}

TEST_F(PoiDetailPanelTest, AddCommentAsksForALoginAndOpensTheComposerOnShowCommentView)
{
    PoiDetaileViewController *panel = open(101);
    // Logged out, so the tap shows a login alert instead of the composer.
    tap(headerPart(panel, "poiAddCommentButton"));
    QWidget *alert = window.findChild<QWidget *>(QStringLiteral("alertView"));
    ASSERT_NE(alert, nullptr);
    QStringList texts;
    for (QLabel *label : alert->findChildren<QLabel *>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("您还没有登录，请先登录！")));
    auto *login = window.findChild<QPushButton *>(QStringLiteral("alertButton1"));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text(), QStringLiteral("登录"));
    login->click();
    // qWait(0) runs queued events so the click's effects land before they are checked.
    QTest::qWait(0);
    EXPECT_EQ(platform::foundation::UserDefaults::standard().stringForKey("nologinwhencomment"), QStringLiteral("1"));
    EXPECT_NE(View::viewWithTag(&window, 999), nullptr) << "the login screen's dim view";

    // After login, the showCommentView notification alone brings up the composer for the panel's
    // POI.
    LoginState::logIn(QStringLiteral("tujian"), server.accessToken());
    platform::foundation::NotificationCenter::defaultCenter().post(QStringLiteral("showCommentView"));
    PoiRateView *composer = nullptr;
    ASSERT_TRUE(testsupport::waitFor([&] { return (composer = window.findChild<PoiRateView *>()) != nullptr; }));
    EXPECT_EQ(composer->poiId(), 101);
    EXPECT_TRUE(composer->getDataFlag());
    EXPECT_EQ(composer->geometry(), QRect(92, 191, 584, 661));
    // The composer loads the reader's own comment with exactly one request.
    EXPECT_EQ(server.requestsTo(QStringLiteral("/api/poi/comment/get_one_by_user")).size(), 1u);
    EXPECT_TRUE(screenchecks::analyticsEvents().contains(
        qMakePair(QStringLiteral("poiDetailClickAddReview"), QStringLiteral("32"))));
}

TEST_F(PoiDetailPanelTest, ScreenshotOfTheFullPanel)
{
    PoiDetaileViewController *panel = open(101);
    // Waiting for the network to go idle lets images arrive before the screenshot.
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    Q_UNUSED(panel);
    testsupport::Screenshots::save(&window, "poi-map", "poi-panel-full");
}

TEST_F(PoiDetailPanelTest, ThePreviewShowsThreeCommentsAndTheFooterNeedsACover)
{
    // Five comments are announced and sent, more than the preview's three rows.
    QByteArray comments = R"("commentcounts":5,"comment_list":[)";
    for (int i = 0; i < 5; ++i)
        comments += QByteArray(i ? "," : "") + R"({"id":)" + QByteArray::number(i) + R"(,"star":7,"comment":"第)"
                    + QByteArray::number(i) + R"(条","datetime":1700000000,"user":{"username":"读者"}})";
    comments += "]";
    for (bool withCover : {true, false}) {
        SCOPED_TRACE(withCover);
        // The same comments are served with and without a cover.
        serve(comments, withCover);
        PoiDetaileViewController *panel = open(900);
        EXPECT_EQ(sections(panel), QStringLiteral(":1 点评:3"));
        QWidget *footer = table(panel)->tableFooterView();
        EXPECT_EQ(footer ? text(footer, "poiAllCommentsLabel") : QString(),
                  withCover ? QStringLiteral("查看全部5条点评") : QString());
        QWidget *badge = View::viewWithTag(panel->view(), PoiHeaderView::kPhotoBadgeTag);
        // The badge is hidden when there is no cover, and so is the footer above.
        EXPECT_EQ(badge->isVisible(), withCover) << "the header is filled only with a cover";
        PanelStack::shared().closeAll();
    }
}

// What the server sends that is no comment (neither a writer nor a text)
// makes no row, a text without a writer does, and a time no comment can have
// shows no date.
TEST_F(PoiDetailPanelTest, ThePreviewLeavesOutEntriesThatAreNoCommentAndAbsurdDates)
{
    // 2023-11-14 at noon UTC: the same day in any zone the tests run in.
    serve(R"("comment_list":[5,"text",{"id":1,"datetime":1699963200},{"id":2,"user":"小林"},
          {"id":3,"comment":"远古","datetime":-9223372036854,"user":{"username":"甲"}},
          {"id":4,"comment":"无名","datetime":"1699963200","user":"小林"},
          {"id":5,"comment":"无时","user":{"username":"丙"}}])");
    // Of the seven entries, only ids 3, 4 and 5 make rows.
    PoiDetaileViewController *panel = open(900);
    EXPECT_EQ(sections(panel), QStringLiteral(":1 点评:3"));
    // Each row gives its comment text and its expected date text. An empty date means no date is
    // shown.
    const std::pair<const char *, const char *> rows[] = {{"远古", ""}, {"无名", "2023-11-14"}, {"无时", ""}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // The time label's parent cell also holds the comment's text.
        QWidget *time = cellPart(panel, {1, row}, "userCommentTimeLabel");
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(text(time->parentWidget(), "userCommentLabel"), QString::fromUtf8(rows[row].first));
        EXPECT_EQ(qobject_cast<QLabel *>(time)->text(), QString::fromUtf8(rows[row].second));
    }
}

TEST_F(PoiDetailPanelTest, TheFooterShowsACommentCountOnlyWithinItsRange)
{
    const std::pair<const char *, const char *> cases[] = {
        {"9999", "查看全部9999条点评"}, {"10000", "查看全部点评"}, {"2147483647", "查看全部点评"}};
    for (const auto &[count, label] : cases) {
        SCOPED_TRACE(count);
        serve(QByteArray(R"("commentcounts":)") + count);
        PoiDetaileViewController *panel = open(900);
        QWidget *footer = table(panel)->tableFooterView();
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(text(footer, "poiAllCommentsLabel"), QString::fromUtf8(label));
        PanelStack::shared().closeAll();
    }
}

// A direction mark in a POI's name stays inside the name: the bar's titles
// read from the left, as the map's does.
TEST_F(PoiDetailPanelTest, ADirectionMarkInANameCannotTurnTheTitlesRight)
{
    // Both names begin with a direction mark.
    serve(R"("chinesename":"\u200f巴黎圣母院","englishname":"\u202eNotre-Dame")");
    PoiDetaileViewController *panel = open(900);
    for (const char *name : {"poiTitleLabel", "poiSubtitleLabel"}) {
        SCOPED_TRACE(name);
        auto *label = panel->view()->findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->text().isRightToLeft());
        // Drawn: the text's ink starts at the label's left edge.
        const QImage drawn = label->grab().toImage();
        int left = drawn.width();
        // Each row is scanned only left of the leftmost ink found so far, so left ends at the
        // smallest column with a pixel that is drawn and darker than gray 200.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < left; ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0 && qGray(drawn.pixel(x, y)) < 200)
                    left = x;
        // Ink that begins within the first 10 pixels means the text runs from the left edge.
        EXPECT_LT(left, 10);
    }
}

TEST_F(PoiDetailPanelTest, WithoutADictionaryThereIsNoMapAndNoLabel)
{
    // Without a dictionary, the panel has no coordinates, although its details still load.
    PoiDetaileViewController *panel = open(106, std::nullopt);
    auto *header = panel->view()->findChild<PoiHeaderView *>();
    EXPECT_EQ(header->mapView(), nullptr);
    auto *picture = header->findChild<QLabel *>(QStringLiteral("poiMapPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull()) << "the default map picture";
    // Tapping the address row shows a toast on the panel instead of pushing a map.
    tap(cellPart(panel, {1, 0}, "poiInfoLink"));
    EXPECT_TRUE(showsToast(panel->view(), QStringLiteral("没有地图数据")));
    EXPECT_EQ(top<VKMapViewController>(), nullptr);
    const auto events = screenchecks::analyticsEvents();
    // Without a category, the address event is paired with an empty string, and no "poiDetail"
    // event is recorded at all.
    EXPECT_TRUE(events.contains(qMakePair(QStringLiteral("poiDetailClickAddress"), QString())));
    EXPECT_FALSE(std::any_of(events.cbegin(), events.cend(),
                             [](const auto &event) { return event.first == QLatin1String("poiDetail"); }));
}

} // namespace
