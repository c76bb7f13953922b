/*
 * Checks that every way the app stores a file goes through AtomicFile's rules: raw bytes, a
 * property list and a keyed archive. A failed write leaves the old file and no leftover, and a
 * good one replaces it. Failure is forced by running the write under a file-size limit. A second
 * test checks that pieces are joined in order and that a missing folder makes the write fail.
 */
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/PropertyList.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::foundation;
using testsupport::readFile;
using testsupport::runUnderFileSizeLimit;

namespace {

using Writer = std::function<bool(const QString &path, const QByteArray &payload)>;

QByteArray payloadOf(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

struct WriterCase {
    const char *name;
    Writer write;
};

const WriterCase kWriters[] = {
    {"bytes", [](const QString &path, const QByteArray &payload) { return AtomicFile::write(path, payload); }},
    {"property list",
     [](const QString &path, const QByteArray &payload) {
         return PropertyList::write(path, QVariantMap{{QStringLiteral("downloads"), payload}});
     }},
    {"keyed archive",
     [](const QString &path, const QByteArray &payload) {
         return KeyedArchiver::archiveRootObject(QVariantList{QString::fromLatin1(payload)}, path);
     }},
};

} // namespace

// The limit lies below what Qt buffers (16 KiB) and the payload within it: a
// write error surfaces only when the buffer is flushed at the end.
TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    constexpr rlim_t kLimit = 1024;
    for (const WriterCase &writer : kWriters) {
        SCOPED_TRACE(writer.name);
        testsupport::TempHome home;
        const QString path = home.path() + QStringLiteral("/stored");
        ASSERT_TRUE(writer.write(path, "old"));
        const QByteArray old = readFile(path);

        const QByteArray large = payloadOf(8 * 1024);
        EXPECT_EQ(runUnderFileSizeLimit(kLimit, [&] { return writer.write(path, large); }),
                  testsupport::kReportedFailure);
        EXPECT_EQ(readFile(path), old);
        // Listing hidden files too, only the stored file remains, so the failed write left no
        // temporary file behind.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("stored")});

        // Without the limit the same 8 KiB payload succeeds, so the earlier failure came from the
        // limit.
        ASSERT_TRUE(writer.write(path, large));
        EXPECT_NE(readFile(path), old);
    }
}

TEST(AtomicFile, WritesPiecesInOrderAndMakesNoFolder)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/stored");
    ASSERT_TRUE(AtomicFile::write(path, QByteArrayList{"one ", "", "two"}));
    EXPECT_EQ(readFile(path), "one two");
    // The missing parent folder is not created, so the write reports failure.
    EXPECT_FALSE(AtomicFile::write(home.path() + QStringLiteral("/missing/stored"), "x"));
}
