/*
 * Checks the reader's top toolbar on a 768-wide frame: the title view's width cap and centring,
 * the bookmark and map buttons refusing clicks until enabled, and a bookmark state set while the
 * bar is hidden. Taps counts the delegate calls the buttons make.
 */
#include "reader/ReaderMainToolbar.h"
#include "platform/ui/View.h"
#include "reader/PdfTitleView.h"

#include <QTest>

#include <gtest/gtest.h>

using platform::ui::View;

namespace {

class Taps : public ReaderMainToolbarDelegate {
public:
    void mapButton(ReaderMainToolbar *, QWidget *) override { ++maps; }
    void markButton(ReaderMainToolbar *, QWidget *) override { ++marks; }
    int maps = 0;
    int marks = 0;
};

QWidget *titleView(ReaderMainToolbar &toolbar)
{
    return toolbar.findChild<PdfTitleView *>();
}

TEST(ReaderMainToolbar, TheTitleIsCentredAndCutAt440)
{
    // A two-character title stays under the 440 cap, while forty wide characters reach it.
    for (auto [title, cut] : {std::pair{QStringLiteral("罗马"), false}, {QString(40, QChar(u'长')), true}}) {
        ReaderMainToolbar toolbar(QRect(0, 0, 768, 44), title);
        QWidget *view = titleView(toolbar);
        if (cut)
            EXPECT_EQ(view->width(), 440);
        else
            EXPECT_LT(view->width(), 440);
        // The title view's centre sits within a pixel of 384, half the toolbar width, whether or
        // not it was cut.
        EXPECT_NEAR(view->x() + view->width() / 2.0, 384, 1) << title.size();
        QWidget *label = View::viewWithTag(view, PdfTitleView::kLabelTag);
        // The label starts 32 in, so a cut title's label gets 440 - 32 = 408.
        EXPECT_EQ(label->x(), 32);
        if (cut)
            EXPECT_EQ(label->width(), 440 - 32);
    }
}

TEST(ReaderMainToolbar, BookmarkAndMapButtonsTakeNoClicksUntilTheReaderEnablesThem)
{
    ReaderMainToolbar toolbar(QRect(0, 0, 768, 44), QStringLiteral("罗马"));
    toolbar.show();
    Taps taps;
    toolbar.setDelegate(&taps);
    QWidget *mark = toolbar.findChild<QWidget *>(QStringLiteral("markButton"));
    QWidget *map = View::viewWithTag(&toolbar, ReaderMainToolbar::kMapButtonTag);

    QTest::mouseClick(mark, Qt::LeftButton, {}, {20, 20});
    // The map click goes to the toolbar at the button's centre, so it reaches whatever takes
    // clicks there.
    QTest::mouseClick(&toolbar, Qt::LeftButton, {}, map->geometry().center());
    EXPECT_EQ(View::tag(mark), ReaderMainToolbar::kNoBookmarkState);
    EXPECT_EQ(taps.marks + taps.maps, 0);

    // Setting a state enables the bookmark button; the map button is made fully opaque before its
    // click is expected to count.
    toolbar.setBookmarkState(false);
    View::setAlpha(map, 1.0);
    QTest::mouseClick(mark, Qt::LeftButton, {}, {20, 20});
    QTest::mouseClick(map, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(taps.marks, 1);
    EXPECT_EQ(taps.maps, 1);
}

TEST(ReaderMainToolbar, AStateSetWhileHiddenIsRememberedForTheNextShow)
{
    ReaderMainToolbar toolbar(QRect(0, 0, 768, 44), QStringLiteral("罗马"));
    toolbar.show();
    toolbar.setBookmarkState(false);
    toolbar.hideToolbar();
    ASSERT_TRUE(toolbar.isHidden());

    // The state set while hidden shows at once in the button's tag (1).
    toolbar.setBookmarkState(true);
    QWidget *mark = toolbar.findChild<QWidget *>(QStringLiteral("markButton"));
    EXPECT_EQ(View::tag(mark), 1);
    toolbar.showToolbar();
    EXPECT_FALSE(toolbar.isHidden());
    // Showing brings the bar back to full opacity, with the bookmark button at its laid-out place.
    EXPECT_EQ(View::alpha(&toolbar), 1.0);
    EXPECT_EQ(mark->geometry(), QRect(660, 0, 40, 40));
}

} // namespace
