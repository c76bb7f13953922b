/*
 * Exercises the all-comments screen, PoiAllCommentViewController, against the sample POI server of
 * the PoiServerTest fixture, which also provides the window, logIn, postOwnComment, toast and the
 * credential check. open starts the screen as the POI panel does, advances the manual clock 300
 * milliseconds and waits for the first page. Later pages are requested with a max_id and are
 * counted through the server's request log. The tests cover the empty state, the placement of the
 * user's own comment, paging and its end, failed or malformed answers, and leaving the screen
 * while a load is pending or answered late.
 */
#include "PoiServerFixture.h"

#include "core/VKGuideData.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Images.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/TableViewCell.h"
#include "poi/PoiAllCommentViewController.h"
#include "poi/PoiCommentCell.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/Screenshots.h"
#include "support/Wheel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

using platform::foundation::Clock;
using platform::ui::Images;
using platform::ui::PanelStack;
using platform::ui::View;

namespace {

// The request path the server logs for every page, used for counting pages and for injecting
// faults and answers.
const QString kPagePath = QStringLiteral("/api/poi_comment/get_list");
// The server's sample POIs by their comments.
constexpr int SamplePoiMostComments = 101; // 45
// The names give each sample POI's comment count; for the POI with the most comments the count is
// written on its line.
constexpr int SamplePoiTwentyComments = 102;
constexpr int SamplePoiFourComments = 103;
constexpr int SamplePoiThreeComments = 104;

QJsonObject commentJson(int id, const QString &name)
{
    // Every generated comment has six stars, an empty avatar and the same time; its text carries
    // its id.
    return {{"id", id},
            {"user", QJsonObject{{"username", name}, {"avatar", ""}}},
            {"comment", QStringLiteral("第%1条点评").arg(id)},
            {"star", 6},
            {"datetime", 1367366400}};
}

// A page answer of comments with these ids; with an own name, the first of them
// is that user's, and the answer carries it as the own comment too.
QByteArray commentPage(const QList<int> &ids, const QString &ownName = {})
{
    // The first comment takes ownName when one is given. A total of 100000 keeps the total from
    // ever ending the paging by itself.
    QJsonArray list;
    for (int id : ids)
        list.append(commentJson(id, list.isEmpty() && !ownName.isEmpty() ? ownName : QStringLiteral("旅人%1").arg(id)));
    QJsonObject data{{"total_number", 100000}, {"list", list}};
    if (!ownName.isEmpty())
        data.insert("one", commentJson(ids.first(), ownName));
    return QJsonDocument(QJsonObject{{"status", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QList<int> idsFrom(int first, int count, int step)
{
    // For example, idsFrom(120, 20, −1) gives 120 down to 101.
    QList<int> ids;
    for (int i = 0; i < count; ++i)
        ids.append(first + i * step);
    return ids;
}

class PoiAllCommentTest : public PoiServerTest {
protected:
    void TearDown() override
    {
        PanelStack::shared().closeAll();
        PoiServerTest::TearDown();
    }

    // Opens the screen as the POI panel does and waits for its first page.
    void open(int poiId, const QString &count)
    {
        screen = PoiAllCommentViewController::open(poiId, count, {});
        Clock::advance(300);
        waitForPages(1);
    }
    // Waits until the server has had pages requests and the last one answered.
    void waitForPages(std::size_t pages)
    {
        // The wait requires enough requests, a screen still alive and no load running; the exact
        // count checked afterwards then fails on any extra request.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.requestsTo(kPagePath).size() >= pages && screen && !screen->isLoadingPage(); },
            testsupport::kHangDeadlineMs));
        EXPECT_EQ(server.requestsTo(kPagePath).size(), pages);
    }
    // Wheel turns over the table until its last row is in sight.
    void scrollToEnd() { ASSERT_TRUE(testsupport::wheelToEnd(screen->tableView())); }
    QString footerText() const
    {
        // The footer's text is the label tagged 1, and the result is empty when there is none.
        auto *label = qobject_cast<QLabel *>(View::viewWithTag(screen->footView(), 1));
        return label ? label->text() : QString();
    }
    // The texts of the heading rows and the names of the comment rows in sight, top down.
    QStringList rowsInSight() const
    {
        QStringList rows;
        for (platform::ui::TableViewCell *cell : screen->tableView()->visibleCells()) {
            // Comment rows contribute their writer's name and heading rows their typeLabel text.
            if (auto *comment = qobject_cast<PoiCommentCell *>(cell))
                rows << comment->userNameLabel()->text();
            else
                rows << cell->findChild<QLabel *>("typeLabel")->text();
        }
        return rows;
    }
    int maxIdOfRequest(std::size_t index) const
    {
        // The max_id query value of the request at index, in the order the server received them.
        return server.requestsTo(kPagePath).at(index).query.value("max_id").toInt();
    }
    int lastListId() const { return screen->poiCommentDataArray().last()->commentIdString.toInt(); }

    QPointer<PoiAllCommentViewController> screen;
};

TEST_F(PoiAllCommentTest, TheEmptyStateGivesWayToTheTableWhenAnOwnCommentComes)
{
    // Opened with a count of 0 the empty state shows, though the server has four comments.
    open(SamplePoiFourComments, QStringLiteral("0"));
    for (int tag : {9901, 9902, 9903})
        EXPECT_TRUE(View::viewWithTag(screen->view(), tag)) << tag;
    EXPECT_FALSE(screen->tableView());
    testsupport::Screenshots::save(&window, QStringLiteral("poi-social"), QStringLiteral("all-comments-empty"));

    logIn();
    postOwnComment(SamplePoiFourComments, QStringLiteral("塔下的草坪很适合野餐，傍晚人少。"), 8);
    // Posting the comment_success notification is how the screen learns of the sent comment.
    platform::foundation::NotificationCenter::defaultCenter().post(QStringLiteral("comment_success"));
    waitForPages(2);
    EXPECT_EQ(maxIdOfRequest(1), 0) << "a sent comment reloads from the newest page";
    for (int tag : {9901, 9902, 9903})
        EXPECT_FALSE(View::viewWithTag(screen->view(), tag)) << tag;
    ASSERT_TRUE(screen->tableView());
    // 7 rows: the own-comment heading, the own comment, the all-comments heading and the four
    // comments.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 7);
    EXPECT_EQ(rowsInSight().mid(0, 3), QStringList({"我的点评", "tujian", "全部点评"}));
    EXPECT_FALSE(rowsInSight().mid(3).contains("tujian")) << "the own comment shows only at the top";
    EXPECT_TRUE(screen->addPoiCommentBtn()->isVisible());
}

TEST_F(PoiAllCommentTest, TwentyOrFewerNeverShowLoading)
{
    const struct {
        int poiId;
        const char *count;
        int rows;
    } cases[] = {{SamplePoiTwentyComments, "20", 20}, {SamplePoiThreeComments, "3", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        server.clearRequests();
        // Each case starts from a cleared request log, so one page request is expected per
        // opening.
        open(c.poiId, QString::fromLatin1(c.count));
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), c.rows);
        scrollToEnd();
        EXPECT_NE(footerText(), QStringLiteral("正在加载..."));
        EXPECT_FALSE(screen->downloadNewDataFlag());
        Clock::advance(1000);
        // Even after a second of clock time with the last row in sight, no second page is
        // requested.
        EXPECT_EQ(server.requestsTo(kPagePath).size(), 1u);
        EXPECT_NE(screen->tableView()->tableFooterView(), screen->footView());
        PanelStack::shared().closeAll();
    }
}

TEST_F(PoiAllCommentTest, APageOfTwentyLoadsTheNextOnceTheLastRowShows)
{
    open(SamplePoiMostComments, QStringLiteral("45"));
    EXPECT_EQ(screen->tableView()->tableFooterView(), screen->footView());
    EXPECT_EQ(footerText(), QStringLiteral("加载更多"));

    // 45 comments come in pages of 20, 20 and 5. The short third page ends the loading.
    for (std::size_t page = 2; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const int lastId = lastListId();
        scrollToEnd();
        EXPECT_EQ(footerText(), QStringLiteral("正在加载..."));
        EXPECT_TRUE(screen->downloadNewDataFlag());
        // The next page is requested 100 milliseconds after the last row shows, not sooner.
        Clock::advance(99);
        EXPECT_EQ(server.requestsTo(kPagePath).size(), page - 1) << "not before 0.1 s";
        Clock::advance(1);
        waitForPages(page);
        // Each later page asks for ids below the last one shown.
        EXPECT_EQ(maxIdOfRequest(page - 1), lastId - 1);
    }
    EXPECT_EQ(screen->poiCommentDataArray().size(), 45);
    EXPECT_TRUE(screen->isDownloadAllComment());
    EXPECT_NE(screen->tableView()->tableFooterView(), screen->footView());
    // Earlier pages keep their rows.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 45);
}

TEST_F(PoiAllCommentTest, APageWithoutTheOwnCommentKeepsLoadingOpenAndNothingLeaksToTheLog)
{
    // Debug output is switched on so that the failures logged below are captured too.
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    testsupport::LogCapture log;
    logIn();
    postOwnComment(SamplePoiTwentyComments, QStringLiteral("第二次来了，\n\n\n\n\n还是很喜欢。"), 10);
    open(SamplePoiTwentyComments, QStringLiteral("21"));
    // The page of 20 carried the user's comment, which moved to the top, so 19 remain in the list
    // and the loading continues because the page was full.
    EXPECT_EQ(screen->poiCommentDataArray().size(), 19) << "the own comment was taken out of the page";
    EXPECT_FALSE(screen->isDownloadAllComment());
    ASSERT_EQ(screen->userCommentDataArray().size(), 1);
    // The run of five blank-line breaks is shown as two.
    EXPECT_EQ(screen->userCommentDataArray()[0]->userComment, QStringLiteral("第二次来了，\n\n还是很喜欢。"));
    EXPECT_EQ(rowsInSight().mid(0, 3), QStringList({"我的点评", "tujian", "全部点评"}));
    // The list's drawn avatars come in before the picture is taken.
    const QImage placeholder = Images::named(QStringLiteral("comment_icon_background")).toImage();
    // Row 3 is the first list comment, after the own heading, the own comment and the all heading.
    auto *firstOfList = qobject_cast<PoiCommentCell *>(screen->tableView()->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(firstOfList);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstOfList->userImageView()->pixmap().toImage() != placeholder; },
                                testsupport::kHangDeadlineMs));
    testsupport::Screenshots::save(&window, QStringLiteral("poi-social"), QStringLiteral("all-comments-list"));

    scrollToEnd();
    Clock::advance(100);
    waitForPages(2);
    EXPECT_EQ(screen->poiCommentDataArray().size(), 20);
    EXPECT_TRUE(screen->isDownloadAllComment()) << "the short page after it ends the loading";

    // A failing page on top, and the failures' logs: neither the secret nor the token.
    server.setFault(kPagePath, testsupport::Fault::Drop);
    screen->commentDidSuccess();
    waitForPages(3);
    QLoggingCategory::setFilterRules({});
    EXPECT_GT(log.countContaining("/poi_comment/get_list"), 0);
    expectNoCredentialsIn(log.lines());
}

// Entries that are no comment make no row but still count towards a full
// page (a text without a writer is a comment), and a time no comment can have
// shows no date.
TEST_F(PoiAllCommentTest, EntriesThatAreNoCommentMakeNoRowAndAbsurdTimesNoDate)
{
    QJsonArray list;
    // Twenty entries, ids 40 down to 21. 39 has neither writer nor text, 37 has a text without a
    // writer, 38 has an absurd time, and 30 is a bare number.
    for (int id = 40; id > 20; --id) {
        // 2023-11-14 at noon UTC: the same day in any zone the tests run in.
        QJsonObject entry{{"id", id}, {"star", 6}, {"comment", QString::number(id)}, {"datetime", 1699963200}};
        if (id != 39 && id != 37)
            entry.insert("user", QJsonObject{{"username", QStringLiteral("读者%1").arg(id)}});
        if (id == 39) // neither a writer nor a text
            entry.remove("comment");
        if (id == 38)
            entry.insert("datetime", -9223372036854.0);
        list.append(id == 30 ? QJsonValue(7) : QJsonValue(entry));
    }
    const QJsonObject answer{{"status", 1}, {"data", QJsonObject{{"list", list}, {"total_number", 45}}}};
    server.setAnswer(kPagePath, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    open(SamplePoiMostComments, QStringLiteral("45"));

    // 20 − 2 = 18: only 39 and the bare number make no row.
    EXPECT_EQ(screen->poiCommentDataArray().size(), 18);
    EXPECT_FALSE(screen->isDownloadAllComment()) << "the page held twenty";
    EXPECT_EQ(footerText(), QStringLiteral("加载更多"));
    const auto dateOfRow = [&](int row) {
        auto *cell = qobject_cast<PoiCommentCell *>(screen->tableView()->cellForRowAtIndexPath({0, row}));
        return cell ? cell->userCommentTimeLabel()->text() : QStringLiteral("(no row)");
    };
    // With 39 left out, the list runs 40, 38, 37 and so on, so index 1 is 38 and index 2 is 37.
    EXPECT_EQ(screen->poiCommentDataArray()[1]->userComment, QStringLiteral("38"));
    EXPECT_EQ(screen->poiCommentDataArray()[2]->userComment, QStringLiteral("37")) << "a text without a writer";
    EXPECT_EQ(screen->poiCommentDataArray()[2]->userName, QString());
    EXPECT_EQ(dateOfRow(0), QStringLiteral("2023-11-14"));
    EXPECT_EQ(dateOfRow(1), QString());
}

TEST_F(PoiAllCommentTest, AFailedPageShowsAToastAndTheAddButton)
{
    server.setFault(kPagePath, testsupport::Fault::Error500);
    open(SamplePoiMostComments, QStringLiteral("45"));
    // A failed first page shows the toast, leaves the footer label at x 110 and marks the loading
    // as ended.
    EXPECT_EQ(toast(screen->view()), QStringLiteral("获取评论失败"));
    EXPECT_TRUE(screen->addPoiCommentBtn()->isVisible());
    auto *label = qobject_cast<QLabel *>(View::viewWithTag(screen->footView(), 1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->x(), 110);
    EXPECT_EQ(label->text(), QStringLiteral("加载更多"));
    EXPECT_TRUE(screen->isDownloadAllComment());
    EXPECT_NE(screen->tableView()->tableFooterView(), screen->footView());
}

TEST_F(PoiAllCommentTest, BackStopsAPendingLoadAndARequestInFlight)
{
    open(SamplePoiMostComments, QStringLiteral("45"));
    scrollToEnd();
    ASSERT_TRUE(screen->downloadNewDataFlag());
    auto *back = screen->view()->findChild<platform::ui::Button *>("allCommentBackButton");
    QTest::mouseClick(back, Qt::LeftButton);
    // 400 milliseconds passes the 100 millisecond delay of the load that the scroll had scheduled.
    Clock::advance(400);
    EXPECT_EQ(server.requestsTo(kPagePath).size(), 1u) << "the pending load never ran";
    EXPECT_FALSE(View::viewWithTag(&window, PoiAllCommentViewController::kBackdropTag));
    // Back also removes the screen's backdrop and empties the shared controllers list.
    EXPECT_TRUE(VKGuideData::sharedInstance().getControllersArray().isEmpty());

    // Back while the first page is in flight: its answer reaches nobody.
    server.setFault(kPagePath, testsupport::Fault::Stall);
    // A stalled server keeps the second opening's first page in flight while back is pressed.
    screen = PoiAllCommentViewController::open(SamplePoiMostComments, QStringLiteral("45"), {});
    Clock::advance(300);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.requestsTo(kPagePath).size() == 2; }, testsupport::kHangDeadlineMs));
    QTest::mouseClick(screen->view()->findChild<platform::ui::Button *>("allCommentBackButton"), Qt::LeftButton);
    EXPECT_FALSE(screen->isLoadingPage());
    // The stalled answer is then released, and idle network with still two requests shows that no
    // further page was asked for.
    server.setFault(kPagePath, testsupport::Fault::None);
    Clock::advance(400);
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(server.requestsTo(kPagePath).size(), 2u);
}

// The window, and the panel's views with it, can go while a page is on its way.
TEST_F(PoiAllCommentTest, APageAnsweredAfterTheViewsWentChangesNothing)
{
    std::size_t asked = 0;
    // A dropped answer and a good one each reach a screen whose view was deleted before the first
    // request went out.
    for (const testsupport::Fault fault : {testsupport::Fault::Drop, testsupport::Fault::None}) {
        server.setFault(kPagePath, fault);
        screen = PoiAllCommentViewController::open(SamplePoiFourComments, QStringLiteral("4"), {});
        delete screen->view();
        Clock::advance(300);
        ASSERT_TRUE(testsupport::waitForNetworkIdle());
        EXPECT_EQ(server.requestsTo(kPagePath).size(), ++asked);
        PanelStack::shared().closeAll();
    }
    server.setFault(kPagePath, testsupport::Fault::None);
}

TEST_F(PoiAllCommentTest, TheAddButtonAsksForALoginOrOpensTheComposerWithTheOwnComment)
{
    open(SamplePoiThreeComments, QStringLiteral("3"));
    QTest::mouseClick(screen->addPoiCommentBtn(), Qt::LeftButton);
    auto *alert = window.findChild<QWidget *>("alertView");
    ASSERT_TRUE(alert);
    QStringList texts;
    for (QLabel *label : alert->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("您登录之后才能发表点评"))) << texts.join('|').toStdString();
    // Confirming the login alert stores nologinwhencomment as "1".
    QTest::mouseClick(window.findChild<QWidget *>("alertButton1"), Qt::LeftButton);
    EXPECT_EQ(platform::foundation::UserDefaults::standard().stringForKey("nologinwhencomment"), QStringLiteral("1"));
    EXPECT_FALSE(View::viewWithTag(&window, 999)) << "the login comes 0.3 s later";
    Clock::advance(300);
    EXPECT_TRUE(View::viewWithTag(&window, 999));
    // Without a login, no composer opens.
    EXPECT_FALSE(screen->poiRateView());
    View::removeViewWithTag(&window, 999);

    logIn();
    postOwnComment(SamplePoiThreeComments, QStringLiteral("三个字三个字三个字三个字"), 6);
    screen->commentDidSuccess();
    waitForPages(2);
    QTest::mouseClick(screen->addPoiCommentBtn(), Qt::LeftButton);
    ASSERT_TRUE(screen->poiRateView());
    // The comment was posted with 6, which the composer shows as a rate of 3.
    EXPECT_EQ(screen->poiRateView()->myRate(), 3);
    EXPECT_TRUE(screen->poiRateView()->hasCommented());
    EXPECT_EQ(screen->poiRateView()->poiId(), SamplePoiThreeComments);
    EXPECT_FALSE(screen->poiRateView()->getDataFlag()) << "a sent comment is announced to this screen";
}

TEST_F(PoiAllCommentTest, AServerThatRepeatsItselfEndsTheLoadingWithEachCommentOnce)
{
    const struct {
        const char *what;
        QByteArray page; // the answer to every page request
        const char *count;
        bool signedIn;
        int rows, requests;
    } cases[] = {
        {"the same page again", commentPage(idsFrom(120, 20, -1)), "100000", false, 20, 2},
        {"ids that rise", commentPage(idsFrom(101, 20, 1)), "45", false, 20, 2},
        {"twenty equal ids", commentPage(QList<int>(20, 500)), "45", false, 1, 2},
        {"a short page with the own comment taken out", commentPage(idsFrom(205, 5, -1), "tujian"), "45", true, 4 + 3,
         2},
        {"a count below what came", commentPage(idsFrom(120, 20, -1)), "3", false, 20, 1},
    };
    // Five scrolls to the end give the screen every chance to ask for more. The table rows and the
    // request count show where it stopped.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        server.setAnswer(kPagePath, 200, c.page);
        if (c.signedIn)
            logIn();
        open(SamplePoiMostComments, QString::fromLatin1(c.count));
        for (int scroll = 0; scroll < 5; ++scroll) {
            scrollToEnd();
            Clock::advance(100);
            // Each scroll waits out the 100 millisecond delay and any request it started.
            ASSERT_TRUE(testsupport::waitForNetworkIdle());
        }
        EXPECT_EQ(server.requestsTo(kPagePath).size(), std::size_t(c.requests));
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), c.rows);
        EXPECT_TRUE(screen->isDownloadAllComment());
        EXPECT_FALSE(screen->downloadNewDataFlag());
        EXPECT_NE(screen->tableView()->tableFooterView(), screen->footView()) << "the footer shows the end";
        PanelStack::shared().closeAll();
        // Logging out lets the next case start signed out unless it logs in itself.
        LoginState::logOut();
    }
}

TEST_F(PoiAllCommentTest, ALaterPageInsertsItsRowsAndKeepsTheCardsInSight)
{
    open(SamplePoiMostComments, QStringLiteral("45"));
    scrollToEnd();
    platform::ui::TableView *table = screen->tableView();
    // The cells in sight among the first page's rows, kept so they can be compared after the
    // second page is inserted.
    std::map<int, platform::ui::TableViewCell *> before;
    for (int row = 0; row < 20; ++row)
        if (platform::ui::TableViewCell *cell = table->cellForRowAtIndexPath({0, row}))
            before[row] = cell;
    ASSERT_TRUE(before.count(19));
    Clock::advance(100);
    waitForPages(2);
    // The second page adds its 20 rows below the first 20.
    EXPECT_EQ(table->numberOfRowsInSection(0), 40);
    for (const auto &[row, cell] : before)
        EXPECT_EQ(table->cellForRowAtIndexPath({0, row}), cell) << "row " << row << " is not filled in again";
    // The former last card's closing edge gave way to the line between cards.
    auto *formerLast = qobject_cast<PoiCommentCell *>(before[19]);
    auto *middle = qobject_cast<PoiCommentCell *>(before[18]);
    ASSERT_TRUE(formerLast && middle);
    // The former last card now ends like a middle card, since its bottom label has a middle card's
    // width.
    EXPECT_EQ(formerLast->bottomLabel()->width(), middle->bottomLabel()->width());
}

} // namespace
