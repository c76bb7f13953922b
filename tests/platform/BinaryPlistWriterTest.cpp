/*
 * Tests the binary property list writer by reading its output back through PropertyList::parse.
 * One test packs values chosen to reach the format's wider encodings and compares them with the
 * source tree. The other drives the writer's object builders directly. It checks that equal values
 * of one kind share one reference while equal bits of different kinds get separate ones.
 */
#include "platform/foundation/BinaryPlistWriter.h"
#include "platform/foundation/PropertyList.h"

#include <QDateTime>

#include <gtest/gtest.h>

using platform::foundation::BinaryPlistWriter;
using platform::foundation::PropertyList;

namespace {

QVariant readBack(const QByteArray &bytes)
{
    return PropertyList::fromNode(PropertyList::parse(bytes).get());
}

} // namespace

TEST(BinaryPlistWriter, WritesEveryKindReadableByLibplist)
{
    QVariantList many;
    for (int i = 0; i < 70000; ++i) // more objects than 2-byte references reach
        many.append(qint64(i) * 70001);
    QVariantMap wide;
    for (int i = 0; i < 20; ++i) // counts of 15 and more take an extra integer
        wide.insert(QStringLiteral("key%1").arg(i), QStringLiteral("途笺 %1").arg(i));
    const QVariantMap root{
        {QStringLiteral("many"), many},
        {QStringLiteral("wide"), wide},
        {QStringLiteral("ascii"), QStringLiteral("plain text that is longer than fifteen")},
        {QStringLiteral("empty"), QString(u""_qs)},
        {QStringLiteral("negative"), qint64(-5)},
        {QStringLiteral("big"), qint64(1) << 40},
        {QStringLiteral("real"), 2.75},
        {QStringLiteral("yes"), true},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("large"), QByteArray((1 << 20) + 1, 'x')}, // more than a block of output
        {QStringLiteral("date"), QDateTime::fromMSecsSinceEpoch(1370000000123, Qt::UTC)},
    };
    const platform::foundation::PlistPtr node = PropertyList::toNode(root);
    // The expected side is the same tree converted straight back, so only the writer's encoding is
    // under test.
    EXPECT_EQ(readBack(BinaryPlistWriter::write(node.get())), PropertyList::fromNode(node.get()));
}

TEST(BinaryPlistWriter, StoresEqualTextsAndNumbersOnce)
{
    BinaryPlistWriter writer;
    // Equal texts from different strings.
    const BinaryPlistWriter::Ref same[] = {writer.text(QStringLiteral("same")), writer.text(u"sa"_qs + u"me"_qs),
                                           writer.text(QStringLiteral("same"))};
    EXPECT_EQ(same[0], same[1]);
    EXPECT_EQ(same[0], same[2]);
    EXPECT_NE(writer.text(QStringLiteral("other")), same[0]);
    EXPECT_EQ(writer.integer(7), writer.integer(7));
    EXPECT_EQ(writer.real(7.5), writer.real(7.5));
    EXPECT_EQ(writer.boolean(true), writer.boolean(true));
    // Equal bits of another kind are another object.
    EXPECT_NE(writer.integer(1), writer.boolean(true));
    EXPECT_NE(writer.integer(0), writer.real(0));
    EXPECT_NE(writer.real(1), writer.date(1));
    // Keys and values alternate: k with the array of the three same references, then n with 7.
    const BinaryPlistWriter::Ref entry[] = {writer.text(QStringLiteral("k")), writer.array(same),
                                            writer.text(QStringLiteral("n")), writer.integer(7)};

    // The dictionary is the root; its three array entries share one reference but read back as
    // three copies of the text.
    const QVariant read = readBack(writer.finish(writer.dictionary(entry)).join());
    EXPECT_EQ(read, QVariant(QVariantMap{{QStringLiteral("k"), QVariantList(3, QStringLiteral("same"))},
                                         {QStringLiteral("n"), qint64(7)}}));
}
