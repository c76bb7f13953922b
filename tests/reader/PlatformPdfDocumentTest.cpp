/*
 * Tests open_cg_document, which hands back the same document for repeated opens of one file until
 * release_cg_document_cache is called or another file is opened. TearDown releases the cache so no
 * document passes from one test to the next. The file also checks which locked, damaged or missing
 * files open, and that a new ReaderDocument takes its page count from the PDF.
 */
#include "reader/PlatformPdfDocument.h"
#include "ReaderFixtures.h"
#include "ReaderTestSupport.h"
#include "platform/foundation/Folders.h"
#include "reader/ReaderDocument.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class PlatformPdfDocumentTest : public ::testing::Test {
protected:
    void TearDown() override { release_cg_document_cache(); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(files_.path(name)); }

    readertest::GuideFolder files_;
};

TEST_F(PlatformPdfDocumentTest, CountsPagesAndKeepsTheLastDocumentUntilReleased)
{
    auto first = open_cg_document(url("guide.pdf"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->numberOfPages(), 3);
    // A second open of the same file returns the cached document itself.
    EXPECT_EQ(open_cg_document(url("guide.pdf")), first);

    release_cg_document_cache();
    auto again = open_cg_document(url("guide.pdf"));
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);

    // Another file replaces the cached one.
    EXPECT_TRUE(open_cg_document(url("overstated.pdf")));
    // Opening overstated.pdf pushed guide.pdf out, so reopening it builds a new document.
    EXPECT_NE(open_cg_document(url("guide.pdf")), again);
}

TEST_F(PlatformPdfDocumentTest, OpensALockedPdfOnlyWithTheEmptyOrTheGivenPassword)
{
    // open.pdf is encrypted with an empty password, so it opens without one being given.
    readerfixtures::writeEncryptedGuide(files_.path("open.pdf"), "");
    const struct {
        const char *name;
        QString password;
        bool opens;
    } cases[] = {
        {"open.pdf", {}, true},       {"1234.pdf", {}, false},
        {"1234.pdf", "wrong", false}, {"1234.pdf", readertest::GuideFolder::password, true},
        {"pack.zip", {}, false},      {"damaged.pdf", {}, false},
        {"absent.pdf", {}, false},
    };
    for (const auto &c : cases) {
        // Releasing before each case makes every open read its file again instead of using the
        // cache.
        release_cg_document_cache();
        auto doc = open_cg_document(url(c.name), c.password);
        EXPECT_EQ(bool(doc), c.opens) << c.name << " " << c.password.toStdString();
        if (doc)
            EXPECT_EQ(doc->numberOfPages(), 3);
    }
}

TEST_F(PlatformPdfDocumentTest, ANewReaderStateCountsThePagesTheTreeHolds)
{
    // The temporary home gives Folders::applicationSupport() a fresh folder to copy the fixtures
    // into.
    testsupport::TempHome home;
    const struct {
        const char *fixture;
        int pages;
    } cases[] = {{"guide.pdf", 3}, {"overstated.pdf", readerfixtures::Overstated::pageCount}};
    for (const auto &c : cases) {
        const QString pdf = platform::foundation::Folders::applicationSupport() + "/" + c.fixture;
        ASSERT_TRUE(QFile::copy(files_.path(c.fixture), pdf));
        auto state = ReaderDocument::withDocumentFilePath(pdf);
        ASSERT_TRUE(state) << c.fixture;
        EXPECT_EQ(state->pageCount(), QVariant(c.pages)) << c.fixture;
    }
}

} // namespace
