/*
 * Tests the home screen: a sidebar of one leading Featured row, the server's categories and three
 * built-in rows, with an advertisement strip as its last section; one child screen per chosen row;
 * an update badge on the downloaded row; and a search field that replaces and restores the chosen
 * category. The fixture puts a new HomeViewController into a navigation controller on its window
 * and waits for the network to go idle. Its helpers then read sidebar cells, the visible child
 * screens, the analytics log and the search key. showHome must run before any helper, since they
 * all go through home_. serveCategories must run before it for the first answer to use the served
 * list.
 */
#include "library/HomeViewController.h"
#include "core/Toast.h"
#include "core/VKDownloadData.h"
#include "core/VKGuideCategoryData.h"
#include "core/VKGuideData.h"
#include "library/GridView.h"
#include "library/HomeAdStrip.h"
#include "library/HomeUpdateBadge.h"
#include "library/LeftTableViewCell.h"
#include "library/VKCategoryGuideViewController.h"
#include "library/VKDownloadViewController.h"
#include "library/VKMarkViewController.h"
#include "library/VKMoreViewController.h"
#include "library/VKNewestGuideViewController.h"
#include "library/VKSearchViewController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "reader/ReaderViewController.h"

#include "ServedGuides.h"

#include "support/HangDeadline.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::Clock;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

// Request path of the category list; serveCategories replaces its answer, and the first test
// checks that it was answered gzip-coded.
const QString kCategoriesPath = QStringLiteral("/api/guide_clazz/get_list");
// Titles of the three built-in rows that follow the server categories; expected title columns end
// with these.
const QStringList kBuiltInTail{QStringLiteral("已下载途笺"), QStringLiteral("我的书签"), QStringLiteral("更多内容")};

// The home screen in the program's navigation controller, over the local
// server, a fresh category store and the shared download list.
class HomeViewControllerTest : public ::testing::Test, public ServedGuides {
protected:
    // Each test starts from reloaded user defaults, a forced Wi-Fi status and a manual clock, so
    // tests can jump ahead with Clock::advance instead of waiting.
    HomeViewControllerTest()
    {
        platform::foundation::UserDefaults::standard().reload();
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        // From the real time on, so that the server's advertisements are live.
        Clock::useManual(QDateTime::currentMSecsSinceEpoch());
    }
    // Lifts the forced network status so it does not carry into other tests.
    ~HomeViewControllerTest() override { Reachability::setOverride(std::nullopt); }

    // The home screen once its category list has been answered.
    HomeViewController *showHome()
    {
        // Reads *categories_ at this point, so a test that replaces categories_ before calling
        // showHome gives the new screen a fresh store. Each call makes a new screen and a new root
        // for the window.
        home_ = new HomeViewController(*categories_, VKDownloadData::sharedInstance());
        window_.setRootViewController(new platform::ui::NavigationController(home_));
        window_.makeKeyAndVisible();
        // EXPECT rather than ASSERT: a timeout is reported, but the screen is still returned and
        // the test goes on.
        EXPECT_TRUE(testsupport::waitForNetworkIdle());
        return home_;
    }

    // Serves count categories 1..count ("分类 i", "Category i").
    void serveCategories(int count)
    {
        // One object per category with id i and its two names; count 2 gives ids 1 and 2,
        // "Category 1" and "Category 2". A count of 0 serves an empty list.
        QJsonArray list;
        for (int i = 1; i <= count; ++i)
            list.append(QJsonObject{{"id", i},
                                    {"catename", QStringLiteral("分类 %1").arg(i)},
                                    {"catename_en", QStringLiteral("Category %1").arg(i)}});
        // HTTP 200 with a compact body of the form {"status":1,"data":[...]}; later requests to
        // the path get this answer.
        server.setAnswer(kCategoriesPath, 200,
                         QJsonDocument(QJsonObject{{"status", 1}, {"data", list}}).toJson(QJsonDocument::Compact));
    }

    platform::ui::TableView *sidebar() const { return home_->tableViewLeft(); }
    // Each category is its own section, and one extra last section holds only the strip with no
    // row (checked in the first test). Subtracting it leaves the rows, counting Featured and the
    // built-ins.
    int categoryCount() const { return sidebar()->numberOfSections() - 1; }
    LeftTableViewCell *cell(int section) const
    {
        // Every category's single row is row 0 of its section; the result is null if the cell
        // there is not a LeftTableViewCell.
        return qobject_cast<LeftTableViewCell *>(sidebar()->cellForRowAtIndexPath({section, 0}));
    }
    // Takes a label getter as a member pointer so the same loop gathers titles or subtitles, one
    // per row in section order.
    QStringList column(QLabel *(LeftTableViewCell::*label)() const) const
    {
        QStringList texts;
        for (int section = 0; section < categoryCount(); ++section)
            texts << (cell(section)->*label)()->text();
        return texts;
    }
    void choose(int section)
    {
        // (80, 30) lies inside the 165×58 row. The ASSERT after the click only leaves this helper
        // on failure, not the calling test.
        QTest::mouseClick(cell(section), Qt::LeftButton, {}, QPoint(80, 30));
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
    }

    // The child screens whose views lie on the home view.
    QList<ViewController *> shownChildren() const
    {
        QList<ViewController *> shown;
        // Only direct children of the home view are counted, and hidden ones are skipped. A child
        // screen kept alive but hidden does not count as shown.
        for (QWidget *child : home_->view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (ViewController *owner = ViewController::owning(child); owner && child->isVisible())
                shown << owner;
        return shown;
    }
    template <class Child>
    Child *onlyChild() const
    {
        const QList<ViewController *> shown = shownChildren();
        // Null when no child or several are shown, or when the only one is of another type, so a
        // non-null result proves both that it is the only child and its type.
        return shown.size() == 1 ? qobject_cast<Child *>(shown.first()) : nullptr;
    }
    // The rows showing the highlight of the remembered category.
    QList<int> highlightedRows() const
    {
        // A cell counts as highlighted when it has a background view.
        QList<int> rows;
        for (int section = 0; section < categoryCount(); ++section)
            if (cell(section)->backgroundView())
                rows << section;
        return rows;
    }

    // The last analytics event: its name and label.
    static QStringList lastEvent()
    {
        // A missing or unreadable log gives an empty list, as does a log with no event entry.
        QFile file(platform::foundation::Folders::caches() + QStringLiteral("/analytics.jsonl"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList event;
        // Keeps the last line whose kind is "event". A line that is not a JSON object parses to an
        // empty object and is passed over.
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry[QStringLiteral("kind")] == QStringLiteral("event"))
                event =
                    QStringList{entry[QStringLiteral("name")].toString(), entry[QStringLiteral("label")].toString()};
        }
        return event;
    }

    QLineEdit *searchField() const { return home_->searchBar()->findChild<QLineEdit *>(); }
    void beginSearch() { QTest::mouseClick(searchField(), Qt::LeftButton); }
    // Drops any search an earlier test left behind: a non-empty text
    // cleared again forgets it, whatever was held before.
    void forgetLastSearch()
    {
        beginSearch();
        // Typing then erasing one character takes the field from non-empty back to empty, which is
        // the transition that drops a held search.
        typeText(QStringLiteral("x"));
        QTest::keyClick(searchField(), Qt::Key_Backspace);
    }
    // Typed key by key, as a keyboard or an input method hands it over.
    void typeText(const QString &text)
    {
        // One key press per character, with no key code and the character as its text, and no
        // release event. The field gets text the way an input method would hand it over.
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(searchField(), &press);
        }
    }
    std::optional<QString> searchKey() const
    {
        auto *search = onlyChild<VKSearchViewController>();
        // Three outcomes: a marker string when the search screen is not the only child, nullopt
        // while it shows its prompt, and otherwise its key. The marker makes a check against
        // nullopt fail when no search screen is up.
        return search ? search->searchKey() : std::optional<QString>(QStringLiteral("(no search screen)"));
    }

    // Replaced by tests before showHome when a case needs a store with no saved category list.
    std::unique_ptr<VKGuideCategoryData> categories_ = std::make_unique<VKGuideCategoryData>();
    platform::ui::Window window_;
    // Null until showHome; every helper dereferences it.
    HomeViewController *home_ = nullptr;
};

TEST_F(HomeViewControllerTest, SidebarFramesTheServerCategoriesWithTheBuiltInOnesAndTheStrip)
{
    const struct {
        // The local server's own catalogue is four continents; a non-zero count serves that many
        // generated categories instead.
        int served; // 0: the local server's own catalogue
        QStringList serverTitles;
        QStringList serverSubtitles;
    } cases[] = {
        {0,
         {QStringLiteral("欧洲"), QStringLiteral("亚洲"), QStringLiteral("美洲"), QStringLiteral("大洋洲")},
         {QStringLiteral("Europe"), QStringLiteral("Asia"), QStringLiteral("Americas"), QStringLiteral("Oceania")}},
        {10, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.served);
        QStringList titles = c.serverTitles;
        QStringList subtitles = c.serverSubtitles;
        // serverTitles is empty for the generated case, so the expected names come wholly from
        // this loop.
        if (c.served) {
            serveCategories(c.served);
            for (int i = 1; i <= c.served; ++i) {
                titles << QStringLiteral("分类 %1").arg(i);
                subtitles << QStringLiteral("Category %1").arg(i);
            }
        }
        Clock::advance(101'000); // past the refresh window of the case before
        // A fresh store, so the list saved by the case before cannot stand in for the server's
        // answer.
        categories_ = std::make_unique<VKGuideCategoryData>();
        showHome();

        // Featured plus three built-ins add 4: the continents give n = 8, and ten served
        // categories give 14.
        const int n = int(titles.size()) + 4;
        ASSERT_EQ(categoryCount(), n);
        EXPECT_EQ(sidebar()->geometry(), QRect(0, 45, 165, 960));
        // Section n is the strip's, one past the last category.
        EXPECT_EQ(sidebar()->numberOfRowsInSection(n), 0) << "the strip's section has no row";
        EXPECT_EQ(column(&LeftTableViewCell::titleLabel),
                  QStringList{QStringLiteral("推荐途笺")} + titles + kBuiltInTail);
        const QStringList subtitleTail{QStringLiteral("Download"), QStringLiteral("Bookmark"),
                                       QStringLiteral("More Info")};
        EXPECT_EQ(column(&LeftTableViewCell::subTitleLabel),
                  QStringList{QStringLiteral("Featured")} + subtitles + subtitleTail);
        for (int section = 0; section < n; ++section) {
            // Section 0 has no header; every other header is 2 high.
            EXPECT_EQ(sidebar()->rectForRowAtIndexPath({section, 0}), QRect(0, section * 60, 165, 58)) << section;
            // Only the three built-in rows, sections n-3 to n-1, show an icon.
            EXPECT_EQ(cell(section)->iconView()->isVisible(), section >= n - 3) << section;
        }
        EXPECT_EQ(cell(n - 3)->iconView()->geometry(), QRect(13, 13, 24, 24));
        EXPECT_EQ(cell(1)->titleLabel()->geometry(), QRect(43, 5, 122, 30));
        EXPECT_EQ(cell(1)->subTitleLabel()->geometry(), QRect(43, 29, 122, 21));

        // Separators above the last three categories and above the strip.
        QList<int> separatorTops;
        // Separators are found by object name and mapped into content coordinates. They are sorted
        // because the search order is not the visual order.
        for (QWidget *separator : sidebar()->contentView()->findChildren<QWidget *>(QStringLiteral("fengge")))
            if (separator->isVisible())
                separatorTops << separator->mapTo(sidebar()->contentView(), QPoint()).y();
        std::sort(separatorTops.begin(), separatorTops.end());
        // Each separator sits 2 above a row or the strip. With n = 8 the tops are 298, 358, 418
        // and 478.
        EXPECT_EQ(separatorTops, (QList<int>{60 * (n - 3) - 2, 60 * (n - 2) - 2, 60 * (n - 1) - 2, 60 * n - 2}));
        const auto strips = sidebar()->contentView()->findChildren<HomeAdStrip *>();
        ASSERT_EQ(strips.size(), 1);
        // The strip starts right after the last row: y = 480 when n = 8.
        EXPECT_EQ(strips.first()->geometry(), QRect(0, 60 * n, 165, 165)) << "the last footer, 165 high";

        // The badge sits on the downloaded row, wherever it falls.
        EXPECT_EQ(home_->updateBadge()->geometry(), QRect(136, 60 * (n - 3) + 2, 20, 20));
        EXPECT_FALSE(home_->updateBadge()->isVisible()) << "nothing to update";

        // The advertisement and compression checks run only against the server's own catalogue.
        if (c.served)
            continue;
        // An advertisement counts as shown once its first page button exists and no longer lets
        // mouse events pass through.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto *page = strips.first()->pageButton(0);
                return page && !page->testAttribute(Qt::WA_TransparentForMouseEvents);
            },
            testsupport::kHangDeadlineMs))
            << "the first advertisement shows";
        testsupport::Screenshots::save(&window_, QStringLiteral("library"), QStringLiteral("home-newest"));
        // The screen was filled from the server's own answers, which come compressed as the program asks.
        for (const QString path : {kCategoriesPath, QStringLiteral("/api/guide/get_all")}) {
            const auto asked = server.requestsTo(path);
            ASSERT_FALSE(asked.empty()) << path.toStdString();
            EXPECT_EQ(server.answerCoding(asked.back()), QStringLiteral("gzip")) << path.toStdString();
        }
    }
}

TEST(HomeUpdateBadge, CountsUpToNinetyNineBesideTheRow)
{
    // Counts above 99 are shown as "99".
    const struct {
        qsizetype count;
        const char *text;
    } texts[] = {{1, "1"}, {99, "99"}, {100, "99"}, {150, "99"}};
    for (const auto &t : texts)
        EXPECT_EQ(HomeUpdateBadge::text(t.count), QString::fromLatin1(t.text)) << t.count;
    // Eight server categories put the downloaded row at 540: the badge at 542.
    EXPECT_EQ(HomeUpdateBadge::frameOnRow(QRect(0, 540, 165, 58)), QRect(136, 542, 20, 20));
    EXPECT_EQ(HomeUpdateBadge::frameOnRow(QRect(0, 300, 165, 58)), QRect(136, 302, 20, 20));
}

TEST_F(HomeViewControllerTest, EachCategoryShowsItsOneChildScreen)
{
    showHome();
    // Section 0 is chosen at start, so the newest screen is already up before any click.
    auto *newest = onlyChild<VKNewestGuideViewController>();
    ASSERT_TRUE(newest) << "the first category at start";
    EXPECT_EQ(highlightedRows(), QList<int>{0});

    // Each case gives a row, the class it must show, that view's frame, and the analytics event
    // with its label. The list ends on section 0 so the newest screen made at start is met again.
    const struct {
        int section;
        const char *child;
        QRect frame;
        QStringList event;
    } cases[] = {
        {1, "VKCategoryGuideViewController", {170, 44, 598, 960}, {"mainClickCatalog", "欧洲"}},
        {3, "VKCategoryGuideViewController", {170, 44, 598, 960}, {"mainClickCatalog", "美洲"}},
        {5, "VKDownloadViewController", {170, 44, 598, 960}, {"mainClickDownloaded", ""}},
        {6, "VKMarkViewController", VKMarkViewController::frameInHome, {"mainClickBookmark", ""}},
        {7, "VKMoreViewController", {170, 44, 598, 960}, {"mainClickMoreInfo", ""}},
        {0, "VKNewestGuideViewController", {170, 44, 598, 960}, {"mainClickNew", ""}},
    };
    // Class name to the first instance seen, seeded with the start screen, so that returning to a
    // row must reuse its screen.
    QHash<QString, ViewController *> made{{"VKNewestGuideViewController", newest}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.child);
        // Text is put in the field before each click so the check after it can see that choosing
        // empties the field.
        home_->searchBar()->setText(QStringLiteral("巴黎"));
        choose(c.section);
        const QList<ViewController *> shown = shownChildren();
        ASSERT_EQ(shown.size(), 1);
        ViewController *child = shown.first();
        EXPECT_STREQ(child->metaObject()->className(), c.child);
        EXPECT_EQ(child->view()->geometry(), c.frame);
        EXPECT_EQ(lastEvent(), c.event);
        EXPECT_EQ(highlightedRows(), QList<int>{c.section});
        EXPECT_EQ(sidebar()->indexPathForSelectedRow(), (platform::ui::IndexPath{c.section, 0}));
        EXPECT_EQ(home_->searchBar()->text(), QString()) << "choosing a row empties the search field";
        // value() returns child itself for a class not seen yet, so a first sighting passes and a
        // later one must be the same object.
        EXPECT_EQ(made.value(c.child, child), child) << "each child is made once";
        made.insert(c.child, child);
        if (auto *list = qobject_cast<VKCategoryGuideViewController *>(child)) {
            // The expectation ties each listed category's id to its section number, 1 for the
            // first continent row and 3 for the third.
            EXPECT_EQ(list->category()->categoryId.toInt(), c.section);
            if (c.section == 1)
                testsupport::Screenshots::save(&window_, QStringLiteral("library"), QStringLiteral("home-category"));
        }
        if (c.section == 6)
            testsupport::Screenshots::save(&window_, QStringLiteral("library"), QStringLiteral("home-bookmarks"));
    }
}

TEST_F(HomeViewControllerTest, ChoosingARowArchivesTheDownloadList)
{
    showHome();
    // The record is appended to the shared list without any save call of its own.
    VKDownloadData::sharedInstance().getDownloadGuideList().append(record(42));
    choose(2);
    // A newly built VKDownloadData, not the shared one, reads back what was stored, so one entry
    // here means choosing a row stored the list.
    EXPECT_EQ(VKDownloadData().getDownloadGuideList().size(), 1);
}

TEST_F(HomeViewControllerTest, AShorterListBringsBackTheFirstCategory)
{
    serveCategories(10);
    showHome();
    // Ten categories plus Featured and three built-ins: 14 sections, the bookmark row being
    // section 12.
    ASSERT_EQ(categoryCount(), 14);
    serveCategories(2);
    // The next answer serves two categories, and moving past the refresh window makes the next
    // choice fetch it.
    Clock::advance(101'000);

    choose(12); // 我的书签, past the end of the list the refresh brings
    // Two categories give 6 sections, so the bookmark row chosen at 12 no longer exists, and the
    // screen falls back to section 0.
    ASSERT_EQ(categoryCount(), 6);
    EXPECT_TRUE(onlyChild<VKNewestGuideViewController>());
    EXPECT_EQ(highlightedRows(), QList<int>{0});
    // Downloaded is now section 3: y = 183 - 1 = 182 by the 60-per-row layout plus 2.
    EXPECT_EQ(home_->updateBadge()->geometry(), QRect(136, 60 * 3 + 2, 20, 20)) << "moved with the downloaded row";
}

TEST_F(HomeViewControllerTest, AFailedRefreshWithoutAStoredListSaysSo)
{
    // Two ways to fail: the server answering 500 for the category path, and the server stopped
    // outright.
    const std::function<void()> failures[] = {
        [this] { server.setFault(kCategoriesPath, testsupport::Fault::Error500); },
        [this] { server.stop(); },
    };
    for (const auto &fail : failures) {
        fail();
        // A fresh store holds no saved list, so only Featured and the built-ins remain after the
        // failure.
        categories_ = std::make_unique<VKGuideCategoryData>();
        showHome();
        EXPECT_EQ(column(&LeftTableViewCell::titleLabel), QStringList{QStringLiteral("推荐途笺")} + kBuiltInTail);
        // The toast is found by its tag on the home view, and its label carries the failure text.
        QWidget *toast = View::viewWithTag(home_->view(), Toast::kToastTag);
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->findChild<QLabel *>()->text(), QStringLiteral("获取网络数据失败"));
        EXPECT_TRUE(onlyChild<VKNewestGuideViewController>());
    }
}

TEST_F(HomeViewControllerTest, BadgeCountsTheDownloadedGuidesWithANewerEdition)
{
    showHome();
    // Update time of catalogue guide 1; records set one below it count as an older edition.
    const qint64 published = catalogued(1)->guideUpdateTime.toLongLong();
    // A download-list record of the guide id at that update time.
    const auto listed = [this](int id, qint64 updateTime) {
        auto guide = record(id);
        guide->guideUpdateTime = updateTime;
        return guide;
    };
    // Each case gives the numbers of records with an older edition, the current one, and an id not
    // in the catalogue, plus the badge text. Only older editions of catalogued guides are counted:
    // 3 older and 1 current show "3", 150 show "99", and the unknown id alone hides the badge.
    const struct {
        const char *name;
        int older;
        int current;
        int unknown;
        const char *text; // null: hidden
    } cases[] = {
        {"none older", 0, 2, 0, nullptr},
        {"three", 3, 1, 0, "3"},
        {"a hundred and fifty", 150, 0, 0, "99"},
        {"not in the catalogue", 0, 0, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VKGuideList &list = VKDownloadData::sharedInstance().getDownloadGuideList();
        // Cleared each case so that records do not add up across cases.
        list.clear();
        for (int i = 0; i < c.older; ++i)
            list.append(listed(1, published - 1));
        for (int i = 0; i < c.current; ++i)
            list.append(listed(1, published));
        for (int i = 0; i < c.unknown; ++i)
            list.append(listed(987654, 1));
        // The badge is checked right after the post, so the recount is expected to happen during
        // the post itself.
        platform::foundation::NotificationCenter::defaultCenter().post(
            QStringLiteral("refreshUpdatedLabelNumberNotification"));
        HomeUpdateBadge *badge = home_->updateBadge();
        EXPECT_EQ(badge->isVisible(), c.text != nullptr);
        if (c.text)
            EXPECT_EQ(badge->numberLabel()->text(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(home_->updateBadge()->parentWidget(), sidebar()->contentView()) << "scrolls with the rows";
}

TEST_F(HomeViewControllerTest, TheDownloadedListOffersUpdateAllEachTimeItComesOnScreen)
{
    showHome();
    auto guide = record(1);
    // One below the catalogue's update time, so this downloaded guide has a newer edition.
    guide->guideUpdateTime = catalogued(1)->guideUpdateTime.toLongLong() - 1;
    VKGuideList &list = VKDownloadData::sharedInstance().getDownloadGuideList();
    list = {guide};
    // With this default set to true, the downloaded screen is expected to show its update-all bar.
    platform::foundation::UserDefaults::standard().setObject(VKDownloadViewController::kUpdateAllGuideKey, true);
    choose(5);
    auto *downloaded = onlyChild<VKDownloadViewController>();
    ASSERT_TRUE(downloaded);
    EXPECT_NE(downloaded->gridView()->tableHeaderView(), nullptr) << "the update-all bar";
    choose(0);
    // The same screen object is kept; leaving it takes the bar off, and coming back shows it
    // again.
    EXPECT_EQ(downloaded->gridView()->tableHeaderView(), nullptr) << "gone with the list";
    choose(5);
    EXPECT_NE(downloaded->gridView()->tableHeaderView(), nullptr) << "back with the list";
    // Empties the shared list so later tests start without this record.
    list.clear();
}

TEST_F(HomeViewControllerTest, SearchFollowsTheTextAndGivesWayWhenItIsCleared)
{
    showHome();
    choose(2);
    // Clears any search an earlier test held, so clearing text below returns to category 2 instead
    // of something older.
    forgetLastSearch();
    ASSERT_TRUE(onlyChild<VKCategoryGuideViewController>());

    beginSearch();
    EXPECT_EQ(lastEvent(), (QStringList{"mainClickSearch", ""}));
    EXPECT_EQ(searchKey(), std::nullopt) << "the search screen alone, with its prompt";
    EXPECT_EQ(highlightedRows(), QList<int>{});
    EXPECT_TRUE(home_->searchBar()->isFirstResponder());

    // The field now holds two spaces, and the search screen keeps its prompt.
    typeText(QStringLiteral("  "));
    EXPECT_EQ(searchKey(), std::nullopt) << "white space searches nothing";
    // Appended to the spaces: text "  巴黎 ", trimmed to the key "巴黎".
    typeText(QStringLiteral("巴黎 "));
    EXPECT_EQ(searchKey(), QStringLiteral("巴黎"));
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    testsupport::Screenshots::save(&window_, QStringLiteral("library"), QStringLiteral("home-search"));

    // Each backspace drops the last character: "  巴黎" keeps the key "巴黎", "  巴" gives "巴", and "
    // " trims to nothing.
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    EXPECT_EQ(searchKey(), QStringLiteral("巴黎")) << "trimmed";
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    EXPECT_EQ(searchKey(), QStringLiteral("巴"));
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    // The trimmed text went empty while a key was held, so the search gives way even though two
    // spaces remain in the field.
    auto *list = onlyChild<VKCategoryGuideViewController>();
    ASSERT_TRUE(list) << "the remembered category comes back";
    EXPECT_EQ(list->category()->categoryId.toInt(), 2);
    EXPECT_EQ(highlightedRows(), QList<int>{2});
    EXPECT_FALSE(home_->searchBar()->isFirstResponder());

    // Nothing was held any more: clearing a text of spaces keeps the search screen.
    beginSearch();
    // One space then a backspace: the field empties, but with no key held the search screen and
    // keyboard stay.
    typeText(QStringLiteral(" "));
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    EXPECT_EQ(searchKey(), std::nullopt);
    EXPECT_TRUE(home_->searchBar()->isFirstResponder());
}

TEST_F(HomeViewControllerTest, ReturnPutsTheKeyboardAwayOnlyWithText)
{
    showHome();
    forgetLastSearch();
    beginSearch();
    // Return on an empty field leaves the keyboard up.
    QTest::keyClick(searchField(), Qt::Key_Return);
    EXPECT_TRUE(home_->searchBar()->isFirstResponder()) << "not offered on an empty field";

    typeText(QStringLiteral("paris"));
    // With text, Return puts the keyboard away but keeps both the key and the field's text.
    QTest::keyClick(searchField(), Qt::Key_Return);
    EXPECT_FALSE(home_->searchBar()->isFirstResponder());
    EXPECT_EQ(searchKey(), QStringLiteral("paris"));
    EXPECT_EQ(home_->searchBar()->text(), QStringLiteral("paris"));

    // Entering the field again starts over with the prompt.
    beginSearch();
    // Tapping back into the field resets the search screen to its prompt.
    EXPECT_EQ(searchKey(), std::nullopt);
    EXPECT_TRUE(home_->searchBar()->isFirstResponder());
}

TEST_F(HomeViewControllerTest, TapsOutsideTheFieldAndGuideTilesPutTheKeyboardAway)
{
    showHome();
    beginSearch();
    ASSERT_TRUE(home_->searchBar()->isFirstResponder()) << "the field's own tap keeps it";
    // The view found by object name stands outside the field; a tap on it resigns the field.
    QTest::mouseClick(home_->view()->findChild<QWidget *>(QStringLiteral("titlelogo")), Qt::LeftButton);
    EXPECT_FALSE(home_->searchBar()->isFirstResponder());

    beginSearch();
    // The same notification name is what resigns the field when a guide tile is tapped.
    platform::foundation::NotificationCenter::defaultCenter().post(QStringLiteral("ResignSearchBar"));
    EXPECT_FALSE(home_->searchBar()->isFirstResponder());
}

TEST_F(HomeViewControllerTest, ClosingTheReaderShowsTheRememberedCategoryAgain)
{
    // A downloaded guide from the served catalogue for the reader to open.
    const auto guide = downloaded(1);
    showHome();
    choose(1);
    forgetLastSearch();
    beginSearch();
    typeText(QStringLiteral("paris"));
    auto *search = onlyChild<VKSearchViewController>();
    ASSERT_TRUE(search);

    search->showReadViewController(guide);
    auto *reader = qobject_cast<ReaderViewController *>(home_->presentedViewController());
    ASSERT_TRUE(reader);
    // The done button is called directly with null arguments.
    reader->doneButton(nullptr, nullptr);
    EXPECT_EQ(home_->presentedViewController(), nullptr);
    // Closing the reader drops the search list and shows again the category chosen before the
    // search, row 1.
    auto *list = onlyChild<VKCategoryGuideViewController>();
    ASSERT_TRUE(list) << "the search list gives way";
    EXPECT_EQ(list->category()->categoryId.toInt(), 1);
    EXPECT_EQ(highlightedRows(), QList<int>{1});
}

} // namespace
