/*
 * Provides the shared base for the detail-panel tests. DetailOpener is a delegate whose flags
 * decide which optional callbacks it claims to implement, and it records every guide passed to
 * those callbacks. DetailPanelTest's SetUp reloads user defaults, forces Wi-Fi reachability,
 * installs the root controller and shows the window. TearDown cancels queued guide downloads,
 * empties the shared panel stack and lifts the reachability override, so no test leaks state into
 * the next. The remaining helpers find widgets by object name or tag, inspect alerts, and prime or
 * read the local server's comment endpoint.
 */
#pragma once

#include "core/DownloadManageQueue.h"
#include "core/VKGuideData.h"
#include "library/DetailEmptyView.h"
#include "library/DetailHeaderView.h"
#include "library/DetailPanelOpener.h"
#include "library/DetailTabBar.h"
#include "library/DetailViewController.h"
#include "library/DetailViewControllerDelegate.h"
#include "library/ScreenChecks.h"
#include "library/ServedGuides.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// An opener that says which of the panel's operations it implements.
struct DetailOpener : DetailViewControllerDelegate {
    // Each implements method returns its flag, so a test can make the panel treat that callback as
    // absent.
    bool click = true;
    bool find = true;
    // The answer canFindGuide gives; it only matters while find is true.
    bool finds = true;
    bool update = true;
    // These lists keep every guide in call order, repeats included.
    VKGuideList clicked;
    VKGuideList updated;

    bool implementsDetailViewControllerDidClickDownloadButton() const override { return click; }
    void detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &guide) override
    {
        clicked << guide;
    }
    bool implementsDetailViewControllerDidUpdate() const override { return update; }
    void detailViewControllerDidUpdate(const std::shared_ptr<VKGuide> &guide) override { updated << guide; }
    bool implementsCanFindGuide() const override { return find; }
    bool canFindGuide(const std::shared_ptr<VKGuide> &) override { return finds; }
};

// A window with the panels' stack, the local server as the open API and the
// network steered to be up.
class DetailPanelTest : public ::testing::Test, public ServedGuides {
protected:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        // The override keeps results independent of the host's network; TearDown must reset it to
        // nullopt.
        platform::net::Reachability::setOverride(platform::net::NetworkStatus::ReachableViaWiFi);
        // The root controller is installed before the window becomes key and visible.
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        // Downloads are cancelled before the stack is cleared, so no request outlives the test.
        for (const auto &guide : VKDownloadData::sharedInstance().getDownloadGuideList())
            DownloadManageQueue::defaultManage().cancelRequest(DownloadManageQueue::requestForGuide(*guide));
        // The stack belongs to a singleton, so leftover panels would carry into the next test.
        stack().clear();
        platform::net::Reachability::setOverride(std::nullopt);
    }

    // Returns a reference, so tests inspect and clear the live array rather than a copy.
    static VKGuideData::PanelStack &stack() { return VKGuideData::sharedInstance().getControllersArray(); }
    // Returns nullptr when no view in the window carries the backdrop tag.
    QWidget *backdrop() { return platform::ui::View::viewWithTag(&window, DetailViewController::kBackdropTag); }
    static QString labelText(DetailViewController *panel, const char *name)
    {
        return panel->view()->findChild<QLabel *>(name)->text();
    }
    static QString rightText(DetailViewController *panel) { return panel->headerView()->rightLabel()->text(); }
    static platform::ui::Button *downloadButton(DetailViewController *panel)
    {
        return panel->tabBar()->downloadButton();
    }
    static bool showsImage(platform::ui::Button *button, const char *name)
    {
        // Compares cache keys, which match only when the button holds the same cached image that
        // Images::named returns, not merely a look-alike.
        return button->image().cacheKey() == platform::ui::Images::named(name).cacheKey();
    }
    // The panel's rows of the chosen tab.
    static int tabRows(DetailViewController *panel) { return panel->tableView()->numberOfRowsInSection(1); }
    // Emits tapped directly, without going through mouse events.
    static void press(platform::ui::Button *button) { emit button->tapped(); }

    QWidget *alert() { return window.findChild<QWidget *>(QStringLiteral("alertView")); }
    QString alertText(int index)
    {
        // Alert buttons are named alertButton0, alertButton1 and so on, by index.
        return window.findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(index))->text();
    }
    // The alert's texts (title and message), top to bottom.
    QStringList alertLabels()
    {
        QStringList texts;
        // With no alert shown, the result is an empty list.
        if (QWidget *box = alert())
            for (QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty())
                    texts << label->text();
        return texts;
    }
    void answerAlert(int index)
    {
        window.findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(index))->click();
        // qWait(0) lets queued events run, so the button's action completes before the test
        // checks.
        QTest::qWait(0);
    }

    // Serves count comments, ids falling from firstId, as every comment page.
    void serveComments(int count, int firstId = 100)
    {
        QJsonArray comments;
        // Ids count down from firstId; for example, count 3 with firstId 100 gives 100, 99 and 98.
        for (int i = 0; i < count; ++i)
            comments.append(QJsonObject{{"id", firstId - i},
                                        {"uid", 7},
                                        {"username", QStringLiteral("读者%1").arg(i)},
                                        {"content", QStringLiteral("第%1条评论").arg(i)},
                                        {"addtime", 1699963200}});
        // Every later request to this path gets this answer, whatever its query, until the next
        // call replaces it.
        server.setAnswer(QStringLiteral("/api/guide_com/get_list"), 200,
                         QJsonDocument(QJsonObject{{"status", 1}, {"data", comments}}).toJson());
    }
    std::vector<testsupport::RecordedRequest> commentRequests() const
    {
        return server.requestsTo(QStringLiteral("/api/guide_com/get_list"));
    }

    platform::ui::Window window;
    platform::ui::ViewController *root = new platform::ui::ViewController;
};
