/*
 * Exercises UpdateRoad::updateGuide on guides that ServedGuides sets up in a temporary home. Each
 * test puts a catalogue record and a downloaded record holding the sample archive in place, and
 * often reads the guide so that an unpacked PDF and reader state exist. It then adds stray files,
 * calls updateGuide, and checks which files and reader-state archives remain and what the download
 * list holds. A successful update must remove the guide's archive, folder, partial download and
 * older-edition PDF, and leave the catalogue's record waiting in the list.
 */
#include "library/UpdateRoad.h"
#include "core/FilePathAttr.h"
#include "core/GuideFiles.h"
#include "library/ReadingRoad.h"
#include "library/ServedGuides.h"
#include "reader/ReaderDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UpdateRoadTest : public ::testing::Test, public ServedGuides {
protected:
    // The guide's PDF unpacked as the first reading leaves it, with its reader state.
    void read(const VKGuide &guide) const
    {
        const auto path = ReadingRoad::documentPath(guide);
        // ASSERT in a void helper returns only from the helper, so a caller that must stop on
        // failure has to rely on gtest's fatal-failure state.
        ASSERT_TRUE(path && QFile::exists(*path));
        ASSERT_TRUE(ReaderDocument::withDocumentFilePath(*path));
    }
    // A copy of the guide's PDF at path with its reader state, as an older edition left it.
    static void legacyPdf(const VKGuide &guide, const QString &path)
    {
        ASSERT_TRUE(QFile::copy(GuideFiles::unpackedPdf(guide), path));
        ASSERT_TRUE(ReaderDocument::withDocumentFilePath(path));
    }
    // Reader state is kept in a file named from the PDF's name, so this tells whether updateGuide
    // removed the reading state of that PDF.
    static bool hasState(const QString &pdfName) { return QFile::exists(ReaderDocument::archiveFilePath(pdfName)); }
};

TEST_F(UpdateRoadTest, RemovesEveryOldFileAndReentersTheListWaiting)
{
    const auto catalogue = catalogued(31);
    const auto guide = downloaded(31);
    read(*guide);
    // A new archive, a partial download and an unpacking ended half-way beside the unpacked
    // edition, and an older edition's PDF.
    testsupport::writeFile(book("31.zip"), sampleArchive());
    testsupport::writeFile(book("31/pdf.unpacking/index.pdf"), "%PDF");
    testsupport::writeFile(GuideFiles::partialDownload(*guide), "part");
    legacyPdf(*guide, book("paris.pdf"));

    ASSERT_TRUE(UpdateRoad::updateGuide(guide));

    // QFileInfo::exists is true for directories too, so the folder book("31") is checked as well
    // as the files; the path is streamed so that a failure names it.
    for (const QString &gone : {book("31.zip"), book("31"), book("paris.pdf"), GuideFiles::partialDownload(*guide)})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_FALSE(hasState("31.pdf"));
    EXPECT_FALSE(hasState("paris.pdf"));
    EXPECT_EQ(guide->state, GuideDownloadStateWaiting);
    // Exactly one entry for id 31 must remain: the catalogue's record, which replaces the one that
    // was passed in.
    const VKGuideList &list = VKDownloadData::sharedInstance().getDownloadGuideList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first(), catalogue) << "the catalogue's record replaces the downloaded one";
    EXPECT_EQ(catalogue->state, GuideDownloadStateWaiting);
}

TEST_F(UpdateRoadTest, ARenamedEditionStillWaits)
{
    const auto catalogue = catalogued(36);
    // Only the catalogue copy is renamed, so the waiting state expected below shows that the
    // update does not match the two records by name.
    catalogue->guideName = QStringLiteral("新名字");
    const auto guide = downloaded(36);

    ASSERT_TRUE(UpdateRoad::updateGuide(guide));
    EXPECT_EQ(catalogue->state, GuideDownloadStateWaiting) << "its tile starts the download";
}

TEST_F(UpdateRoadTest, OlderEditionOfBaliIsBalidao)
{
    catalogued(32, "bali");
    const auto guide = downloaded(32, "bali");
    guide->guideName = QStringLiteral("巴厘岛");
    read(*guide);
    // With pinyin bali, the older edition's PDF is looked for as balidao.pdf, and both that file
    // and its reader state must go.
    legacyPdf(*guide, book("balidao.pdf"));

    ASSERT_TRUE(UpdateRoad::updateGuide(guide));
    EXPECT_FALSE(QFile::exists(book("balidao.pdf")));
    EXPECT_FALSE(hasState("balidao.pdf"));
}

TEST_F(UpdateRoadTest, HostilePinyinTouchesNothingOutsideTheBookFolder)
{
    catalogued(33, "../x");
    const auto guide = downloaded(33, "../x");
    read(*guide);
    // A pinyin of ../x points one level above the book folder; a copy at the doc folder's x.pdf
    // must survive together with its reader state.
    const QString outside = FilePathAttr::getDocPath() + "/x.pdf";
    legacyPdf(*guide, outside);

    ASSERT_TRUE(UpdateRoad::updateGuide(guide));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(hasState("x.pdf"));
    EXPECT_FALSE(QFileInfo::exists(book("33"))) << "the guide's own files still go";
}

TEST_F(UpdateRoadTest, NeverFollowsALinkOutOfTheBookFolder)
{
    catalogued(35);
    const auto guide = downloaded(35);
    QTemporaryDir outside;
    testsupport::writeFile(outside.path() + "/keep.pdf", "keep");
    // book("35") is made a symlink to a temporary directory. The update must remove the link
    // itself without deleting keep.pdf through it.
    ASSERT_TRUE(QFile::link(outside.path(), book("35")));

    ASSERT_TRUE(UpdateRoad::updateGuide(guide));
    EXPECT_TRUE(QFile::exists(outside.path() + "/keep.pdf"));
    EXPECT_FALSE(QFileInfo(book("35")).isSymLink());
}

TEST_F(UpdateRoadTest, GuideGoneFromTheCatalogueChangesNothing)
{
    const auto guide = downloaded(34);
    read(*guide);
    testsupport::writeFile(GuideFiles::partialDownload(*guide), "part");

    // With no catalogue record, updateGuide returns false and every file, the state and the list
    // stay as they were.
    EXPECT_FALSE(UpdateRoad::updateGuide(guide));
    EXPECT_EQ(guide->state, GuideDownloadStateDownloaded);
    EXPECT_EQ(VKDownloadData::sharedInstance().getDownloadGuideList(), VKGuideList{guide});
    EXPECT_TRUE(QFile::exists(GuideFiles::unpackedPdf(*guide)));
    EXPECT_TRUE(QFile::exists(GuideFiles::partialDownload(*guide)));
    EXPECT_TRUE(hasState("34.pdf"));
}

} // namespace
