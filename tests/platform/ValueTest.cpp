/*
 * Checks the readers intValue, doubleValue, boolValue and description against one table of nulls,
 * booleans, numbers, strings and bytes. Further tests cover clamping at the qint64 limits and
 * which types isNumber accepts.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform::foundation;

namespace {

// Strings are read from a leading number after optional spaces and sign: "  -15abc" gives -15,
// "3.75 km" gives 3 and 3.75, and "1.5e2x" gives integer 1 but real 150. Text with no leading
// digit, such as "abc12" or "- 3", gives 0.
struct Case {
    QVariant value;
    // Doubles are truncated toward zero: 3.9 gives 3 and -3.9 gives -3.
    qint64 integer;
    double real;
    // Per the table, text is true for YES or true, or when its integer reading is nonzero: ".5"
    // and "0.9" are false because they read as integer 0, and "000" is false while "007" is true.
    bool boolean;
    // The expected description, also used as the SCOPED_TRACE label; both kinds of null describe
    // as "(null)".
    const char *text;
};

// One row per input: how each reader sees it.
const Case cases[] = {
    {QVariant(), 0, 0, false, "(null)"},
    {QVariant::fromValue(nullptr), 0, 0, false, "(null)"},
    {QVariant(true), 1, 1, true, "1"},
    {QVariant(false), 0, 0, false, "0"},
    {QVariant(42), 42, 42, true, "42"},
    {QVariant(qint64(-7)), -7, -7, true, "-7"},
    {QVariant(quint64(9)), 9, 9, true, "9"},
    {QVariant(3.9), 3, 3.9, true, "3.9"},
    {QVariant(-3.9), -3, -3.9, true, "-3.9"},
    {QVariant(0.25), 0, 0.25, true, "0.25"},
    {QVariant(QStringLiteral("12")), 12, 12, true, "12"},
    {QVariant(QStringLiteral("  -15abc")), -15, -15, true, "  -15abc"},
    {QVariant(QStringLiteral("+8")), 8, 8, true, "+8"},
    {QVariant(QStringLiteral("3.75 km")), 3, 3.75, true, "3.75 km"},
    {QVariant(QStringLiteral("1.5e2x")), 1, 150, true, "1.5e2x"},
    {QVariant(QStringLiteral("2e")), 2, 2, true, "2e"},
    {QVariant(QStringLiteral(".5")), 0, 0.5, false, ".5"},
    {QVariant(QStringLiteral("0.9")), 0, 0.9, false, "0.9"},
    {QVariant(QStringLiteral("abc12")), 0, 0, false, "abc12"},
    {QVariant(QStringLiteral("")), 0, 0, false, ""},
    {QVariant(QStringLiteral("- 3")), 0, 0, false, "- 3"},
    {QVariant(QStringLiteral("YES")), 0, 0, true, "YES"},
    {QVariant(QStringLiteral(" true")), 0, 0, true, " true"},
    {QVariant(QStringLiteral("no")), 0, 0, false, "no"},
    {QVariant(QStringLiteral("007")), 7, 7, true, "007"},
    {QVariant(QStringLiteral("000")), 0, 0, false, "000"},
    {QVariant(QByteArray("5 stars")), 5, 5, true, "5 stars"},
};

} // namespace

TEST(Value, ConvertsNumbersAndTextAsThePlatformDoes)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(intValue(c.value), c.integer);
        EXPECT_DOUBLE_EQ(doubleValue(c.value), c.real);
        EXPECT_EQ(boolValue(c.value), c.boolean);
        EXPECT_EQ(description(c.value), QString::fromUtf8(c.text));
    }
}

TEST(Value, IntegersSaturateInsteadOfOverflowing)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // Twenty nines are beyond qint64, so the reading clamps to max instead of wrapping; the exact
    // minimum parses without clamping.
    EXPECT_EQ(intValue(QStringLiteral("99999999999999999999")), max);
    EXPECT_EQ(intValue(QStringLiteral("-9223372036854775808")), min);
    EXPECT_EQ(intValue(QStringLiteral("-99999999999999999999")), min);
    EXPECT_EQ(intValue(1e300), max);
    EXPECT_EQ(intValue(-1e300), min);
    // NaN is near neither limit, so it reads as 0.
    EXPECT_EQ(intValue(std::numeric_limits<double>::quiet_NaN()), 0);
    // A number too large to hold is still nonzero, so it reads as true.
    EXPECT_TRUE(boolValue(QStringLiteral("99999999999999999999")));
}

TEST(Value, OnlyNumbersCountAsNumbers)
{
    EXPECT_TRUE(isNumber(true));
    EXPECT_TRUE(isNumber(2.5));
    EXPECT_TRUE(isNumber(qint64(3)));
    // Text that reads as 3 still fails isNumber, while true, 2.5 and a qint64 pass.
    EXPECT_FALSE(isNumber(QStringLiteral("3")));
    EXPECT_FALSE(isNumber(QVariant()));
    EXPECT_FALSE(isNumber(QVariantList{1}));
}
