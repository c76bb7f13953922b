/*
 * Checks how VKOperation reads a server reply into operation records. The tests cover the shapes
 * "data" may take, how the comma-separated ids are split, the 32-bit bounds on guideId, and a
 * keyed-archive round trip followed by copy(). Each table test feeds a raw JSON reply to the
 * static parseFromeData and compares what comes back; the failure message carries the reply text.
 */
#include "core/VKOperation.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <gtest/gtest.h>

using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedUnarchiver;

TEST(VKOperation, ParsesAnswersByTheirShape)
{
    // Open types per reply, in order. A list under "operations" gives one record per element, and
    // an element without open_type reads 0. An object under "operations" gives none. A single
    // "operation" object with the text "2" gives 2. A bare array under "data" truncates 4.7 to 4
    // and clamps "99999999999" to 2147483647. A null "data" gives no records.
    const struct {
        const char *reply;
        QList<QVariant> types;
    } cases[] = {
        {R"({"status": 1, "data": {"operations": [{"open_type": 1}, {"open_type": 3}, {}]}})",
         {qint64(1), qint64(3), qint64(0)}},
        {R"({"data": {"operations": {"open_type": 1}}})", {}},
        {R"({"data": {"operation": {"open_type": "2"}}})", {qint64(2)}},
        {R"({"data": [{"open_type": 4.7}, {"open_type": "99999999999"}]})", {qint64(4), qint64(2147483647)}},
        {R"({"data": null})", {}},
    };
    for (const auto &c : cases) {
        QList<QVariant> types;
        // Reading each openType through toLongLong makes a value stored as int, double or text
        // compare equal to the qint64 in the table.
        for (const auto &operation : VKOperation::parseFromeData(c.reply))
            types.append(QVariant(operation->openType.toLongLong()));
        EXPECT_EQ(types, c.types) << c.reply;
    }
}

TEST(VKOperation, IdsAreSplitTextKeepingEmptyPieces)
{
    // Every reply here yields exactly one record, even {"data": {}}. Only a text "ids" is split,
    // and an empty piece between two commas is kept, so "12,,15" gives three ids. A number gives
    // no ids.
    const struct {
        const char *reply;
        QStringList ids;
    } cases[] = {
        {R"({"data": {"operation": {"open_type": "2", "ids": "12,15"}}})", {u"12"_qs, u"15"_qs}},
        {R"({"data": {"ids": "12,,15"}})", {u"12"_qs, u""_qs, u"15"_qs}},
        {R"({"data": {"ids": 12}})", {}},
        {R"({"data": {}})", {}},
    };
    for (const auto &c : cases) {
        const auto operations = VKOperation::parseFromeData(c.reply);
        ASSERT_EQ(operations.size(), 1) << c.reply;
        EXPECT_EQ(operations[0]->operationIds, c.ids) << c.reply;
    }
}

// An id read as a guide id: one past 32 bits names no guide, where cutting it
// would name another (2^32 + 61 is not guide 61).
TEST(VKOperation, GuideIdsPast32BitsNameNoGuide)
{
    // Leading blanks and trailing text after the number are ignored, as " 61,x" gives 61. An empty
    // id gives 0. Both qint32 bounds pass, and anything one past them gives nullopt. The lower
    // bound is written as -2147483647 - 1 because the literal 2147483648 does not fit an int, so
    // negating it would not give an int.
    const struct {
        QString id;
        std::optional<qint32> guideId;
    } cases[] = {
        {u"61"_qs, 61},
        {u" 61,x"_qs, 61},
        {u""_qs, 0},
        {u"-7"_qs, -7},
        {u"2147483647"_qs, 2147483647},
        {u"-2147483648"_qs, -2147483647 - 1},
        {u"2147483648"_qs, std::nullopt},
        {u"4294967357"_qs, std::nullopt},
        {u"-2147483649"_qs, std::nullopt},
        {u"99999999999999999999999"_qs, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VKOperation::guideId(c.id), c.guideId) << c.id.toStdString();
}

TEST(VKOperation, ArchiveKeepsAllSevenFieldsAndCopySharesThem)
{
    const auto operations = VKOperation::parseFromeData(R"({"data": [{"open_type": 2, "title": "春",
        "content": "text", "ids": "1,2", "url": "http://h/u", "pic": "http://h/p.png",
        "big_pic": "http://h/b.png"}]})");
    ASSERT_EQ(operations.size(), 1);
    const auto &topic = operations[0];

    const QVariant read = KeyedUnarchiver::unarchiveObject(
        KeyedArchiver::archivedData(KeyedArchiver::objects(operations)), KeyedUnarchiver::classesOf<VKOperation>());
    const auto back = KeyedUnarchiver::records<VKOperation>(read);
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0]->openType, QVariant(qint64(2)));
    EXPECT_EQ(back[0]->operationTitle, QStringLiteral("春"));
    EXPECT_EQ(back[0]->operationContent, QStringLiteral("text"));
    EXPECT_EQ(back[0]->operationIds, (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(back[0]->operationUrl, QStringLiteral("http://h/u"));
    EXPECT_EQ(back[0]->operationPic, QStringLiteral("http://h/p.png"));
    EXPECT_EQ(back[0]->operationBigPic, QStringLiteral("http://h/b.png"));

    // The copy is a new object, yet its text and list fields point at the same data as the
    // original's, so they are implicitly shared rather than deep-copied.
    const auto copy = topic->copy();
    EXPECT_NE(copy, topic);
    EXPECT_EQ(copy->operationTitle.constData(), topic->operationTitle.constData());
    EXPECT_EQ(copy->operationIds.constData(), topic->operationIds.constData());
}
