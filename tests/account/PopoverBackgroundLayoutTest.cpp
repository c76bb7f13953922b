/*
 * Checks the pure geometry helper that places a popover's background and arrow inside given
 * bounds. Each table row runs one layout and compares the background frame, the arrow frame and
 * the arrow image picked. A separate test checks where a heading sits on the raised frame of the
 * heading style.
 */
#include "account/PopoverBackgroundLayout.h"

#include <gtest/gtest.h>

using Layout = PopoverBackgroundLayout;
using Image = Layout::ArrowImage;

namespace {

// One layout input (style, bounds, direction, offset) with the frames and arrow image it must
// produce; name labels failures.
struct LayoutCase {
    const char *name;
    Layout::Style style;
    QSizeF bounds;
    unsigned direction;
    qreal offset;
    QRectF background;
    QRectF arrow;
    Image image;
};

class PopoverBackgroundLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(PopoverBackgroundLayoutTest, FrameAndArrowFollowDirectionAndOffset)
{
    const LayoutCase c = GetParam();
    // The static layout call is pure: every case builds its frames from the four inputs alone.
    const Layout::Frames frames = Layout::layout(c.style, c.bounds, c.direction, c.offset);
    EXPECT_EQ(frames.background, c.background) << c.name;
    EXPECT_EQ(frames.arrow, c.arrow) << c.name;
    EXPECT_EQ(frames.arrowImage, c.image) << c.name;
}

constexpr auto Plain = Layout::Style::Plain;
constexpr auto Heading = Layout::Style::Heading;

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, PopoverBackgroundLayoutTest,
    ::testing::Values(
        LayoutCase{"up, centred", Plain, {300, 200}, Layout::Up, 0, {0, 8, 300, 191}, {143, 0, 14, 9}, Image::Top},
        LayoutCase{"up, past the right corner",
                   Plain,
                   {300, 200},
                   Layout::Up,
                   140,
                   {0, 8, 300, 191},
                   {274, 0, 14, 9},
                   Image::Top},
        LayoutCase{"up, past the left corner",
                   Plain,
                   {300, 200},
                   Layout::Up,
                   -140,
                   {0, 8, 300, 191},
                   {12, 0, 14, 9},
                   Image::Top},
        LayoutCase{"down", Plain, {300, 200}, Layout::Down, 10, {0, 0, 300, 193}, {153, 191, 14, 9}, Image::Bottom},
        LayoutCase{"left", Plain, {300, 200}, Layout::Left, 0, {7, 0, 291, 200}, {0, 93, 9, 14}, Image::Left},
        LayoutCase{"right, half rounds away from zero",
                   Plain,
                   {300, 201},
                   Layout::Right,
                   0,
                   {0, 0, 293, 201},
                   {291, 94, 9, 14},
                   Image::Right},
        LayoutCase{"no single arrow", Plain, {300, 200}, 3, 50, {0, 0, 300, 193}, {0, 0, 14, 9}, Image::Unchanged},
        LayoutCase{
            "catalogue, up", Heading, {329, 300}, Layout::Up, 0, {0, -20, 329, 321}, {158, -28, 14, 9}, Image::Top},
        LayoutCase{
            "catalogue, none", Heading, {329, 300}, 0, 0, {0, -28, 329, 323}, {0, -28, 14, 9}, Image::Unchanged}));

TEST(PopoverBackgroundHeadingTest, TheHeadingStandsOnTheRaisedFrame)
{
    // For width 329 the heading is inset 10 points on each side: 329 - 20 = 309.
    EXPECT_EQ(Layout::headingFrame(329), QRectF(10, -15, 309, 28));
}
