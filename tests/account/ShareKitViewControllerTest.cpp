/*
 * Drives the share menu shown in a popover from reader, detail and "more" screens. The fixture
 * builds a menu with fixed texts and a picture, then presents it from an anchor button, taps rows
 * and reads toasts by tag. It also collects the tracking requests the test server received. Mail
 * goes through a shell script set as MAIL_PROGRAM that records its arguments. Other tests cover
 * the attachment file, offline guards, the error report and comment screens, and Weibo sharing
 * with a stored, missing or expired login. SetUp pins the clock to manual time and the network to
 * WiFi, so delays advance only by Clock::advance.
 */
#include "WeiboFixture.h"

#include "account/LoginState.h"
#include "account/LoginViewController.h"
#include "account/ShareKitViewController.h"
#include "account/weibo/WBAuthorizeWebView.h"
#include "account/weibo/WBSendView.h"
#include "core/DeviceHelpers.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/Keychain.h"
#include "platform/ui/Button.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ScopedHardwareAddress.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

using platform::foundation::Clock;
using platform::net::NetworkStatus;
using platform::net::Reachability;
using platform::ui::View;

namespace {

// Bar title that selects the share channels; any other title in the cases adds the App Store row.
const QString kShareTitle = "分享途笺";
const QString kMoreTitle = "如果你喜欢栾舟途笺，你可以：";
const QString kOffline = "貌似网络有点不好，检查一下吧...";
// Toast expected when the mail program exits with code 3 or cannot be started.
const QString kNoMail = "您尚未对设备配置邮箱账户,请配置后再试";

// Which screen opens the menu; open() turns it into exactly one of the three flags.
enum class Mode { Reader, Detail, More };

// A mail program that records its arguments and exits with a chosen code.
class MailProgram {
public:
    explicit MailProgram(int exitCode)
    {
        // The script writes every argument followed by a NUL byte to a temporary file, then
        // renames it, so a reader never sees a half-written argument list.
        testsupport::writeFile(program(), QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$0.tmp\"\n"
                                                         "mv \"$0.tmp\" \"$0.args\"\nexit %1\n")
                                              .arg(exitCode)
                                              .toUtf8());
        // Owner read and execute only, so the shell can run the script.
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::ExeOwner);
    }
    QString program() const { return dir_.filePath("mail-program"); }
    QStringList arguments() const
    {
        const QString file = program() + ".args";
        // Returns an empty list if the program has not run within the hang deadline.
        if (!QTest::qWaitFor([&] { return QFile::exists(file); }, testsupport::kHangDeadlineMs))
            return {};
        QStringList arguments = QString::fromUtf8(testsupport::readFile(file)).split(QChar(0));
        // The trailing NUL leaves an empty last element after the split, which is dropped.
        arguments.removeLast();
        return arguments;
    }

private:
    // Holds the script and its outputs; the directory and its contents go away with the object.
    QTemporaryDir dir_;
};

QImage picture()
{
    // A small translucent picture whose pixels the attachment test compares after a PNG round
    // trip.
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200, 180));
    return image;
}

} // namespace

class ShareKitViewControllerTest : public WeiboFixture {
protected:
    void SetUp() override
    {
        // Resets stored defaults and any login so each test starts logged out.
        platform::foundation::UserDefaults::standard().reload();
        LoginState::logOut();
        // From here time only moves through Clock::advance, which the timed checks depend on.
        Clock::useManual(Clock::nowMs());
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Deleting through the guarded pointer does nothing if the popover is already gone.
        delete popover.data();
        Reachability::setOverride(std::nullopt);
        LoginState::logOut();
        WeiboFixture::TearDown();
    }

    // Opens a menu in a popover from a button at the top of the window, as
    // the openers do.
    ShareKitViewController *open(Mode mode, const QString &barTitle, const QString &guideID = "12")
    {
        menu = new ShareKitViewController;
        menu->setRead_flag(mode == Mode::Reader);
        menu->setDetail(mode == Mode::Detail);
        menu->setMore_flag(mode == Mode::More);
        menu->setBarTitle(barTitle);
        menu->setMailSubject("嘿！我正在用东京途笺—出境旅行指南APP，对你或许有用，强烈推荐！");
        menu->setShareText("途笺 东京\nhttp://example.com/tokyo");
        menu->setSinaText("#途笺# 东京");
        menu->setShareImage(picture());
        // The "more" menu gets no guide ID, which is why its mail track reads "mailshare " with an
        // empty ID.
        if (mode != Mode::More)
            menu->setGuideID(guideID);
        menu->showInTableView();
        popover = new platform::ui::Popover(menu);
        menu->setPopVC(popover);
        const int rows = int(menu->rowTitles().size());
        // The popover is sized to the full menu, one row height per row title, so every row has a
        // cell to tap.
        popover->setPopoverContentSize({ShareKitViewController::kWidth, ShareKitViewController::kRowHeight * rows});
        anchor.setParent(&window);
        anchor.setGeometry(600, 30, 40, 40);
        anchor.show();
        // Presented without animation, so cells exist as soon as this returns.
        popover->presentPopoverFromRect(anchor.rect(), &anchor, platform::ui::PopoverArrowDirection::Up, false);
        return menu;
    }
    void tapRow(int row)
    {
        auto *cell = menu->tableView()->cellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr) << row;
        // Clicks 5 points inside the cell, clear of its edges.
        QTest::mouseClick(cell, Qt::LeftButton, {}, {5, 5});
    }
    QString toast()
    {
        // Returns an empty string when no toast view or label is present.
        QWidget *box = View::viewWithTag(&window, Toast::kToastTag);
        QLabel *label = box ? box->findChild<QLabel *>() : nullptr;
        return label ? label->text() : QString();
    }
    // The tracking records the server has received, as "type aboutid".
    std::vector<QString> tracks() const
    {
        std::vector<QString> found;
        // Only requests whose path contains the add-track marker count; their order is the
        // server's order of arrival.
        for (const auto &request : server.requests())
            if (request.path.contains("mobile_action_addtrack_"))
                found.push_back(request.form.value("type") + " " + request.form.value("aboutid"));
        return found;
    }
    bool waitForTracks(std::size_t count) const
    {
        // Passes once at least count tracks arrived, so a later extra track is caught by a
        // separate size check.
        return QTest::qWaitFor([&] { return tracks().size() >= count; }, testsupport::kHangDeadlineMs);
    }
    WBSendView *composePanel() const { return window.findChild<WBSendView *>(); }

    // Declared first, so the server address is set before the window and the menus use it.
    testsupport::ScopedSetting serverSetting{"SERVER", server.baseUrl().toUtf8()};
    platform::ui::Window window;
    QWidget anchor;
    // Guarded pointers become null when the menu or popover is deleted elsewhere.
    QPointer<ShareKitViewController> menu;
    QPointer<platform::ui::Popover> popover;
};

TEST_F(ShareKitViewControllerTest, RowsFollowTheModeAndTheTitle)
{
    const QStringList weiboMail{"通过新浪微博分享", "通过邮件分享"};
    const struct {
        Mode mode;
        QString title;
        QStringList rows;
        QStringList icons;
        const char *screenshot;
    } cases[] = {
        {Mode::Reader,
         kShareTitle,
         QStringList{"发表评论", "纠错"} + weiboMail,
         {"commentIcon", "jiucuo", "sinashareicon", "youjian"},
         "share-reader"},
        {Mode::Detail, kShareTitle, weiboMail, {"sinashareicon", "youjian"}, "share-detail"},
        {Mode::More,
         kMoreTitle,
         QStringList{"去AppStore评价"} + weiboMail,
         {"appstore", "sinashareicon", "youjian"},
         "share-more"},
        // Only the title picks the channels.
        {Mode::Detail, "其他", QStringList{"去AppStore评价"} + weiboMail, {"sinashareicon", "youjian"}, nullptr},
    };
    // Each case checks the rows, the table height (38 per row, so 152 for the four reader rows)
    // and the icons.
    for (const auto &c : cases) {
        open(c.mode, c.title);
        EXPECT_EQ(menu->rowTitles(), c.rows);
        EXPECT_EQ(menu->tableView()->geometry(), QRect(0, 0, 280, 38 * c.rows.size()));
        QStringList icons;
        for (int row = 0; row < c.rows.size(); ++row) {
            auto *cell = menu->tableView()->cellForRowAtIndexPath({0, row});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->height(), 38);
            EXPECT_EQ(cell->textLabel()->text(), c.rows[row]);
            // Only cells with a shareIcon child add to the list; in the last case three rows give
            // two icons, so its App Store row has no icon.
            if (auto *icon = cell->findChild<QLabel *>("shareIcon"))
                icons << icon->property("imageName").toString();
        }
        EXPECT_EQ(icons, c.icons);
        if (c.screenshot)
            testsupport::Screenshots::save(&window, "account", c.screenshot);
        // Each case removes its popover before the next opens a new one.
        delete popover.data();
    }
}

TEST_F(ShareKitViewControllerTest, MailHandsOverThePictureAndTracksEveryEnd)
{
    testsupport::ScopedHardwareAddress hardwareAddress;
    const struct {
        Mode mode;
        int exitCode;
        QString subject;
        const char *track; // nullptr: the no-account toast instead
    } cases[] = {
        {Mode::Reader, 0, "嘿！我正在用东京途笺—出境旅行指南APP，对你或许有用，强烈推荐！", "mailshare 12"},
        {Mode::More, 1, "嘿！给你推荐一款好用的旅行指南APP“栾舟途笺”", "mailshare "},
        {Mode::Detail, 3, "嘿！我正在用东京途笺—出境旅行指南APP，对你或许有用，强烈推荐！", nullptr},
    };
    // Counts the tracks expected so far, so the check after the loop catches any extra one.
    std::size_t sent = 0;
    for (const auto &c : cases) {
        MailProgram mail(c.exitCode);
        testsupport::ScopedSetting program("MAIL_PROGRAM", mail.program().toUtf8());
        open(c.mode, c.mode == Mode::More ? kMoreTitle : kShareTitle);
        // Mail is the last row in every mode.
        tapRow(int(menu->rowTitles().size()) - 1);
        // The popover must already be hidden when the mail program's arguments are read.
        EXPECT_FALSE(popover->isPopoverVisible()) << "gone before the mail program is asked";
        const QString attachment = ShareKitViewController::mailAttachmentPath();
        EXPECT_EQ(mail.arguments(), (QStringList{"--utf8", "--subject", c.subject, "--body",
                                                 "途笺 东京\nhttp://example.com/tokyo", "--attach", attachment}));
        QImage attached;
        ASSERT_TRUE(attached.load(attachment, "PNG"));
        // Converted back to ARGB32, the loaded PNG must equal the source picture.
        EXPECT_EQ(attached.convertToFormat(QImage::Format_ARGB32), picture());
        // 0x0077 masks every group and other permission bit, so the folder grants access to its
        // owner only.
        EXPECT_EQ(QFileInfo(QFileInfo(attachment).absolutePath()).permissions() & 0x0077, 0)
            << "only the owner reaches the folder";
        // Exit codes 0 and 1 both end in a track; code 3 ends in the no-account toast and no
        // track.
        if (c.track) {
            ASSERT_TRUE(waitForTracks(++sent));
            EXPECT_EQ(tracks().back(), c.track);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return toast() == kNoMail; }, testsupport::kHangDeadlineMs));
        }
        delete popover.data();
    }
    EXPECT_EQ(tracks().size(), sent);
}

// A mail program may read its picture only when the mail is sent: a later
// picture that cannot be written whole (a full disk) leaves the earlier one as it was.
TEST_F(ShareKitViewControllerTest, APictureThatCannotBeWrittenLeavesTheEarlierOneWhole)
{
    // An empty path is how the write reports failure.
    const QString path = ShareKitViewController::writeMailAttachment(picture());
    ASSERT_FALSE(path.isEmpty());
    const QByteArray earlier = testsupport::readFile(path);

    // Noise does not compress: its PNG is far past the limit.
    QImage noise(256, 256, QImage::Format_RGB32);
    // A fixed seed makes the noise, and so the size of its PNG, the same on every run.
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32 *>(noise.bits()), noise.sizeInBytes() / sizeof(quint32));
    // Under a 4096-byte file size limit, the write of the noise picture must end in the reported
    // failure the helper expects.
    EXPECT_EQ(testsupport::runUnderFileSizeLimit(
                  4096, [&] { return !ShareKitViewController::writeMailAttachment(noise).isEmpty(); }),
              testsupport::kReportedFailure);
    // The earlier attachment keeps its bytes exactly.
    EXPECT_EQ(testsupport::readFile(path), earlier);
    // The folder holds only the earlier file, hidden entries included, so the failed write left no
    // partial file behind.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(path).fileName()});
}

TEST_F(ShareKitViewControllerTest, AMailWithoutAPictureGoesOverAloneAndEndsAsOneWithAPicture)
{
    testsupport::ScopedHardwareAddress hardwareAddress;
    const struct {
        int exitCode;
        const char *track; // nullptr: the no-account toast instead
    } cases[] = {{0, "mailshare 12"}, {3, nullptr}};
    for (const auto &c : cases) {
        MailProgram mail(c.exitCode);
        testsupport::ScopedSetting program("MAIL_PROGRAM", mail.program().toUtf8());
        open(Mode::Detail, kShareTitle);
        // With an empty picture the arguments end after the body, with no --attach pair.
        menu->setShareImage({});
        tapRow(1);
        EXPECT_EQ(mail.arguments(),
                  (QStringList{"--utf8", "--subject", "嘿！我正在用东京途笺—出境旅行指南APP，对你或许有用，强烈推荐！",
                               "--body", "途笺 东京\nhttp://example.com/tokyo"}));
        if (c.track) {
            ASSERT_TRUE(waitForTracks(1));
            EXPECT_EQ(tracks().back(), c.track);
            // A successful mail shows no toast.
            EXPECT_EQ(toast(), QString());
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return toast() == kNoMail; }, testsupport::kHangDeadlineMs));
        }
        delete popover.data();
    }
}

TEST_F(ShareKitViewControllerTest, WithoutAMailProgramTheToastShowsAndNothingIsTracked)
{
    // A program name that does not exist stands for a device with no mail set up.
    testsupport::ScopedSetting program("MAIL_PROGRAM", "no-such-mail-program");
    open(Mode::Detail, kShareTitle);
    tapRow(1);
    EXPECT_EQ(toast(), kNoMail);
    // Waits until the network is idle, so a late track request would already be counted.
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_TRUE(tracks().empty());
}

TEST_F(ShareKitViewControllerTest, OfflineTheNetworkRowsOnlyShowTheToast)
{
    MailProgram mail(0);
    testsupport::ScopedSetting program("MAIL_PROGRAM", mail.program().toUtf8());
    LoginState::logIn("tujian", "token-1");
    Reachability::setOverride(NetworkStatus::NotReachable);
    bool reported = false;
    // Replaces the screen that opens error reports, to record whether it was reached.
    ShareKitViewController::setErrorReportOpener(
        [&](const QString &, const QString &, const QString &) { reported = true; });
    // Each network row must stop at the offline toast; the toast is hidden before the next row is
    // tried.
    for (int row : {0, 1, 2}) { // comment, error report, Weibo
        open(Mode::Reader, kShareTitle);
        tapRow(row);
        EXPECT_EQ(toast(), kOffline) << row;
        Toast::hideToast(&window);
        delete popover.data();
    }
    EXPECT_FALSE(reported);
    // Neither a Weibo authorise page nor a compose panel was opened.
    EXPECT_EQ(window.findChild<WBAuthorizeWebView *>(), nullptr);
    EXPECT_EQ(composePanel(), nullptr);
    open(Mode::Reader, kShareTitle);
    tapRow(3);
    EXPECT_FALSE(mail.arguments().isEmpty()) << "mail has no offline guard";
    // Restores the default opener so later tests are not affected.
    ShareKitViewController::setErrorReportOpener({});
}

TEST_F(ShareKitViewControllerTest, ErrorReportAndCommentOpenTheirScreens)
{
    QStringList report;
    // Records the name, page and date passed when the error report opens.
    ShareKitViewController::setErrorReportOpener([&](const QString &name, const QString &page, const QString &date) {
        report = {name, page, date};
    });
    open(Mode::Reader, kShareTitle);
    menu->setGuideName("东京");
    menu->setPageNum("7");
    menu->setUpdateTime("2013-05-01");
    tapRow(1);
    EXPECT_EQ(report, (QStringList{"东京", "7", "2013-05-01"}));
    // Opening the error report also dismisses the popover.
    EXPECT_FALSE(popover->isPopoverVisible());
    ShareKitViewController::setErrorReportOpener({});

    LoginState::logIn("tujian", "token-1");
    open(Mode::Reader, kShareTitle);
    tapRow(0);
    // Logged in, the comment row opens the composer directly, without an alert.
    EXPECT_NE(window.findChild<QWidget *>("commentComposer"), nullptr);
    EXPECT_EQ(window.findChild<QWidget *>("alertView"), nullptr);
    EXPECT_TRUE(menu->tableView()->indexPathForSelectedRow() == std::nullopt) << "no row stays selected";
}

TEST_F(ShareKitViewControllerTest, LoggedOutTheCommentRowAsksToLogInFirst)
{
    open(Mode::Reader, kShareTitle);
    tapRow(0);
    // Logged out, the comment row shows an alert whose first button is cancel.
    auto *cancel = window.findChild<QWidget *>("alertButton0");
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    Clock::advance(1000);
    // Even 1000 ms after cancel, no view with tag 999 exists.
    EXPECT_EQ(View::viewWithTag(&window, 999), nullptr) << "cancel does nothing";

    open(Mode::Reader, kShareTitle);
    tapRow(0);
    QTest::mouseClick(window.findChild<QWidget *>("alertButton1"), Qt::LeftButton);
    // The login screen appears exactly 400 ms after the second alert button: absent at 399 and
    // present at 400.
    Clock::advance(399);
    EXPECT_EQ(View::viewWithTag(&window, 999), nullptr);
    Clock::advance(1);
    EXPECT_NE(View::viewWithTag(&window, 999), nullptr);
    LoginViewController *screen = nullptr;
    // Looks through the window's direct children for a view owned by a login view controller.
    for (QWidget *view : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *found = qobject_cast<LoginViewController *>(platform::ui::ViewController::owning(view)))
            screen = found;
    ASSERT_NE(screen, nullptr);
    // Opened from the reader menu, the login screen carries the reader flag and not the detail
    // flag.
    EXPECT_TRUE(screen->read_flag());
    EXPECT_FALSE(screen->detail());
    delete screen;
}

TEST_F(ShareKitViewControllerTest, AStoredLoginOpensTheComposePanelAndTracksAtOnce)
{
    testsupport::ScopedHardwareAddress hardwareAddress;
    // Enables debug output for the app's categories, so the check that the token never reaches a
    // log covers debug lines too.
    QLoggingCategory::setFilterRules("tujian.*.debug=true");
    testsupport::LogCapture logs;
    ASSERT_TRUE(signIn(*std::make_unique<WBEngine>(appKey(), appSecret())));
    // The stored Weibo token, used below to check that no log line contains it.
    const QString token =
        *platform::services::Keychain::get("WB_" + appKey() + "_WeiBoServiceName", "WeiBoAccessToken");

    const auto share = [this] {
        open(Mode::Detail, kShareTitle);
        tapRow(0);
        // The compose panel appears only after the clock runs pending work, so it is absent right
        // after the tap.
        EXPECT_EQ(composePanel(), nullptr) << "on the next turn of the run loop";
        Clock::advance(0);
        return composePanel();
    };
    const auto send = [this](WBSendView *panel) {
        QTest::mouseClick(panel->findChild<platform::ui::Button *>("sendButton"), Qt::LeftButton);
        // Sends the status and waits for the toast that reports the result.
        return QTest::qWaitFor([this] { return !toast().isEmpty(); }, testsupport::kHangDeadlineMs);
    };
    QPointer<WBSendView> panel = share();
    ASSERT_TRUE(panel);
    EXPECT_EQ(window.findChild<WBAuthorizeWebView *>(), nullptr);
    ASSERT_TRUE(waitForTracks(1));
    // With a stored login, the track is sent when the panel opens, before any status is posted.
    EXPECT_EQ(tracks().back(), "sinashare 12");
    ASSERT_TRUE(send(panel));
    EXPECT_EQ(toast(), "微博发送成功！");
    Toast::hideToast(&window);
    Clock::advance(2000);

    // The same status again: the stand-in answers 20019.
    panel = share();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(send(panel));
    EXPECT_EQ(toast(), "您已经分享过啦。");
    Clock::advance(2000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the 2000 ms and the deferred deletions, the panel is gone even though the server
    // refused the status.
    EXPECT_TRUE(panel.isNull()) << "the panel closes either way";
    ASSERT_TRUE(waitForTracks(2));
    // Neither the success nor the refusal logged the token.
    EXPECT_EQ(logs.countContaining(token), 0);
    QLoggingCategory::setFilterRules({});
}

TEST_F(ShareKitViewControllerTest, AMissingOrExpiredLoginAsksForTheAuthorisePage)
{
    for (bool expired : {false, true}) {
        if (expired) {
            ASSERT_TRUE(signIn(*std::make_unique<WBEngine>(appKey(), appSecret())));
            // Moves the clock 200000 × 1000 × 1000 ms, about 6.3 years, ahead, past the stored
            // login's expiry.
            Clock::useManual(Clock::nowMs() + 200000LL * 1000 * 1000);
        }
        open(Mode::More, kMoreTitle);
        // Row 1 of the "more" menu is Weibo, after the App Store row.
        tapRow(1);
        Clock::advance(0);
        QPointer<WBAuthorizeWebView> page = window.findChild<WBAuthorizeWebView *>();
        EXPECT_TRUE(page) << expired;
        EXPECT_EQ(composePanel(), nullptr);
        // Opening the authorise page leaves the engine logged out in both cases.
        EXPECT_FALSE(WBEngine(appKey(), appSecret()).isLoggedIn());
        delete page.data();
        delete popover.data();
    }
    ASSERT_TRUE(testsupport::waitForNetworkIdle());
    // Without a valid login, Weibo sends no track.
    EXPECT_TRUE(tracks().empty());
}
