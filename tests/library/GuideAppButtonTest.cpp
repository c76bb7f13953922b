/*
 * Checks that a GuideAppButton keeps the frame it was made with, and that its link and title read
 * null until set and then read back what was set.
 */
#include "library/GuideAppButton.h"

#include <gtest/gtest.h>

TEST(GuideAppButtonTest, TextsAreNullUntilSet)
{
    GuideAppButton button(QRect(87, 103, 72, 72));
    EXPECT_EQ(button.geometry(), QRect(87, 103, 72, 72));
    EXPECT_TRUE(button.linkURL().isNull()) << "no address to open";
    EXPECT_TRUE(button.titleName().isNull());
    button.setLinkURL("http://127.0.0.1:8642/store/app/3");
    button.setTitleName("途笺地图");
    EXPECT_EQ(button.linkURL(), "http://127.0.0.1:8642/store/app/3");
    EXPECT_EQ(button.titleName(), "途笺地图");
}
