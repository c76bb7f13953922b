/*
 * Widget tests for PoiRateView, the comment composer. It lies over a dim layer with a star row, a
 * text view and cancel and send buttons, and posts to /api/poi_comment/post. open builds it as the
 * POI panel does: frame, button titles, earlier rate and text, panel flag and POI id. Tests paste
 * or type text, click stars and send, then check toasts, the send button's state and alpha, the
 * server's recorded posts and a count of success notifications. sinaCountWord, the character count
 * behind the send button and the length checks, is tested on its own.
 */
#include "PoiServerFixture.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "poi/GetMinePoiComment.h"
#include "poi/PoiRateView.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"
#include "support/Screenshots.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLoggingCategory>

using platform::foundation::Clock;
using platform::ui::View;
using testsupport::Fault;

namespace {

const QString kPostPath = QStringLiteral("/api/poi_comment/post");
const QString kSending = QStringLiteral("正在发送...");
const QString kFailed = QStringLiteral("评论失败");
constexpr qint32 kPoiId = 101;

// n counted characters: Chinese ones.
QString counted(int n)
{
    // n copies of one wide character, each counted as one, so counted(n) counts n.
    return QString(n, QChar(0x8BC4));
}

class PoiRateViewTest : public PoiServerTest {
protected:
    void SetUp() override
    {
        PoiServerTest::SetUp();
        window.addSubview(&opener);
        // announced counts the success notifications posted while the test runs.
        platform::foundation::NotificationCenter::defaultCenter().addObserver(
            &observer, PoiRateView::kCommentSuccessNotification, [this](const QVariantMap &) { ++announced; });
    }
    void TearDown() override
    {
        // Deleting through the QPointer is a no-op when the composer has already gone.
        delete composer.data();
        PoiServerTest::TearDown();
    }

    // As the POI panel opens it.
    PoiRateView *open(const QString &rate = QStringLiteral("0"), const QString &earlier = {}, bool fromPanel = false)
    {
        // rate is the earlier rating in half stars (7 shows 3 stars); earlier is the earlier
        // comment text; fromPanel sets the get-data flag.
        composer = new PoiRateView({92, 191, 584, 661}, QStringLiteral("取消"), QStringLiteral("发送"), rate, &opener);
        composer->setGetDataFlag(fromPanel);
        composer->setTextViewText(earlier);
        composer->setPoiId(kPoiId);
        return composer;
    }
    template <class Widget = QWidget>
    Widget *part(const char *name) const
    {
        return composer->findChild<Widget *>(QLatin1String(name));
    }
    platform::ui::TextView *textView() const { return part<platform::ui::TextView>("poiRateTextView"); }
    QWidget *sendButton() const { return part("poiRateSendButton"); }
    PelaRateView *stars() const { return part<PelaRateView>("poiRateStars"); }
    // Pasted with the keyboard.
    void paste(const QString &text)
    {
        // A paste puts the whole text in with one edit, unlike typed keys.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(textView(), Qt::Key_V, Qt::ControlModifier);
    }
    // Clicks the star row at the n-th star.
    void chooseStars(int n) { QTest::mouseClick(stars(), Qt::LeftButton, {}, {23 + 56 * (n - 1) + 15, 17}); }
    void send() { QTest::mouseClick(sendButton(), Qt::LeftButton); }
    // Sends and waits for the answer: the sending message is replaced, or the composer gone.
    void sendAndWait()
    {
        send();
        // Done when the composer is deleted or its toast is no longer the sending notice.
        ASSERT_TRUE(QTest::qWaitFor([&] { return composer.isNull() || toast(composer) != kSending; },
                                    testsupport::kHangDeadlineMs));
    }

    platform::ui::ViewController opener;
    QPointer<PoiRateView> composer;
    QObject observer;
    int announced = 0;
};

TEST(PoiRateViewCountTest, WideCharactersCountOneAndAsciiOneHalf)
{
    const struct {
        QString text;
        int count;
    } cases[] = {
        {"abc", 2}, {"中文 ab", 4}, {" \t  ", 0}, {"", 0},       {counted(10), 10}, {"abcdefghijklmnopqrs", 10},
        {"a\n", 1}, {"\n", 1},      {"🗼", 2},     {"全角　", 3},
    };
    // Three letters count 2 and nineteen count 10, so ASCII counts half, rounded up. "中文 ab" is
    // two wide characters plus three halves, 3.5, which gives 4. Whitespace alone counts 0, yet a
    // lone newline counts 1.
    for (const auto &c : cases)
        EXPECT_EQ(PoiRateView::sinaCountWord(c.text), c.count) << c.text.toStdString();
}

TEST_F(PoiRateViewTest, LaysItselfOverADimLayerWithTheStarsAndTheText)
{
    // An earlier 7 shows 3 stars, 7 half stars rounded down.
    open(QStringLiteral("7"));
    EXPECT_EQ(composer->geometry(), QRect(92, 191, 584, 661));
    auto *dim = window.findChild<QWidget *>("poiRateDimLayer");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->geometry(), window.rect());
    // The dim layer covers the whole window at alpha 0.7.
    EXPECT_DOUBLE_EQ(View::alpha(dim), 0.7);
    EXPECT_EQ(stars()->geometry(), QRect(142, 66, 300, 35));
    EXPECT_EQ(stars()->rate(), 3) << "an earlier 7 in half stars";
    EXPECT_EQ(composer->myRate(), 3);
    EXPECT_EQ(textView()->geometry(), QRect(29, 105, 526, 400));
    EXPECT_EQ(sendButton()->geometry(), QRect(477, 6, 53, 31));
    EXPECT_EQ(part("poiRateCancelButton")->geometry(), QRect(10, 6, 53, 31));
    EXPECT_DOUBLE_EQ(View::alpha(part("poiRatePlaceholder")), 1);
    // With no text, send is disabled and drawn at alpha 0.6.
    EXPECT_FALSE(sendButton()->isEnabled());
    EXPECT_DOUBLE_EQ(View::alpha(sendButton()), 0.6);
    testsupport::Screenshots::save(&window, "poi-social", "composer-empty");

    // Typing hides the hint; the cancel button takes the composer and its layer away.
    QTest::keyClicks(textView(), "x");
    EXPECT_DOUBLE_EQ(View::alpha(part("poiRatePlaceholder")), 0);
    QTest::keyClick(textView(), Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(View::alpha(part("poiRatePlaceholder")), 1);
    QTest::mouseClick(part("poiRateCancelButton"), Qt::LeftButton);
    // Cancel deletes the composer along with its dim layer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(window.findChild<QWidget *>("poiRateDimLayer"), nullptr);
}

TEST_F(PoiRateViewTest, TheSendButtonWantsTenToFiveHundredCountedCharacters)
{
    open();
    // The edges of the range are 9, 10, 500 and 501 counted characters; an enabled button is drawn
    // at alpha 1.
    for (const auto &[count, enabled] : {std::pair{9, false}, {10, true}, {500, true}, {501, false}}) {
        textView()->clear();
        paste(counted(count));
        EXPECT_EQ(sendButton()->isEnabled(), enabled) << count;
        EXPECT_DOUBLE_EQ(View::alpha(sendButton()), enabled ? 1 : 0.6);
    }
    textView()->clear();
    QTest::keyClicks(textView(), "abcdefghijklmnopqrs");
    EXPECT_TRUE(sendButton()->isEnabled()) << "nineteen letters count ten";
}

TEST_F(PoiRateViewTest, AnEarlierCommentEnablesSendingUntilTheFirstEdit)
{
    // The earlier comment counts only 2, yet sending is enabled because the comment exists.
    open(QStringLiteral("4"), QStringLiteral("短评"));
    testsupport::Screenshots::save(&window, "poi-social", "composer-prefilled");
    EXPECT_TRUE(composer->hasCommented());
    EXPECT_EQ(textView()->text(), QStringLiteral("短评"));
    EXPECT_TRUE(sendButton()->isEnabled());
    EXPECT_DOUBLE_EQ(View::alpha(part("poiRatePlaceholder")), 0);
    // The notice about the earlier comment waits until the clock has moved 500 ms, then shows on
    // the opener's view.
    EXPECT_EQ(toast(opener.view()), QString());
    Clock::advance(500);
    EXPECT_EQ(toast(opener.view()), QStringLiteral("您之前对此地点发表过点评\n可以更新后重新发送。"));
    EXPECT_EQ(textView()->textCursor().position(), 2) << "the caret follows the earlier comment";
    // One edit gives 2 + one half, rounded up to 3, below 10, so send is disabled.
    QTest::keyClicks(textView(), "x");
    EXPECT_EQ(textView()->text(), QStringLiteral("短评x"));
    EXPECT_FALSE(sendButton()->isEnabled());
}

TEST_F(PoiRateViewTest, SendChecksTheStarsThenTheLength)
{
    // Stars are checked first: with none, the star message shows whatever the text. With stars, 9
    // counted characters or whitespace give the minimum message and 501 the maximum; none of them
    // posts.
    const struct {
        int stars;
        QString text;
        QString message;
    } cases[] = {
        {0, counted(20), QStringLiteral("评星不能为空")},
        {0, QStringLiteral("a"), QStringLiteral("评星不能为空")},
        {2, counted(9), QStringLiteral("点评内容最少10个字")},
        {2, QStringLiteral("   "), QStringLiteral("点评内容最少10个字")},
        {5, counted(501), QStringLiteral("点评内容最多500字")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(5).toStdString());
        open(QStringLiteral("0"), c.text);
        // A case with 0 stars clicks no star.
        if (c.stars > 0)
            chooseStars(c.stars);
        send();
        EXPECT_EQ(toast(composer), c.message);
        EXPECT_TRUE(server.requestsTo(kPostPath).empty());
        delete composer.data();
    }
}

TEST_F(PoiRateViewTest, PostsItsFieldsInOrderWithTheStarsInHalves)
{
    // Logging in gives the post an oauth_token.
    logIn();
    server.setAnswer(kPostPath, 200, R"({"status":1})");
    open();
    chooseStars(3);
    // The text mixes &, =, +, % and markup to check that the form body carries it and the server
    // reads back the same text.
    const QString typed = QStringLiteral("a&b=c+d 100% <b>好</b>\n第二行 🗼");
    paste(typed);
    sendAndWait();
    const auto sent = server.requestsTo(kPostPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
    QStringList keys;
    // The keys are read in the order they appear in the raw body.
    for (const QByteArray &pair : sent[0].body.split('&'))
        keys << QString::fromLatin1(pair.left(pair.indexOf('=')));
    EXPECT_EQ(keys, (QStringList{"client_id", "oauth_token", "poi_id", "comment", "star"}));
    EXPECT_EQ(sent[0].form.value("client_id"), QStringLiteral("xpfq_shgxh"));
    EXPECT_EQ(sent[0].form.value("oauth_token"), platform::services::Keychain::get("access_token").value());
    EXPECT_EQ(sent[0].form.value("poi_id"), QString::number(kPoiId));
    EXPECT_EQ(sent[0].form.value("comment"), typed);
    // 3 stars are sent as 6 halves.
    EXPECT_EQ(sent[0].form.value("star"), QStringLiteral("6"));
}

TEST_F(PoiRateViewTest, OnlyStatusOneClosesTheComposer)
{
    // Only status 1 closes the composer, and only a composer not opened from the panel announces
    // success. Every other answer keeps it open with the failure toast.
    const struct {
        const char *what;
        int httpStatus;
        QByteArray answer; // empty: none canned
        Fault fault;
        bool fromPanel;
        bool closes;
        int announced;
    } cases[] = {
        {"status 1", 200, R"({"status":1,"data":{}})", Fault::None, false, true, 1},
        {"status 1 from the POI panel", 200, R"({"status":1})", Fault::None, true, true, 0},
        {"status 0", 200, R"({"status":0})", Fault::None, false, false, 0},
        {"expired login", 200, R"({"status":20003})", Fault::None, false, false, 0},
        {"HTML error page", 500, "<html><body>Server error</body></html>", Fault::None, false, false, 0},
        {"dropped connection", 200, R"({"status":1})", Fault::Drop, false, false, 0},
        {"timed out", 200, "The request timed out.", Fault::None, false, false, 0},
    };
    logIn();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.reset();
        // Answers that are not JSON are served as text/html.
        server.setAnswer(kPostPath, c.httpStatus, c.answer,
                         c.answer.startsWith('{') ? QStringLiteral("application/json") : QStringLiteral("text/html"));
        server.setFault(kPostPath, c.fault);
        announced = 0;
        open(QStringLiteral("0"), {}, c.fromPanel);
        chooseStars(4);
        paste(counted(12));
        sendAndWait();
        EXPECT_EQ(announced, c.announced);
        if (c.closes) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
            EXPECT_EQ(window.findChild<QWidget *>("poiRateDimLayer"), nullptr);
            continue;
        }
        // A failed send keeps the text and the stars, and enables send again.
        ASSERT_FALSE(composer.isNull());
        EXPECT_EQ(toast(composer), kFailed);
        EXPECT_EQ(textView()->text(), counted(12));
        EXPECT_EQ(stars()->rate(), 4);
        EXPECT_TRUE(sendButton()->isEnabled()) << "ready to send again";
        // doQuit closes the failed composer before the next case.
        composer->doQuit();
        ASSERT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    }
}

TEST_F(PoiRateViewTest, OnePostAtATimeWithTheNoticeUpUntilItsAnswer)
{
    logIn();
    // The stall holds the post; once released, the canned status 0 answer makes it fail.
    server.setFault(kPostPath, Fault::Stall);
    server.setAnswer(kPostPath, 200, R"({"status":0})");
    open();
    paste(counted(12));
    // With no stars, the first send stops at the star message and posts nothing.
    send();
    ASSERT_EQ(toast(composer), QStringLiteral("评星不能为空"));
    chooseStars(4);
    // Three presses after choosing stars must still give a single post.
    for (int press = 0; press < 3; ++press)
        send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsTo(kPostPath).empty(); }, testsupport::kHangDeadlineMs));
    // Neither the time passing nor the timer of the toast before takes the notice away.
    Clock::advance(5000);
    EXPECT_EQ(toast(composer), kSending);
    EXPECT_FALSE(sendButton()->isEnabled());
    EXPECT_DOUBLE_EQ(View::alpha(sendButton()), 0.6);
    // The edit gives 13 counted characters, enough to send, yet the button stays disabled while
    // the post is out.
    QTest::keyClicks(textView(), "x");
    EXPECT_FALSE(sendButton()->isEnabled()) << "an edit while the post is on its way";

    server.setFault(kPostPath, Fault::None);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast(composer) == kFailed; }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(server.requestsTo(kPostPath).size(), 1u);
    EXPECT_TRUE(sendButton()->isEnabled()) << "ready to send again";
    EXPECT_DOUBLE_EQ(View::alpha(sendButton()), 1);
}

TEST_F(PoiRateViewTest, ASentCommentIsTheUsersCommentOnThePoi)
{
    logIn();
    open(QStringLiteral("0"), QStringLiteral("旧的点评"));
    chooseStars(5);
    // selectAll makes the paste replace the earlier comment.
    textView()->selectAll();
    const QString typed = QStringLiteral("重新写的点评，\"引号\" 和 'DROP TABLE' 都照原样。");
    paste(typed);
    sendAndWait();
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(announced, 1);

    auto mine = std::make_shared<GetMinePoiComment>();
    bool answered = false;
    // The user's comment is fetched back from the server after the post.
    mine->getMineCommentByClientid(QStringLiteral("xpfq_shgxh"), kPoiId, [&] { answered = true; }, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, testsupport::kHangDeadlineMs));
    EXPECT_EQ(mine->userComment, typed);
    // 5 stars are stored as 10 halves.
    EXPECT_EQ(mine->userCommentRate.toInt(), 10);
}

TEST_F(PoiRateViewTest, EscapeCancels)
{
    open();
    QTest::keyClick(textView(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return composer.isNull(); }, testsupport::kHangDeadlineMs));
}

TEST_F(PoiRateViewTest, NeitherTheSecretNorTheTokenIsLogged)
{
    // Debug logging is turned on for the tujian categories so that every request line is captured.
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    logIn();
    testsupport::LogCapture log;
    // One post per fault, so both the success and the failure paths write to the log.
    for (Fault fault : {Fault::None, Fault::Drop, Fault::Html}) {
        server.setFault(kPostPath, fault);
        open();
        chooseStars(1);
        paste(counted(10));
        sendAndWait();
        delete composer.data();
    }
    QLoggingCategory::setFilterRules({});
    // The log does mention the post path, so the capture did record these requests.
    EXPECT_GT(log.countContaining("/poi_comment/post"), 0);
    expectNoCredentialsIn(log.lines());
}

} // namespace
