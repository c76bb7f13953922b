/*
 * Checks VKMoreBottomScrollCell, the strip of other applications. initMoreAppData takes parsed
 * JSON entries and, for each visible entry, places a GuideAppButton and a moreAppName label in the
 * scroll view's content, then sizes the strip. The app() and list() helpers write entries as raw
 * JSON text, so every field is controlled verbatim. Layout is a grid of six per row, 87 points
 * apart horizontally and 103 vertically. Hidden or malformed entries are skipped without leaving a
 * gap.
 */
#include "library/VKMoreBottomScrollCell.h"
#include "library/GuideAppButton.h"
#include "platform/ui/ScrollView.h"

#include "ScreenChecks.h"

#include "support/OpenedOutside.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using platform::foundation::JsonValue;

namespace {

// The entries of a JSON list written in the test.
QList<JsonValue> entries(const QByteArray &json)
{
    // Returns the top-level elements of the parsed JSON text.
    return JsonValue::parse(json).elements();
}

// One entry with a name built from a fixed prefix and i, an empty thumb, and a loopback http
// address unless link is given. external is inserted raw, so it may be a JSON boolean, number or
// string.
QByteArray app(int i, const char *external = "false", const char *link = nullptr)
{
    const QByteArray address = link ? QByteArray(link) : "http://127.0.0.1/app-" + QByteArray::number(i);
    return R"({"sub_name":"应用)" + QByteArray::number(i) + R"(","thumb":"","appstore_url":")" + address
           + R"(","external_app":)" + external + "}";
}

QByteArray list(const QList<QByteArray> &items)
{
    // Joins already serialised entries with commas; nothing is escaped.
    QByteArray joined = "[";
    for (qsizetype i = 0; i < items.size(); ++i)
        joined += (i ? "," : "") + items[i];
    return joined + "]";
}

class VKMoreBottomScrollCellTest : public ::testing::Test {
protected:
    // Only buttons inside the scroll view's content count, in child order.
    QList<GuideAppButton *> buttons() const { return cell.appView()->contentView()->findChildren<GuideAppButton *>(); }
    QStringList names() const
    {
        QStringList shown;
        for (QLabel *label : cell.appView()->contentView()->findChildren<QLabel *>("moreAppName"))
            shown << label->text();
        return shown;
    }

    testsupport::TempHome home;
    VKMoreBottomScrollCell cell;
};

// Index 5 ends row 0 at x 5*87 = 435, index 6 starts row 1 at y 103, and index 12 alone starts row
// 2 at y 206. Its label lies 77 lower, at 283.
TEST_F(VKMoreBottomScrollCellTest, ThirteenIconsFillRowsOfSixAndTheStripCountsEveryEntry)
{
    EXPECT_EQ(cell.titleLabel()->text(), QStringLiteral("更多栾舟应用"));
    EXPECT_EQ(cell.titleLabel()->geometry(), QRect(46, 8, 200, 30));
    QList<QByteArray> items;
    for (int i = 0; i < 13; ++i)
        items << app(i);
    cell.initMoreAppData(entries(list(items)));

    const auto shown = buttons();
    ASSERT_EQ(shown.size(), 13);
    EXPECT_EQ(shown[5]->geometry(), QRect(435, 0, 72, 72));
    EXPECT_EQ(shown[6]->geometry(), QRect(0, 103, 72, 72));
    EXPECT_EQ(shown[12]->geometry(), QRect(0, 206, 72, 72));
    EXPECT_EQ(shown[12]->titleName(), QStringLiteral("应用12"));
    EXPECT_EQ(shown[12]->linkURL(), QStringLiteral("http://127.0.0.1/app-12"));
    const auto labels = cell.appView()->contentView()->findChildren<QLabel *>("moreAppName");
    EXPECT_EQ(labels.last()->geometry(), QRect(0, 283, 72, 15));
    // The strip is 300 high while its content is 298, because the last label ends at 283+15.
    EXPECT_EQ(cell.appView()->geometry(), QRect(48, 45, 510, 300));
    EXPECT_EQ(cell.appView()->contentSize(), QSizeF(510, 298));
    // iconRowCount works on the raw entries: 13 entries at six per row give 3.
    EXPECT_EQ(VKMoreBottomScrollCell::iconRowCount(entries(list(items))), 3);
}

// Server names go into labels as plain text, so markup shows literally.
TEST_F(VKMoreBottomScrollCellTest, AServersNameIsShownAsPlainText)
{
    cell.initMoreAppData(entries(R"([{"sub_name":"<b>粗</b><img src=x>","appstore_url":"http://127.0.0.1/"}])"));
    QLabel *name = cell.appView()->contentView()->findChild<QLabel *>("moreAppName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), QStringLiteral("<b>粗</b><img src=x>"));
}

// Hidden and malformed entries take no place, yet count towards the height.
TEST_F(VKMoreBottomScrollCellTest, HiddenAndMalformedEntriesLeaveNoGap)
{
    // Without a list nothing is laid out and the view keeps its built 100-point height. An empty
    // list collapses it to 0. external_app true, 1 and "1" hide an entry, and non-object elements
    // are dropped.
    const struct {
        const char *name;
        VKMoreBottomScrollCell::Entries given;
        QStringList shown;
        int height;
    } cases[] = {
        // Without a list the strip is left as built; the panel's 47-point row shows its title alone.
        {"no list", std::nullopt, {}, 100},
        {"empty", entries("[]"), {}, 0},
        {"hidden by true, 1 and \"1\"",
         entries(list({app(0), app(1, "true"), app(2, "1"), app(3, "\"1\""), app(4)})),
         {QStringLiteral("应用0"), QStringLiteral("应用4")},
         100},
        {"not objects",
         entries(list({"5", app(1), "\"text\"", "null", "[1]", app(2, "false")})),
         {QStringLiteral("应用1"), QStringLiteral("应用2")},
         100},
        {"an object given, not a list", JsonValue::parse(app(0)).elements(), {}, 100},
    };
    for (const auto &c : cases) {
        // A new cell per case, so no layout carries over from the previous case.
        VKMoreBottomScrollCell fresh;
        fresh.initMoreAppData(c.given);
        QStringList shown;
        for (QLabel *label : fresh.appView()->contentView()->findChildren<QLabel *>("moreAppName"))
            shown << label->text();
        EXPECT_EQ(shown, c.shown) << c.name;
        const auto placed = fresh.appView()->contentView()->findChildren<GuideAppButton *>();
        for (qsizetype i = 0; i < placed.size(); ++i)
            EXPECT_EQ(placed[i]->pos(), QPoint(int(i) * 87, 0)) << c.name;
        EXPECT_EQ(fresh.appView()->height(), c.height) << c.name;
        // The title stays visible in every case, even with no entries.
        EXPECT_FALSE(fresh.titleLabel()->isHidden()) << c.name;
    }
}

// Each button logs the same event with its name, in order. Only the http and https addresses reach
// the opener; the javascript:, file: and market: links and bare markup do not.
TEST_F(VKMoreBottomScrollCellTest, ATapLogsTheNameThenOpensOnlyWebAddressesOutside)
{
    testsupport::OpenedOutside opened;
    cell.initMoreAppData(entries(list({app(0), app(1, "false", "https://127.0.0.1/x?a=1"),
                                       app(2, "false", "javascript:alert(1)"), app(3, "false", "file:///etc/passwd"),
                                       app(4, "false", "market://details?id=1"), app(5, "false", "<b>x</b>")})));
    // Sized and shown so the clicks reach the buttons.
    cell.resize(600, 247);
    cell.show();
    for (GuideAppButton *button : buttons())
        QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(opened, (QList<QUrl>{QUrl("http://127.0.0.1/app-0"), QUrl("https://127.0.0.1/x?a=1")}));
    const auto events = screenchecks::analyticsEvents();
    ASSERT_EQ(events.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(events[i],
                  qMakePair(QStringLiteral("moreClickDownloadMoreVeskApp"), QStringLiteral("应用%1").arg(i)));
}

} // namespace
