/*
 * Checks that VKApplication::parserFromData turns each element of the answer's data array into one
 * application, in order. Fields are read either at top level or under an "application" object, and
 * a data value that is not an array yields an empty list.
 */
#include "core/VKApplication.h"

#include <gtest/gtest.h>

TEST(VKApplication, ParsesEachApplicationInOrder)
{
    const auto apps = VKApplication::parserFromData(R"({"status": 1, "data": [
        {"title": "一", "link": "http://h/1", "thumb": "http://h/1.png", "description": "first"},
        {"application": {"title": "二"}},
        {"title": "三", "description": null}]})");
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(apps[0]->applicationTitle, QStringLiteral("一"));
    EXPECT_EQ(apps[0]->externalAppLink, QStringLiteral("http://h/1"));
    EXPECT_EQ(apps[0]->applicationThumb, QStringLiteral("http://h/1.png"));
    EXPECT_EQ(apps[0]->description, QStringLiteral("first"));
    EXPECT_EQ(apps[1]->applicationTitle, QStringLiteral("二"));
    EXPECT_EQ(apps[2]->applicationTitle, QStringLiteral("三"));
    // A JSON null description reads as a null string, not as an empty one.
    EXPECT_TRUE(apps[2]->description.isNull());
    // Here data is an object rather than an array, so nothing is parsed.
    EXPECT_TRUE(VKApplication::parserFromData(R"({"data": {"application": {"title": "x"}}})").isEmpty());
}
