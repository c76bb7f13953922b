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
        {QStringLiteral("date"), QDateTime::fromMSecsSinceEpoch(1370000000123, Qt::UTC)},
    };
    const platform::foundation::PlistPtr node = PropertyList::toNode(root);
    EXPECT_EQ(readBack(BinaryPlistWriter::write(node.get())), PropertyList::fromNode(node.get()));
}

TEST(BinaryPlistWriter, StoresEqualTextsOnceAndReplacesKeys)
{
    BinaryPlistWriter writer;
    const auto list = writer.array();
    for (int i = 0; i < 3; ++i)
        writer.append(list, writer.text(QStringLiteral("same")));
    const auto map = writer.dictionary();
    writer.insert(map, writer.text(QStringLiteral("k")), writer.integer(1));
    writer.insert(map, writer.text(QStringLiteral("k")), list);
    EXPECT_EQ(writer.text(QStringLiteral("same")), writer.text(QStringLiteral("same")));

    const QVariant read = readBack(writer.finish(map));
    EXPECT_EQ(read, QVariant(QVariantMap{{QStringLiteral("k"), QVariantList(3, QStringLiteral("same"))}}));
}
