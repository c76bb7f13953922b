/*
 * Tests the map panel and the POI detail panel laid on a shown window. Reachability is forced to
 * Wi-Fi for each test and reset afterwards, and VKGuideData's shared controller stack is cleared
 * after each test. open() adds a dim backdrop, hands it to the panel, adds the panel as a
 * controller so its appear hooks run, moves it to its x, and pushes it on the stack. Tests then
 * check geometry and labels, and which panels, backdrops and tagged views leave the window and the
 * stack after back, close, Escape or tap actions. Removed views leave the window at once but are
 * deleted later, so the checks use QPointer and window membership.
 */
#include "core/Toast.h"
#include "core/VKGuideData.h"
#include "platform/net/Reachability.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PoiDetaileViewController.h"
#include "poi/VKMapViewController.h"
#include "support/HangDeadline.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::View;
using platform::ui::Window;

namespace {

class PoiPanelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        // Forcing Wi-Fi lets loadPoiData take its online path in every test that does not set its
        // own status.
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
    }
    void TearDown() override
    {
        // The stack is a shared singleton, so clearing it keeps panels from one test out of the
        // next.
        VKGuideData::sharedInstance().removeAllControllersArray();
        Reachability::setOverride(std::nullopt);
    }

    static PoiInfo paris()
    {
        return {{"poiId", "7"},
                {"cateid", "77"},
                {"lat", "48.85"},
                {"lng", "2.35"},
                {"_chineseTitle", "埃菲尔铁塔"},
                {"_englishTitle", "Eiffel Tower"}};
    }
    static PoiList entries()
    {
        PoiList list;
        for (const char *name : {"卢浮宫", "凯旋门"}) {
            auto entry = std::make_shared<PoiListEntry>();
            entry->chineseName = QString::fromUtf8(name);
            entry->englishName = QStringLiteral("Sight");
            list.append(entry);
        }
        return list;
    }
    // Laid on the window as the reader lays it, at its open position.
    template <class Panel>
    Panel *open(Panel *panel, int backdropTag, int x)
    {
        // The backdrop covers 768 by 1044 with the given tag and 0.8 dimming.
        QWidget *backdrop = window.addDimView(backdropTag, 0.8, {0, 0, 768, 1044});
        panel->setBackView(backdrop);
        // As a controller, as the panel stack lays panels: their appear hooks run.
        window.addSubview(static_cast<platform::ui::ViewController *>(panel));
        // Only x is set; y stays where the panel placed its own view.
        panel->view()->move(x, panel->view()->y());
        VKGuideData::sharedInstance().addControllersToArray(panel);
        return panel;
    }
    static QString text(QWidget *root, const char *name)
    {
        auto *label = root->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QString();
    }
    // Removed views leave the window at once and are deleted later.
    bool onWindow(const QPointer<QWidget> &view) const { return view && view->window() == &window; }
    static bool stacked(QObject *panel)
    {
        // Compares the raw panel pointer with each stack entry's get().
        const auto &stack = VKGuideData::sharedInstance().getControllersArray();
        return std::any_of(stack.cbegin(), stack.cend(), [panel](const auto &entry) { return entry.get() == panel; });
    }
    static void click(QWidget *root, const char *name, QPoint at = {})
    {
        auto *target = root->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(target, nullptr) << name;
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
    }

    testsupport::TempHome home;
    Window window;
};

TEST_F(PoiPanelsTest, MapPanelShowsItsTopBarTitleAndPins)
{
    auto *map = new VKMapViewController;
    map->initPinarray({});
    // Passing an empty list leaves the pin array empty.
    EXPECT_TRUE(map->pinArray().isEmpty()) << "an empty list is ignored";
    map->initPinarray(entries());
    open(map, 0, 100);
    map->setNavigationTitle(QStringLiteral("巴黎"));

    QWidget *view = map->view();
    EXPECT_EQ(view->geometry(), QRect(100, 20, 768, 1004));
    EXPECT_EQ(view->findChild<QWidget *>("mapTopBar")->geometry(), QRect(0, 0, 668, 57));
    EXPECT_EQ(view->findChild<QWidget *>("mapBackButton")->geometry(), QRect(15, 9, 40, 40));
    EXPECT_EQ(view->findChild<QWidget *>("mapTitleLabel")->geometry(), QRect(70, 16, 500, 26));
    // U+2068 and U+2069 isolate the guide's name from the text that follows it.
    EXPECT_EQ(text(view, "mapTitleLabel"), QStringLiteral("\u2068巴黎\u2069地图")) << "the guide's name isolated";
    EXPECT_EQ(map->pinArray().size(), 2);
    EXPECT_EQ(map->mapView()->annotations(), map->pinArray());

    map->initPinarrayWithDic(paris());
    // One-POI mode replaces the two pins from entries() with a single pin.
    EXPECT_EQ(map->pinArray().size(), 1) << "one-POI mode replaces the pins";
}

TEST_F(PoiPanelsTest, BackButtonTakesTheMapPanelAndItsBackdropAway)
{
    auto *map = open(new VKMapViewController, 0, 100);
    QPointer<QWidget> backdrop = map->backView();
    QPointer<VKMapViewController> alive = map;
    click(map->view(), "mapBackButton");
    EXPECT_FALSE(stacked(map));
    EXPECT_FALSE(onWindow(backdrop));
    EXPECT_FALSE(onWindow(map->view()));
    // The controller is deleted later, so the test waits for the pointer to clear, up to the hang
    // deadline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, testsupport::kHangDeadlineMs)) << "the panel is let go";
}

TEST_F(PoiPanelsTest, PoiPanelShowsItsCardWhileItsDetailsAreOnTheirWay)
{
    auto *poi = open(new PoiDetaileViewController(paris()), PoiDetaileViewController::kReaderBackdropTag, 0);
    poi->loadPoiData(7);
    QWidget *view = poi->view();
    // The panel is opened at x 0, and its card starts at 99 inside it.
    EXPECT_EQ(view->findChild<QWidget *>("poiCard")->geometry(), QRect(99, 0, 668, 1024));
    EXPECT_EQ(view->findChild<QWidget *>("poiCloseButton")->geometry(), QRect(20, 7, 40, 40));
    EXPECT_TRUE(text(view, "poiTitleLabel").isEmpty()) << "the names come with the details";
    EXPECT_NE(View::viewWithTag(view, Toast::kActivityTag), nullptr) << "the details are on their way";
}

TEST_F(PoiPanelsTest, OfflineLoadingSaysSoOnTheWindow)
{
    // Set before loading, so the offline path runs.
    Reachability::setOverride(NetworkStatus::NotReachable);
    // Not opened, so the stack and the backdrops are untouched; the toast goes onto the window,
    // not the panel.
    PoiDetaileViewController poi(paris());
    poi.loadPoiData(7);
    QWidget *toast = View::viewWithTag(&window, Toast::kToastTag);
    ASSERT_NE(toast, nullptr);
    const auto labels = toast->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [](QLabel *label) {
        return label->text() == QStringLiteral("貌似网络有点不好，检查一下吧...");
    }));
    // No activity indicator is shown when offline.
    EXPECT_EQ(View::viewWithTag(poi.view(), Toast::kActivityTag), nullptr);
}

TEST_F(PoiPanelsTest, TapLeftOfTheCardClosesMapAndPoiPanelsButLeavesTheDetailPanel)
{
    // The detail panel is set up by hand, with a backdrop tagged 18888 and a bare controller on
    // the stack, below the all-comments backdrop, the map panel and the POI panel.
    QWidget *detailBackdrop = window.addDimView(18888, 0.8);
    auto *detail = new platform::ui::ViewController;
    VKGuideData::sharedInstance().addControllersToArray(detail);
    window.addDimView(PoiDetaileViewController::kAllCommentsBackdropTag, 0.8);
    auto *map = open(new VKMapViewController, 0, 100);
    QPointer<QWidget> mapBackdrop = map->backView();
    auto *poi = open(new PoiDetaileViewController(paris()), PoiDetaileViewController::kMapBackdropTag, 0);
    QPointer<QWidget> poiView = poi->view();

    // x 40 lies left of the card, which starts at 99.
    click(poi->view(), "poiTapArea", {40, 500});

    // All three tags must be gone from the window after the tap.
    for (int tag : {19888, 17888, 1114})
        EXPECT_EQ(View::viewWithTag(&window, tag), nullptr) << tag;
    EXPECT_EQ(View::viewWithTag(&window, 18888), detailBackdrop);
    EXPECT_FALSE(onWindow(mapBackdrop));
    EXPECT_FALSE(onWindow(poiView));
    const auto &stack = VKGuideData::sharedInstance().getControllersArray();
    // Only the hand-made detail controller remains on the stack.
    ASSERT_EQ(stack.size(), 1);
    EXPECT_EQ(stack.first().get(), detail);
}

TEST_F(PoiPanelsTest, PoiPanelCloseButtonClosesOnlyItself)
{
    auto *map = open(new VKMapViewController, 0, 100);
    auto *poi = open(new PoiDetaileViewController(paris()), PoiDetaileViewController::kMapBackdropTag, 0);
    click(poi->view(), "poiCloseButton");
    EXPECT_FALSE(stacked(poi));
    EXPECT_TRUE(stacked(map));
    // Closing the POI panel also removes its map backdrop, while the map panel stays stacked.
    EXPECT_EQ(View::viewWithTag(&window, PoiDetaileViewController::kMapBackdropTag), nullptr);
}

TEST_F(PoiPanelsTest, EscapeClosesThePoiPanelAndThenTheMapAsTheirButtonsDo)
{
    auto *map = open(new VKMapViewController, 0, 100);
    auto *poi = open(new PoiDetaileViewController(paris()), PoiDetaileViewController::kMapBackdropTag, 0);
    const QPointer<QWidget> mapView = map->view();
    // The first Escape closes the topmost panel, the POI panel, and leaves the map panel stacked.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(stacked(poi));
    EXPECT_TRUE(stacked(map));
    // A second Escape then closes the map panel, and its view leaves the window.
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(stacked(map));
    EXPECT_FALSE(onWindow(mapView));
}

} // namespace
