/*
 * Checks PelaRateView, a row of five stars that scores presses and draws whole and part scores.
 * The fixture lays the row out as the composer does: a 300 x 35 holder, stars 26 points apart,
 * centred and editable. A Recorder is set as the delegate and logs, in order, every rate passed to
 * the two delegate callbacks. The tests cover where the row starts for each alignment, which score
 * a press at a given x gives, when the delegate is told, the read-only mode, and the pixels drawn
 * for a whole and a half score.
 */
#include "poi/PelaRateView.h"
#include "platform/ui/Images.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class Recorder : public QObject, public PelaRateViewDelegate {
public:
    void changedToNewRate(PelaRateView *, float rate) override { changed.append(rate); }
    void showRateView(PelaRateView *, float rate) override { shown.append(rate); }
    QList<float> changed;
    QList<float> shown;
};

// The composer's row: 300 x 35, 26 points between 30-point stars, centred.
class PelaRateViewTest : public ::testing::Test {
protected:
    // The full star image is green and the empty one grey; the holder is parent to the row.
    PelaRateViewTest()
        : stars({0, 0, 300, 35}, platform::ui::Images::named("绿星@2x"), platform::ui::Images::named("灰星@2x"),
                &holder)
    {
        holder.resize(300, 35);
        stars.setPadding(26);
        stars.setAlignment(PelaRateView::Alignment::Centre);
        stars.setEditable(true);
        stars.setDelegate(&recorder);
        holder.show();
    }

    QWidget holder;
    PelaRateView stars;
    Recorder recorder;
};

TEST_F(PelaRateViewTest, TheRowStartsWhereItsAlignmentPutsIt)
{
    ASSERT_EQ(stars.fullStarImage().deviceIndependentSize(), QSizeF(30, 29));
    EXPECT_EQ(stars.origin(), QPointF(23, 10)) << "(300 - 150 - 104) / 2, 35 / 2 - 7.5";
    stars.setAlignment(PelaRateView::Alignment::Right);
    // Right alignment pushes the row against the right edge: 300 − 150 − 104 = 46.
    EXPECT_EQ(stars.origin(), QPointF(46, 0));
    stars.setAlignment(PelaRateView::Alignment::Left);
    EXPECT_EQ(stars.origin(), QPointF(0, 0));
}

TEST_F(PelaRateViewTest, APressScoresTheStarsLeftOfIt)
{
    // A star counts from half a gap (13 points) left of its picture: 10, 66, 122, 178, 234.
    const struct {
        int x;
        float rate;
    } cases[] = {{0, 0}, {10, 0}, {11, 1}, {66, 1}, {67, 2}, {150, 3}, {179, 4}, {234, 4}, {235, 5}, {299, 5}};
    for (const auto &c : cases) {
        QTest::mouseClick(&stars, Qt::LeftButton, {}, {c.x, 30});
        EXPECT_EQ(stars.rate(), c.rate) << c.x;
    }
}

TEST_F(PelaRateViewTest, EveryPressAndMoveTellsTheDelegateAndTheReleaseOnlyWhenAsked)
{
    QTest::mousePress(&stars, Qt::LeftButton, {}, {100, 17});
    QTest::mouseMove(&stars, {150, 17});
    QTest::mouseMove(&stars, {160, 5});
    QTest::mouseRelease(&stars, Qt::LeftButton, {}, {160, 5});
    // The press at x 100 scores 2, the move to x 150 scores 3, and the move to x 160 scores 3
    // again. A height of 5 still scores.
    EXPECT_EQ(recorder.changed, (QList<float>{2, 3, 3})) << "also when the score stays";
    EXPECT_TRUE(recorder.shown.isEmpty());

    stars.setIsShowRateView(true);
    QTest::mousePress(&stars, Qt::LeftButton, {}, {250, 17});
    // The release far to the left does not score again; the view reports the 5 set by the press.
    QTest::mouseRelease(&stars, Qt::LeftButton, {}, {20, 17});
    EXPECT_EQ(recorder.shown, QList<float>{5}) << "the last score the touch set";

    // The right click lands where a left press would score 1.
    QTest::mouseClick(&stars, Qt::RightButton, {}, {20, 17});
    EXPECT_EQ(stars.rate(), 5) << "only the left button scores";

    // Code sets any value and tells the delegate as a touch does.
    recorder.changed.clear();
    stars.setRate(5);
    stars.setRate(2.5f);
    EXPECT_EQ(recorder.changed, (QList<float>{5, 2.5f}));
}

TEST_F(PelaRateViewTest, AViewThatIsNotEditableOnlyShowsItsScore)
{
    stars.setEditable(false);
    stars.setRate(3);
    recorder.changed.clear();
    QTest::mouseClick(&stars, Qt::LeftButton, {}, {280, 17});
    EXPECT_EQ(stars.rate(), 3);
    EXPECT_TRUE(recorder.changed.isEmpty());
    // A read-only view lets presses through to the widgets behind it instead of handling them.
    EXPECT_TRUE(stars.testAttribute(Qt::WA_TransparentForMouseEvents)) << "presses reach what lies beneath";
}

TEST_F(PelaRateViewTest, WholeAndPartScoresDrawFullStarsThenTheFractionOfTheNext)
{
    stars.setAlignment(PelaRateView::Alignment::Left);
    // With a padding of 19, each star starts 30 + 19 = 49 points after the previous one, which is
    // the pitch colourAt uses.
    stars.setPadding(19);
    const QColor green = stars.fullStarImage().toImage().pixelColor(15, 15);
    const QColor grey = stars.emptyStarImage().toImage().pixelColor(15, 15);
    // The star at i, measured at x (its left edge plus dx) at the star's middle height.
    const auto colourAt = [&](int star, int dx) { return stars.grab().toImage().pixelColor(star * 49 + dx, 15); };
    stars.setRate(3);
    for (int star = 0; star < 5; ++star)
        EXPECT_EQ(colourAt(star, 15), star < 3 ? green : grey) << star;
    // A score of 2.5 draws the third star green up to its middle, so x 10 of that star is green
    // and x 20 is grey.
    stars.setRate(2.5f);
    EXPECT_EQ(colourAt(1, 15), green);
    EXPECT_EQ(colourAt(2, 10), green) << "the left half of the third star";
    EXPECT_EQ(colourAt(2, 20), grey);
    EXPECT_EQ(colourAt(3, 15), grey);
}

} // namespace
