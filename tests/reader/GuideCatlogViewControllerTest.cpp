/*
 * Tests the guide catalogue popover by writing a menu.json for guide 1234 into a temporary home,
 * opening the controller inside a popover the way the reader does, and checking its rows, layout
 * and what a tap sends back. The fixture is also the controller's delegate, so every page the
 * controller reports ends up in pages_. open() runs the page, guide and bookmark setters first,
 * then reads the table's height to size the popover, and presents it from a fixed button. The
 * cell() helper returns null for a row with no cell, and the long-list test relies on that to know
 * when to stop scrolling.
 */
#include "reader/GuideCatlogViewController.h"

#include "core/FilePathAttr.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "platform/ui/WrappingLabel.h"
#include "reader/LumoCustomPopoverBackgroundView.h"
#include "reader/VKCatlogCell.h"

#include "support/Files.h"
#include "support/Screenshots.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using platform::ui::IndexPath;
using platform::ui::Popover;
using platform::ui::PopoverArrowDirection;

namespace {

// Must agree with the "1234" folder that writeMenu hard-codes, or the controller reads no menu.
constexpr int guideId = 1234;

// The reader's side: opens the catalogue from its button as the reader does
// and records the pages it is sent.
class GuideCatlogTest : public ::testing::Test, public GuideCatlogViewControllerDelegate {
protected:
    // The shown window and a 44x44 button at (90, 20) give every popover the same anchor, so
    // geometry and screenshots can be compared from run to run.
    GuideCatlogTest()
    {
        window_.show();
        button_ = new QWidget(&window_);
        button_->setGeometry(90, 20, 44, 44);
    }

    // Pages arrive one-based: tapping row 2 records 3.
    void showDocumentPage(int page) override { pages_.push_back(page); }

    // Where the unpacked guide 1234 keeps its menu.
    void writeMenu(const QByteArray &json) const
    {
        testsupport::writeFile(home_.path() + QStringLiteral("/ApplicationSupport/book/1234/pdf/menu.json"), json);
    }

    // readerPage is one-based and the controller's current page is zero-based, so open(2, ...)
    // makes row 1 the current (orange) row. Assigning popover_ destroys any popover from an
    // earlier open() in the same test.
    GuideCatlogViewController *open(int readerPage, const platform::foundation::IndexSet &bookmarks)
    {
        auto *catalogue = new GuideCatlogViewController;
        catalogue->setCurrentPage(readerPage - 1);
        catalogue->setGuideId(guideId);
        catalogue->setBookmarks(bookmarks);
        catalogue->setCurrentVC(this);
        popover_ = std::make_unique<Popover>(catalogue);
        // The height is read after the setters have filled the table, so it reflects the menu; for
        // long menus it is the capped table height, e.g. 744 rather than 40 * 41.
        popover_->setPopoverContentSize({GuideCatlogViewController::popoverWidth, catalogue->contentView()->height()});
        catalogue->setPopVC(popover_.get());
        popover_->setPopoverBackgroundViewClass<LumoCustomPopoverBackgroundView>();
        // Arrow pointing up and no animation, so the geometry is final as soon as this returns.
        popover_->presentPopoverFromRect(button_->rect(), button_, PopoverArrowDirection::Up, false);
        return catalogue;
    }

    VKCatlogCell *cell(GuideCatlogViewController *catalogue, int row)
    {
        // qobject_cast of a null cell is null, which is what the scrolling loop checks to see
        // whether row 39 has a cell yet.
        return qobject_cast<VKCatlogCell *>(catalogue->contentView()->cellForRowAtIndexPath({0, row}));
    }

    void tapRow(GuideCatlogViewController *catalogue, int row)
    {
        VKCatlogCell *tapped = cell(catalogue, row);
        ASSERT_TRUE(tapped);
        // The ASSERT only returns from this helper, not from the calling test.
        QTest::mouseClick(tapped, Qt::LeftButton, {}, {200, 10});
    }

    testsupport::TempHome home_;
    platform::ui::Window window_;
    QWidget *button_;
    std::unique_ptr<Popover> popover_;
    std::vector<int> pages_;
};

TEST_F(GuideCatlogTest, RowsShowPageTitleCurrentPageAndBookmarks)
{
    // The number 5 tests a non-string entry, and the embedded newline tests a title that breaks
    // across lines.
    writeMenu(R"(["Cover", "Contents", "Old town walk", "Day 1\nMarket", 5, "6", "7", "8", "9", "10"])");
    // Bookmarks are one-based pages: 2 and 7 mark rows 1 and 6, and 40 has no row here.
    GuideCatlogViewController *catalogue = open(2, {2, 7, 40});

    ASSERT_EQ(catalogue->contentView()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(catalogue->contentView()->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(catalogue->contentView()->width(), 329);
    EXPECT_EQ(catalogue->contentView()->height(), catalogue->getBookmarksHight());
    EXPECT_EQ(catalogue->view()->size(), QSize(329, catalogue->contentView()->height()));

    // Spaces and line breaks are dropped from titles, as "Old town walk" becoming "Oldtownwalk"
    // shows; only the reader's page is orange.
    const struct {
        int row;
        const char *page;
        const char *title;
        bool orange;
        bool marked;
    } rows[] = {
        {0, "P 1･･･", "Cover", false, false},
        {1, "P 2･･･", "Contents", true, true},
        {2, "P 3･･･", "Oldtownwalk", false, false},
        {3, "P 4･･･", "Day1Market", false, false},
        {6, "P 7･･･", "7", false, true},
    };
    for (const auto &r : rows) {
        VKCatlogCell *shown = cell(catalogue, r.row);
        ASSERT_TRUE(shown) << r.row;
        EXPECT_EQ(shown->titleLabel()->text(), QString::fromUtf8(r.page)) << r.row;
        EXPECT_EQ(shown->catLogLabel()->text(), QString::fromUtf8(r.title)) << r.row;
        EXPECT_EQ(shown->titleLabel()->palette().color(QPalette::WindowText),
                  r.orange ? QColor(255, 128, 0) : QColor(Qt::black))
            << r.row;
        EXPECT_EQ(shown->iconView()->isVisibleTo(shown), r.marked) << r.row;
    }
    // 41 is the height of a one-line row, the same per-row height the long-list test multiplies by
    // 40.
    EXPECT_EQ(catalogue->contentView()->rectForRowAtIndexPath({0, 0}).height(), 41);
    // Measured before the line break went: taller than one line needs.
    EXPECT_GT(catalogue->contentView()->rectForRowAtIndexPath({0, 3}).height(), 41);

    testsupport::Screenshots::save(&window_, QStringLiteral("reader"), QStringLiteral("catalogue-popover"));
}

// The title is 40 copies of one character, long enough to need more than two lines at the label's
// width.
TEST_F(GuideCatlogTest, ALongTitleShowsInAtMostTwoLinesCentredInItsLabel)
{
    writeMenu(QStringLiteral(R"(["%1"])").arg(QString(40, QChar(0x8857))).toUtf8());
    GuideCatlogViewController *catalogue = open(1, {});
    VKCatlogCell *shown = cell(catalogue, 0);
    ASSERT_TRUE(shown);
    QLabel *title = shown->catLogLabel();
    EXPECT_EQ(title->text(), QString(40, QChar(0x8857)));
    const qreal line = QFontMetricsF(title->font()).height();
    // Unless the label is over two and a half lines tall, the ink checks below could not tell a
    // clipped title from a centred one.
    ASSERT_GT(title->height(), 2.5 * line) << "the label is as tall as the whole title needs";

    // The rows of the label that hold ink: its text drawn alone on a clear picture.
    QImage drawn(title->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    title->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // top and bottom are the first and last pixel rows with any non-transparent pixel; -1 means
    // nothing was drawn.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
                // One inked pixel is enough to count the row, so the scan moves on to the next y.
                break;
            }
        }
    }
    ASSERT_GE(top, 0);
    // At most two lines of ink, even though the label could hold more.
    EXPECT_LE(bottom - top + 1, 2 * line);
    // The empty band above the ink and the one below it differ by no more than one line height.
    EXPECT_NEAR(top, drawn.height() - 1 - bottom, line) << "the two lines stand in the label's middle";
    testsupport::Screenshots::save(&window_, QStringLiteral("reader"), QStringLiteral("catalogue-long-title"));
}

TEST_F(GuideCatlogTest, ChoosingARowClosesThePopoverAndSendsItsPage)
{
    writeMenu(R"(["Cover", "Contents", "Old town walk"])");
    // Each pass opens a new popover with the reader on page 2, and a tap on the reader's own row
    // is still reported.
    for (int row : {2, 1}) { // another page, then the reader's own
        GuideCatlogViewController *catalogue = open(2, {});
        tapRow(catalogue, row);
        EXPECT_FALSE(popover_->isPopoverVisible()) << row;
        EXPECT_EQ(pages_.back(), row + 1);
        // The tapped row becomes the controller's zero-based current page.
        EXPECT_EQ(catalogue->currentPage(), row);
    }
    EXPECT_EQ(pages_.size(), 2u);
}

TEST_F(GuideCatlogTest, ALongListStopsAt744AndScrollsToItsLastRow)
{
    QStringList titles;
    for (int page = 1; page <= 40; ++page)
        titles.append(QStringLiteral("\"Page %1\"").arg(page));
    writeMenu('[' + titles.join(u',').toUtf8() + ']');
    GuideCatlogViewController *catalogue = open(1, {});
    platform::ui::TableView *table = catalogue->contentView();

    // 40 rows of 41 points give 1640, but the table stops at 744 and the popover stays inside the
    // window.
    EXPECT_EQ(catalogue->getBookmarksHight(), 40 * 41);
    EXPECT_EQ(table->height(), 744);
    EXPECT_TRUE(window_.findChild<QWidget *>("popover")->geometry().bottom() < platform::ui::Window::kHeight);

    // Up to 40 notches of -120 (scrolling down), stopping once row 39 has a cell.
    for (int turn = 0; turn < 40 && !cell(catalogue, 39); ++turn) {
        QWheelEvent wheel(QPointF(100, 100), table->mapToGlobal(QPointF(100, 100)), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table, &wheel);
    }
    EXPECT_GT(table->contentOffset().y(), 0);
    tapRow(catalogue, 39);
    // Only the one tap was recorded, and it sent page 40.
    EXPECT_EQ(pages_, std::vector<int>{40});
}

TEST_F(GuideCatlogTest, NoUsableMenuGivesNoRowsAndNoHeight)
{
    const struct {
        const char *name;
        QByteArray json;
    } cases[] = {
        {"missing", QByteArray()}, {"empty array", "[]"}, {"not JSON", "<html>"}, {"an object", R"({"1": "x"})"}};
    for (const auto &c : cases) {
        // Removing the whole book folder keeps one case's menu from carrying into the next; the
        // "missing" case then writes nothing.
        QDir(FilePathAttr::getBookPath()).removeRecursively();
        if (!c.json.isNull())
            writeMenu(c.json);
        // Bookmark 1 is given so that a bookmark with no menu is shown to add no rows either.
        GuideCatlogViewController *catalogue = open(1, {1});
        EXPECT_EQ(catalogue->contentView()->numberOfRowsInSection(0), 0) << c.name;
        EXPECT_EQ(catalogue->contentView()->height(), 0) << c.name;
        EXPECT_EQ(catalogue->getBookmarksHight(), 0) << c.name;
    }
}

} // namespace
