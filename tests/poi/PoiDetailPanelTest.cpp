#include "account/LoginState.h"
#include "core/Toast.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKGuideData.h"
#include "library/ScreenChecks.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/PanelStack.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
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
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ScopedSetting.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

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

const QString kDetailPath = QStringLiteral("/api/poi/get_info_with_comment");

PoiInfo sample(int poiId)
{
    return {{"poiId", QString::number(poiId)},
            {"cateid", "32"},
            {"lat", "48.858200"},
            {"lng", "2.294500"},
            {"_chineseTitle", "样例"},
            {"_englishTitle", "Sample"}};
}

// POI panels over the window against the local server's sample POIs, opened
// as the reader opens them, with the network steered to be up.
class PoiDetailPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::foundation::UserDefaults::standard().reload();
        Reachability::setOverride(NetworkStatus::ReachableViaWiFi);
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        PanelStack::shared().entries().clear();
        LoginState::logOut();
        Reachability::setOverride(std::nullopt);
    }

    PoiDetaileViewController *open(int poiId, const std::optional<PoiInfo> &info, bool waitForDetails = true,
                                   int backdropTag = PoiDetaileViewController::kReaderBackdropTag)
    {
        auto *panel = new PoiDetaileViewController(info);
        panel->loadPoiData(poiId);
        QWidget *backdrop = window.addDimView(backdropTag, 0, {0, 0, 768, 1044});
        panel->setBackView(backdrop);
        PanelStack::shared().push(panel, 0, backdrop);
        if (waitForDetails)
            EXPECT_TRUE(testsupport::waitFor([panel] { return panel->isFilled(); })) << "POI " << poiId;
        return panel;
    }
    PoiDetaileViewController *open(int poiId) { return open(poiId, sample(poiId)); }

    static TableView *table(PoiDetaileViewController *panel)
    {
        return panel->view()->findChild<TableView *>(QStringLiteral("poiTable"));
    }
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
            std::unique_ptr<QWidget> header(panel->viewForHeaderInSection(tableView, section));
            sections.append(text(header.get(), "poiSectionTitle") + QLatin1Char(':')
                            + QString::number(tableView->numberOfRowsInSection(section)));
        }
        return sections.join(QLatin1Char(' '));
    }
    static void expectText(const QString &text, const char *expected)
    {
        if (QLatin1String(expected) == QLatin1String("*"))
            EXPECT_FALSE(text.isEmpty());
        else if (QLatin1String(expected) == QLatin1String("-"))
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_EQ(text, QString::fromUtf8(expected));
    }
    static QString text(QWidget *root, const char *name)
    {
        auto *label = root->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("(none)");
    }
    static QRect frame(QWidget *root, const char *name)
    {
        auto *view = root->findChild<QWidget *>(QLatin1String(name));
        return view ? view->geometry() : QRect();
    }
    // The table shows the row, and the named part of its cell.
    static QWidget *cellPart(PoiDetaileViewController *panel, IndexPath indexPath, const char *name)
    {
        TableView *tableView = table(panel);
        tableView->setContentOffset({0, double(tableView->rectForRowAtIndexPath(indexPath).top())});
        platform::ui::TableViewCell *cell = tableView->cellForRowAtIndexPath(indexPath);
        return cell ? cell->findChild<QWidget *>(QLatin1String(name)) : nullptr;
    }
    static void tap(QWidget *target, QPoint at = {})
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, at.isNull() ? target->rect().center() : at);
    }
    static QWidget *headerPart(PoiDetaileViewController *panel, const char *name)
    {
        table(panel)->setContentOffset({0, 0});
        return panel->view()->findChild<PoiHeaderView *>()->findChild<QWidget *>(QLatin1String(name));
    }
    static bool stacked(const QObject *panel) { return PanelStack::shared().contains(panel); }
    template <class Panel>
    static Panel *top()
    {
        const auto &entries = PanelStack::shared().entries();
        return entries.isEmpty() ? nullptr : qobject_cast<Panel *>(entries.last().get());
    }
    bool showsToast(QWidget *host, const QString &message) const
    {
        QWidget *toast = View::viewWithTag(host, Toast::kToastTag);
        if (!toast)
            return false;
        const auto labels = toast->findChildren<QLabel *>();
        return std::any_of(labels.cbegin(), labels.cend(), [&](QLabel *label) { return label->text() == message; });
    }
    // Serves the next detail answers with a POI of these members.
    void serve(const QByteArray &members)
    {
        server.setAnswer(kDetailPath, 200,
                         R"({"status":1,"data":{"poiDetail":{"id":900,"chinesename":"站点","img":")"
                             + server.baseUrl().toUtf8() + R"(/none.jpg",)" + members + "}}}");
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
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
    const QRect top{70, 5, 500, 30}, centred{70, 12, 500, 30}, under{70, 32, 500, 20};
    const Case cases[] = {
        {101, ":1 基础信息:5 小贴士:1 简介:1 点评:3", "埃菲尔铁塔", top, "Eiffel Tower", under, "查看全部45条点评"},
        {103, ":1 小贴士:1 点评:3", "巴黎圣母院", top, "Notre-Dame de Paris", under, "查看全部4条点评"},
        {104, ":1 基础信息:1 简介:1 点评:3", "*", centred, "-", under, ""},
        {106, ":1 基础信息:1 小贴士:1", "-", top, "*", centred, ""},
        {105, ":1 基础信息:1 小贴士:1 简介:1", "*", top, "*", under, ""},
        {107, ":1", "*", top, "*", under, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.poiId);
        PoiDetaileViewController *panel = open(c.poiId);
        EXPECT_EQ(sections(panel), QString::fromUtf8(c.sections));
        QWidget *view = panel->view();
        expectText(text(view, "poiTitleLabel"), c.title);
        expectText(text(view, "poiSubtitleLabel"), c.subtitle);
        EXPECT_EQ(frame(view, "poiTitleLabel"), c.titleFrame);
        EXPECT_EQ(frame(view, "poiSubtitleLabel"), c.subtitleFrame);
        QWidget *footer = table(panel)->tableFooterView();
        EXPECT_EQ(footer ? text(footer, "poiAllCommentsLabel") : QString(), QString::fromUtf8(c.footer));
        if (footer) {
            EXPECT_EQ(footer->height(), 47);
            EXPECT_EQ(frame(footer, "poiAllCommentsButton"), QRect(0, 0, 629, 38));
        }
        PanelStack::shared().closeAll();
    }
}

} // namespace
