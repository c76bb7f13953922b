/*
 * Tests PropertyList conversions between QVariant values and plist data. Values go to disk and
 * back in both binary and XML form, and through toNode, serialize, parse and fromNode in memory.
 * The tests also cover null values and damaged files. sample() holds one entry of each supported
 * kind, and expected() is that map after the integer changes reading brings, so a full round trip
 * must return expected() key for key.
 */
#include "platform/foundation/PropertyList.h"

#include "support/TempHome.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform::foundation;

namespace {

QVariantMap sample()
{
    return {
        {QStringLiteral("text"), QStringLiteral("东京 guide")},
        {QStringLiteral("negative"), qint64(-42)},
        {QStringLiteral("large"), qint64(1) << 40},
        {QStringLiteral("unsigned"), quint64(7)},
        {QStringLiteral("real"), 2.5},
        {QStringLiteral("yes"), true},
        {QStringLiteral("no"), false},
        {QStringLiteral("when"), QDateTime::fromMSecsSinceEpoch(1370000000000, Qt::UTC)},
        {QStringLiteral("beforeReference"), QDateTime::fromMSecsSinceEpoch(900000000000, Qt::UTC)},
        {QStringLiteral("bytes"), QByteArray("\x00\x01\xff", 3)},
        {QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantList{}}},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), 3.0}}},
    };
}

// Integers come back as qint64 whatever their width was.
QVariantMap expected()
{
    QVariantMap map = sample();
    map[QStringLiteral("unsigned")] = qint64(7);
    // The list's plain int 1 is widened too, and the empty nested list must come back as an
    // element, not be dropped.
    map[QStringLiteral("list")] = QVariantList{qint64(1), QStringLiteral("two"), QVariantList{}};
    return map;
}

} // namespace

TEST(PropertyList, RoundTripsEveryKindInBothForms)
{
    testsupport::TempHome home;
    // Both passes write the same path, so the XML pass overwrites the binary file before it is
    // read.
    for (auto format : {PropertyList::Format::Binary, PropertyList::Format::Xml}) {
        const QString path = home.path() + QStringLiteral("/sample.plist");
        ASSERT_TRUE(PropertyList::write(path, sample(), format));
        const QVariantMap read = PropertyList::read(path).toMap();
        const QVariantMap want = expected();
        // Comparing the key lists first catches extra or missing keys, which the per-value loop
        // below would not see.
        EXPECT_EQ(read.keys(), want.keys());
        for (auto it = want.cbegin(); it != want.cend(); ++it)
            EXPECT_EQ(read.value(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST(PropertyList, BinaryDatesKeepMilliseconds)
{
    // The XML form keeps whole seconds only; the binary one keeps more.
    for (qint64 ms : {qint64(1370000000123), qint64(978307200000), qint64(900000000500), qint64(-5000250)}) {
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        // The date makes the whole round trip in memory with no file. The cases include one before
        // 1970 with a part-second, -5000250 ms, so negative times must keep their milliseconds
        // too.
        const PlistPtr node = PropertyList::parse(PropertyList::serialize(PropertyList::toNode(date).get()));
        EXPECT_EQ(PropertyList::fromNode(node.get()).toDateTime(), date) << ms;
    }
}

TEST(PropertyList, LeavesNullValuesOutOfContainers)
{
    const PlistPtr node =
        PropertyList::toNode(QVariantMap{{QStringLiteral("kept"), 1}, {QStringLiteral("dropped"), QVariant()}});
    // The null entry is left out rather than kept as an empty value, and the plain int 1 comes
    // back as qint64.
    EXPECT_EQ(PropertyList::fromNode(node.get()), QVariant(QVariantMap{{QStringLiteral("kept"), qint64(1)}}));
    // A lone null value gives no node at all.
    EXPECT_EQ(PropertyList::toNode(QVariant()), nullptr);
}

TEST(PropertyList, DamagedOrMissingFilesReadAsNothing)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/damaged.plist");
    // A whole file is written in the default format, then cut or replaced in four ways: half its
    // bytes, its first 8 bytes, an XML dictionary that never closes, and plain text.
    ASSERT_TRUE(PropertyList::write(path, sample()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();

    const QByteArray damaged[] = {whole.left(whole.size() / 2), whole.left(8), QByteArray("<plist><dict><key>a</key>"),
                                  QByteArray("not a plist")};
    for (const QByteArray &bytes : damaged) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        // Each damaged file must read as an invalid QVariant, not as partial data. The byte count
        // tells which case failed.
        EXPECT_FALSE(PropertyList::read(path).isValid()) << bytes.size();
    }
    // A path with no file behaves the same as a damaged one.
    EXPECT_FALSE(PropertyList::read(home.path() + QStringLiteral("/missing.plist")).isValid());
}
