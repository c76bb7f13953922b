/*
 * Exercises the bookmark list controller on a window whose root is a home view controller. The
 * guide-listing helpers and the download data come from the inherited BookmarkShelf. refreshed()
 * builds the controller once over that download data and adds its view to the window. It then
 * refreshes the controller on every call and returns its PopView. Tests read the outer table's
 * rows and find each row's inner page table and guide tile by tag; they open the reader by tapping
 * a page or the cover and reach it through the home controller.
 */
#include "library/VKMarkViewController.h"
#include "library/PopView.h"
#include "library/VKGuideView.h"

#include "BookmarkShelf.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "reader/ReaderViewController.h"

#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QTest>

using platform::ui::TableView;
using platform::ui::View;

namespace {

// The bookmark list on a window, over a shelf of downloaded guides.
class VKMarkViewControllerTest : public ::testing::Test, public BookmarkShelf {
protected:
    VKMarkViewControllerTest()
    {
        // The home controller is the root, so a reader opened from the list is presented by home_.
        window_.setRootViewController(home_);
        window_.makeKeyAndVisible();
    }

    PopView *refreshed()
    {
        // Built only once, so later calls refresh the same controller over the current shelf.
        if (!marks_) {
            marks_ = new VKMarkViewController(downloads, &window_);
            marks_->setHomeViewController(home_);
            window_.addSubview(marks_->view());
        }
        marks_->refreshData();
        return marks_->popView();
    }

    static TableView *innerTable(PopView *list, int row)
    {
        // Each outer row tags its inner table as firstInnerTableTag plus the row index.
        return qobject_cast<TableView *>(
            View::viewWithTag(list->contentView()->cellForRowAtIndexPath({0, row}), PopView::firstInnerTableTag + row));
    }

    static QStringList rowTexts(TableView *inner)
    {
        QStringList texts;
        for (int row = 0; row < inner->numberOfRowsInSection(0); ++row)
            texts.append(inner->cellForRowAtIndexPath({0, row})->textLabel()->text());
        return texts;
    }

    // The reader this home screen shows, once its first page is up.
    ReaderViewController *shownReader() const
    {
        auto *reader = qobject_cast<ReaderViewController *>(home_->presentedViewController());
        // Returns null when nothing is presented or the reader never leaves page 0 before the
        // deadline, so callers ASSERT the result.
        if (reader && !QTest::qWaitFor([&] { return reader->currentPage() != 0; }, testsupport::kHangDeadlineMs))
            return nullptr;
        return reader;
    }

    platform::ui::Window window_;
    platform::ui::ViewController *home_ = new platform::ui::ViewController;
    VKMarkViewController *marks_ = nullptr;
};

TEST_F(VKMarkViewControllerTest, ListsEachGuideWithItsCoverAndBookmarkedPages)
{
    // Page titles are indexed from page 1, so bookmark 3 reads "Louvre" and bookmark 12
    // "Montmartre"; rows list pages in ascending order.
    listGuide(1234, QStringLiteral("巴黎"));
    unpackedGuide(1234, QStringLiteral("巴黎"), {12, 3},
                  R"(["Cover", "Map", "Louvre", "4", "5", "6", "7", "8", "9", "10", "11", "Montmartre"])");
    listGuide(55, QStringLiteral("罗马"), {}, QStringLiteral("Cover\nMap\nFood"));
    archivedGuide(55, QStringLiteral("罗马"), {1, 2, 3, 4, 5, 6});

    PopView *list = refreshed();
    EXPECT_EQ(marks_->view()->geometry(), QRect(166, 43, 604, 955));
    EXPECT_EQ(list->contentView()->geometry(), QRect(1, 1, 602, 953));
    EXPECT_EQ(View::tag(list->contentView()), PopView::outerTableTag);
    EXPECT_FALSE(list->backView()->isVisible());
    EXPECT_EQ(list->contentView()->separatorStyle(), TableView::SeparatorStyle::SingleLine);
    ASSERT_EQ(list->contentView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->contentView()->rectForRowAtIndexPath({0, 0}).height(), 232);
    EXPECT_EQ(list->contentView()->rectForRowAtIndexPath({0, 1}).height(), 267);

    ASSERT_TRUE(innerTable(list, 0));
    // Inner rows are 40 high: 2 bookmarks give 80, and 6 give the 240 checked below.
    EXPECT_EQ(innerTable(list, 0)->geometry(), QRect(198, 16, 356, 80));
    EXPECT_EQ(rowTexts(innerTable(list, 0)),
              (QStringList{QStringLiteral("P3......Louvre"), QStringLiteral("P12......Montmartre")}));
    ASSERT_TRUE(innerTable(list, 1));
    EXPECT_EQ(innerTable(list, 1)->height(), 240);
    EXPECT_EQ(rowTexts(innerTable(list, 1)).at(1), QStringLiteral("P2......Map"));
    // The 130 x 165 tile at (50, 36) holds the 195-high cover centred on it: the whole cover and its frame
    // show, 15 points above and below the tile.
    QWidget *cell = list->contentView()->cellForRowAtIndexPath({0, 0});
    auto *tile = qobject_cast<VKGuideView *>(View::viewWithTag(cell, PopView::guideTileTag));
    ASSERT_TRUE(tile);
    QWidget *cover = tile->coverImageView();
    // 21 is 36 − 15 and 195 is 165 + 30: the cover overhangs the tile by 15 on each side and is
    // fully visible.
    EXPECT_EQ(QRect(cover->mapTo(cell, QPoint()), cover->size()), QRect(50, 21, 130, 195));
    EXPECT_EQ(cover->visibleRegion(), QRegion(cover->rect()));
    EXPECT_EQ(tile->boundImageView()->visibleRegion(), QRegion(tile->boundImageView()->rect()));

    testsupport::Screenshots::save(&window_, QStringLiteral("library"), QStringLiteral("bookmarks-full"));
}

TEST_F(VKMarkViewControllerTest, WithoutBookmarksShowsTheEmptyState)
{
    listGuide(8, QStringLiteral("东京"));
    unpackedGuide(8, QStringLiteral("东京"), {}, R"(["Cover"])");

    PopView *list = refreshed();
    EXPECT_EQ(list->contentView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(list->backView()->isVisible());
    EXPECT_EQ(list->contentView()->separatorStyle(), TableView::SeparatorStyle::None);
    auto *text = list->backView()->findChild<QLabel *>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), QStringLiteral("您还没有添加任何书签，\n 请前往阅读页添加。"));
    // Centred at (w / 2 + 5, h / 2 + 45) of the 604 x 955 view.
    EXPECT_EQ(text->geometry(), QRect(182, 493, 250, 60));

    testsupport::Screenshots::save(&window_, QStringLiteral("library"), QStringLiteral("bookmarks-empty"));
}

TEST_F(VKMarkViewControllerTest, APageOrTheCoverOpensTheReaderUnlessTheGuideLeftTheDownloadList)
{
    testsupport::LocalGuideServer server;
    const auto guide = listGuide(1, QStringLiteral("巴黎"));
    archivedGuide(1, QStringLiteral("巴黎"), {3, 5});
    // The server supplies only the archive's bytes; the reader opens the copy in the book folder.
    testsupport::writeFile(book + "/1.zip", testsupport::readFile(server.contentDir() + "/files/guides/1.zip"));
    PopView *list = refreshed();
    auto tapPage = [&] {
        TableView *inner = innerTable(list, 0);
        ASSERT_TRUE(inner);
        QTest::mouseClick(inner->cellForRowAtIndexPath({0, 1}), Qt::LeftButton, {}, {100, 20});
    };

    // Inner row 1 is the second bookmark, page 5.
    tapPage();
    ReaderViewController *reader = shownReader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->currentPage(), 5);
    reader->showDocumentPage(2);
    reader->doneButton(nullptr, nullptr);
    EXPECT_EQ(home_->presentedViewController(), nullptr) << "the list dismisses the reader";

    // The cover opens at the page the reader was closed on.
    QWidget *tile = View::viewWithTag(list->contentView()->cellForRowAtIndexPath({0, 0}), PopView::guideTileTag);
    ASSERT_TRUE(qobject_cast<VKGuideView *>(tile));
    // The cover is found by its object name and reopens at the last page read, 2.
    QTest::mouseClick(tile->findChild<QWidget *>("guideCover"), Qt::LeftButton);
    reader = shownReader();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->currentPage(), 2);
    reader->doneButton(nullptr, nullptr);

    // Once the guide is off the download list, a page tap presents nothing.
    downloads.removeGuideFromData(*guide);
    tapPage();
    EXPECT_EQ(home_->presentedViewController(), nullptr);
}

} // namespace
