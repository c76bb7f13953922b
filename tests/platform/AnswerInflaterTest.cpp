/*
 * Tests AnswerInflater::inflate, which undoes the codings named in a Content-Encoding value up to
 * a byte bound, and isCoded, which says whether a value needs inflating at all. A table pairs each
 * coding value and body with either the exact expected bytes or the expected failure kind. Helpers
 * build text that compresses without collapsing, and corrupt a gzip member's trailer in two ways:
 * its length field or its checksum.
 */
#include "platform/net/AnswerInflater.h"

#include "support/Compressed.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

using platform::net::AnswerInflater;
using testsupport::compressed;
using testsupport::Framing;
using Failure = AnswerInflater::Failure;

namespace {

// The cases put answers at exactly 64 KiB and one byte past it.
constexpr qint64 kBound = 64 * 1024;

// Text that compresses well but not to nothing, so that the room guessed from
// the sent size runs out.
QByteArray answerText(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    // Each entry differs by its number; left() cuts the last entry so the result is exactly size
    // bytes.
    for (int i = 0; text.size() < size; ++i)
        text += R"({"guide_id":)" + QByteArray::number(i) + R"(,"name":"途笺"},)";
    return text.left(size);
}

// gzip's trailer says how long the answer is; here it says 1 byte.
QByteArray withLyingTrailer(QByteArray gzip)
{
    // The last four bytes of a gzip member hold the uncompressed length modulo 2^32,
    // little-endian.
    qToLittleEndian<quint32>(1, gzip.data() + gzip.size() - 4);
    return gzip;
}

QByteArray withBadChecksum(QByteArray gzip)
{
    // The CRC-32 of the gzip trailer starts eight bytes from the end; inverting its first byte
    // breaks the checksum while the length stays correct.
    gzip[gzip.size() - 8] = char(~gzip[gzip.size() - 8]);
    return gzip;
}

} // namespace

// What comes out is the answer itself, or a failure, never more than the
// bound, however the body was framed, labelled, damaged or cut.
TEST(AnswerInflater, InflatesWithinTheBoundOrSaysWhyNot)
{
    const QByteArray text = answerText(40 * 1024);
    const QByteArray atBound = answerText(kBound);
    const QByteArray pastBound = answerText(kBound + 1);
    const QByteArray gzip = compressed(text);
    const QByteArray raw = compressed(text, Framing::Raw);
    // One mebibyte is 16 times the bound; it is compressed once and twice to test the bound on
    // expansion.
    const QByteArray spaces(1024 * 1024, ' ');
    // A case with no answer expects its failure, Malformed unless named. Two stacked gzip codings
    // inflate, while five give TooManyCodings. Two concatenated gzip members inflate as one
    // answer.
    const struct {
        const char *what;
        QByteArray coding;
        QByteArray body;
        std::optional<QByteArray> answer; // none: the failure below
        Failure failure = Failure::Malformed;
    } cases[] = {
        {"gzip", "gzip", gzip, text},
        {"labelled as old servers do, in capitals with spaces", " X-GZIP ", gzip, text},
        {"deflate, framed by zlib", "deflate", compressed(text, Framing::Zlib), text},
        {"deflate, framed by gzip", "deflate", gzip, text},
        {"deflate without framing", "deflate", raw, text},
        {"deflate without framing, past the bound", "deflate", compressed(pastBound, Framing::Raw), std::nullopt,
         Failure::TooLong},
        {"deflate without framing, cut short", "deflate", raw.left(raw.size() / 2), std::nullopt},
        {"gzip twice", "gzip, gzip", compressed(gzip), text},
        {"deflate, then gzip", "Deflate ,GZIP", compressed(raw), text},
        {"identity, then gzip", "identity, gzip", gzip, text},
        {"gzip twice, the first applied expanding past the bound", "gzip, gzip", compressed(compressed(spaces)),
         std::nullopt, Failure::TooLong},
        {"gzip five times", "gzip, gzip, gzip, gzip, gzip", compressed(compressed(compressed(compressed(gzip)))),
         std::nullopt, Failure::TooManyCodings},
        {"two gzip members", "gzip", compressed("[1,") + compressed("2]"), QByteArray("[1,2]")},
        // The room first taken is what the last trailer says: too little here.
        {"a long member, then a short one", "gzip", compressed(text) + compressed("]"), text + "]"},
        {"exactly the bound", "gzip", compressed(atBound), atBound},
        {"one byte past the bound", "gzip", compressed(pastBound), std::nullopt, Failure::TooLong},
        {"a megabyte of spaces in 1 KiB", "gzip", compressed(QByteArray(1024 * 1024, ' ')), std::nullopt,
         Failure::TooLong},
        {"a wrong checksum", "gzip", withBadChecksum(gzip), std::nullopt},
        {"a trailer that says 1 byte", "gzip", withLyingTrailer(gzip), std::nullopt},
        {"cut short", "gzip", gzip.left(gzip.size() / 2), std::nullopt},
        {"junk after the member", "gzip", gzip + "junk", std::nullopt},
        {"not compressed at all", "gzip", text, std::nullopt},
        {"a coding not asked for", "br", gzip, std::nullopt, Failure::UnknownCoding},
        {"a coding not asked for, then gzip", "br, gzip", gzip, std::nullopt, Failure::UnknownCoding},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AnswerInflater::Result result = AnswerInflater::inflate(c.body, c.coding, kBound);
        if (!c.answer) {
            EXPECT_EQ(result.failure, c.failure);
            EXPECT_TRUE(result.bytes.isEmpty());
            // The unknown coding is reported by name even when gzip follows it in the header.
            if (c.failure == Failure::UnknownCoding)
                EXPECT_EQ(result.unknownCoding, "br");
            continue;
        }
        ASSERT_EQ(result.failure, std::nullopt);
        EXPECT_EQ(result.bytes, *c.answer);
        // Room for the JSON parser to read ahead where the answer lies, and no more.
        EXPECT_EQ(result.bytes.data_ptr().freeSpaceAtEnd(), AnswerInflater::kRoomPastEnd);
    }
}

TEST(AnswerInflater, OnlyACodingOtherThanIdentityNeedsInflating)
{
    // Values are trimmed and compared without case; only an empty value or identity entries leave
    // the body as sent. An unknown coding such as br still counts as coded, and inflate then
    // rejects it.
    EXPECT_FALSE(AnswerInflater::isCoded(""));
    EXPECT_FALSE(AnswerInflater::isCoded("identity"));
    EXPECT_FALSE(AnswerInflater::isCoded(" Identity "));
    EXPECT_FALSE(AnswerInflater::isCoded("identity, identity"));
    EXPECT_TRUE(AnswerInflater::isCoded("gzip"));
    EXPECT_TRUE(AnswerInflater::isCoded("identity, gzip"));
    EXPECT_TRUE(AnswerInflater::isCoded("br"));
}
