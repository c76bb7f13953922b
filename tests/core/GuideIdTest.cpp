#include "core/GuideId.h"

#include <gtest/gtest.h>

// The lenient reading rules: answers and the legacy list give a number or a
// text and always an id; an archive keeps only a number.
TEST(GuideId, ReadsValuesByWhereTheyComeFrom)
{
    struct Case {
        QVariant value;
        GuideId fromValue;
        GuideId fromArchived;
    };
    const Case cases[] = {
        {QVariant(qint64(12)), GuideId(12), GuideId(12)},
        {QVariant(int(-3)), GuideId(-3), GuideId(-3)},
        {QVariant(2.5), GuideId(2), GuideId(2)},
        {QVariant(qint64(5'000'000'000)), GuideId(5'000'000'000), GuideId(5'000'000'000)},
        {QVariant(QStringLiteral("12abc")), GuideId(12), GuideId()},
        {QVariant(QStringLiteral("x")), GuideId(0), GuideId()},
        {QVariant(), GuideId(0), GuideId()},
    };
    for (const Case &c : cases) {
        const GuideId read = GuideId::fromValue(c.value);
        const GuideId archived = GuideId::fromArchived(c.value);
        EXPECT_TRUE(read.isValid()) << c.value.toString().toStdString();
        EXPECT_EQ(read.description(), c.fromValue.description()) << c.value.toString().toStdString();
        EXPECT_EQ(archived.description(), c.fromArchived.description()) << c.value.toString().toStdString();
        EXPECT_EQ(archived.toVariant(), c.fromArchived.toVariant()) << c.value.toString().toStdString();
    }
}

// An absent id equals 0, prints as "(null)", names files as "0" and is not archived.
TEST(GuideId, AbsentIdReadsAsZero)
{
    const GuideId absent;
    EXPECT_EQ(absent, GuideId(0));
    EXPECT_EQ(absent.description(), QStringLiteral("(null)"));
    EXPECT_EQ(absent.text(), QStringLiteral("0"));
    EXPECT_FALSE(absent.toVariant().isValid());
    EXPECT_EQ(GuideId(31).toVariant(), QVariant(qint64(31)));
}
