/*
 * Checks how a guide category is read from JSON and archived. The id and the two guide counts
 * become 64-bit integers, but a missing or unusable count falls back differently for each. A reply
 * is turned into a list according to its shape, and a saved list reads back with every field
 * intact.
 */
#include "core/VKGuideCategory.h"

#include "support/JsonRecord.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(VKGuideCategory, CountsAreReadDifferently)
{
    // With only a string id, the id still reads as the number 4. The mobile count falls back to 0,
    // while the plain guide count stays an invalid QVariant and the name a null string.
    const VKGuideCategory bare = *testsupport::recordFromJson<VKGuideCategory>(R"({"id": "4"})");
    EXPECT_EQ(bare.categoryId, QVariant(qint64(4)));
    EXPECT_EQ(bare.mobileGuideCount, QVariant(qint64(0)));
    EXPECT_FALSE(bare.guideCount.isValid());
    EXPECT_TRUE(bare.categoryName.isNull());

    // Fields may sit under a "category" object. The text "11" for infocount becomes 11, but an
    // array for mobile_guide_count gives 0 rather than an invalid value.
    const VKGuideCategory wrapped = *testsupport::recordFromJson<VKGuideCategory>(
        R"({"category": {"id": 2, "infocount": "11", "mobile_guide_count": [1]}})");
    EXPECT_EQ(wrapped.categoryId, QVariant(qint64(2)));
    EXPECT_EQ(wrapped.guideCount, QVariant(qint64(11)));
    EXPECT_EQ(wrapped.mobileGuideCount, QVariant(qint64(0)));
}

TEST(VKGuideCategory, ParsesAnswersByTheirShape)
{
    // A list under data.category or under data is counted, and so is a single object under data. A
    // single object under data.category, a number or a missing data gives none. Of an id-0 entry,
    // a wrapped entry and a name-only entry, one is kept.
    const struct {
        const char *reply;
        qsizetype count;
    } cases[] = {
        {R"({"data": {"category": [{"id": 1}, {"id": 2}]}})", 2},
        {R"({"data": {"category": {"id": 1}}})", 0},
        {R"({"data": [{"id": 1}, {"id": 2}, {"id": 3}]})", 3},
        {R"({"data": {"id": 1}})", 1},
        {R"({"data": 5})", 0},
        {R"({"status": 1})", 0},
        {R"({"data": [{"id": 0}, {"category": {"id": "2"}}, {"catename": "无"}]})", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VKGuideCategory::parserFromData(c.reply).size(), c.count) << c.reply;
}

TEST(VKGuideCategory, ArchiveKeepsAllSevenFields)
{
    testsupport::TempHome home;
    // A fresh TempHome has nothing cached, so the read below can only return what this test saves.
    EXPECT_TRUE(VKGuideCategory::getGuideCategoryListFromCatche().isEmpty());
    const auto category = testsupport::recordFromJson<VKGuideCategory>((R"({"id": 3, "catename": "欧洲",
        "catename_en": "Europe", "catename_py": "ouzhou", "infocount": 12, "mobile_guide_count": 4,
        "image": "http://h/i.png"})"));
    VKGuideCategory::saveDataToCatche({category});

    const auto read = VKGuideCategory::getGuideCategoryListFromCatche();
    ASSERT_EQ(read.size(), 1);
    const VKGuideCategory &c = *read[0];
    EXPECT_EQ(c.categoryId, QVariant(qint64(3)));
    EXPECT_EQ(c.categoryName, QStringLiteral("欧洲"));
    EXPECT_EQ(c.categoryNameEn, QStringLiteral("Europe"));
    EXPECT_EQ(c.categoryNamePy, QStringLiteral("ouzhou"));
    EXPECT_EQ(c.guideCount, QVariant(qint64(12)));
    EXPECT_EQ(c.mobileGuideCount, QVariant(qint64(4)));
    EXPECT_EQ(c.categoryImage, QStringLiteral("http://h/i.png"));
}
