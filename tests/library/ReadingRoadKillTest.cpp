#include "core/FilePathAttr.h"
#include "core/GuideFiles.h"
#include "core/VKGuide.h"
#include "library/ReadingRoad.h"
#include "reader/ReaderDocument.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/TempHome.h"

#include "ReaderFixtures.h"
#include "content/ZipWriter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <csignal>
#include <functional>
#include <string>

namespace {

constexpr int kGuideId = 7;
// The archive holds, in this order, a photo, the guide's PDF and a photo:
// large enough that a kill can be placed before, inside and after the PDF.
constexpr qint64 kPhotoBytes = 32 << 20;
constexpr qsizetype kPdfPadding = 64 << 20;
// A kill that came too late to land at its point (a busy machine may hold the
// test back while the child writes on) is tried again from the start.
constexpr int kAttempts = 10;

// The first opening's unpacking, as far as the archive's removal: the test
// below runs it in a child process that it kills.
TEST(DISABLED_ReadingRoadKillChild, Unpacks)
{
    EXPECT_TRUE(FilePathAttr::unCompressZipFile(QString::number(kGuideId)));
}

using Files = QMap<QString, qint64>;

// Every file under folder with its size, by path relative to it.
Files filesUnder(const QString &folder)
{
    Files files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        files.insert(QDir(folder).relativeFilePath(info.filePath()), info.size());
    }
    return files;
}

// "path size" for each file, for a failure to name them.
std::string listing(const Files &files)
{
    QStringList lines;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        lines.append(it.key() + u' ' + QString::number(it.value()));
    return lines.join(QStringLiteral(", ")).toStdString();
}

// The size of the file named name wherever the unpacking put it; -1 when there is none.
qint64 sizeOf(const Files &files, const QString &name)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (QFileInfo(it.key()).fileName() == name)
            return it.value();
    }
    return -1;
}

struct StopPoint {
    const char *name;
    // Holds of the guide's folder while the unpacking is at the point.
    std::function<bool(const Files &)> reached;
    // False: the unpacking ends by itself, and the point is checked once it has.
    bool kill = true;
};

class ReadingRoadKillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString pdf = fixtures.filePath(QStringLiteral("index.pdf"));
        readerfixtures::writePaddedGuide(pdf, kPdfPadding);
        pdfBytes = QFileInfo(pdf).size();
        const QByteArray bytes = testsupport::readFile(pdf);
        guideserver::ZipWriter zip(QFile::encodeName(fixtureArchive()).toStdString());
        zip.addPadding("photos/before.jpg", kPhotoBytes);
        zip.add("index.pdf", std::string_view(bytes.constData(), size_t(bytes.size())));
        zip.addPadding("photos/after.jpg", kPhotoBytes);
        zip.finish();
    }

    QString fixtureArchive() const { return fixtures.filePath(QStringLiteral("guide.zip")); }
    std::shared_ptr<VKGuide> guide() const
    {
        auto record = std::make_shared<VKGuide>();
        record->guideId = kGuideId;
        record->guideName = QStringLiteral("途笺");
        record->guideNamePy = QStringLiteral("tujian");
        record->state = GuideDownloadStateDownloaded;
        return record;
    }

    // The guide as its download leaves it, then its first opening run in a
    // child process until the point; false when the child did not stop there.
    bool stopAt(const StopPoint &point) const
    {
        const QString folder = GuideFiles::unpackedFolder(*guide());
        const QString archive = GuideFiles::archive(*guide());
        QDir(folder).removeRecursively();
        QFile::remove(archive);
        if (!QFile::copy(fixtureArchive(), archive))
            return false;

        QProcess child;
        child.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_ReadingRoadKillChild.Unpacks"});
        if (!point.kill) {
            return child.waitForFinished(testsupport::kHangDeadlineMs) && child.exitCode() == 0
                   && child.readAll().contains("[  PASSED  ] 1 test") && point.reached(filesUnder(folder));
        }
        const QDeadlineTimer deadline(testsupport::kHangDeadlineMs);
        while (!point.reached(filesUnder(folder))) {
            if (child.state() == QProcess::NotRunning || child.waitForFinished(1) || deadline.hasExpired())
                return false;
        }
        child.kill();
        // Once the child is gone nothing moves: still at the point, or it went past it before the kill.
        return child.waitForFinished(testsupport::kHangDeadlineMs) && child.exitStatus() == QProcess::CrashExit
               && point.reached(filesUnder(folder));
    }

    // In a home of its own, so that the opening makes the reader state anew
    // and MuPDF counts the pages.
    void stopThenOpen(const StopPoint &point)
    {
        const testsupport::TempHome home;
        bool stopped = false;
        for (int attempt = 0; attempt < kAttempts && !stopped; ++attempt)
            stopped = stopAt(point);
        ASSERT_TRUE(stopped) << "the unpacking never stopped at the point";
        expectOpensWhole();
    }

    // The next opening shows every page and keeps the guide's files whole, and
    // neither the archive nor a half-unpacked folder.
    void expectOpensWhole()
    {
        const auto document = ReadingRoad::openGuide(guide(), nullptr, &host, nullptr, {});
        EXPECT_EQ(document ? document->pageCount().toInt() : -1, readerfixtures::Guide::pageCount)
            << "the PDF opens and MuPDF counts every page";
        const QString folder = GuideFiles::unpackedFolder(*guide());
        const QString pdf = QStringLiteral("pdf/%1.pdf").arg(kGuideId);
        EXPECT_EQ(
            listing(filesUnder(folder)),
            listing({{pdf, pdfBytes}, {"pdf/photos/before.jpg", kPhotoBytes}, {"pdf/photos/after.jpg", kPhotoBytes}}));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"pdf"});
        EXPECT_FALSE(QFileInfo::exists(GuideFiles::archive(*guide())));
    }

    QTemporaryDir fixtures;
    qint64 pdfBytes = 0;
    QWidget host;
};

// Whenever the first opening's unpacking is killed, the next opening unpacks
// the guide again (or finds it whole), opens its PDF with every page and
// leaves neither the archive nor a half-unpacked folder behind.
TEST_F(ReadingRoadKillTest, TheOpeningAfterAKillShowsTheWholeGuide)
{
    const QString pdf = QStringLiteral("index.pdf");
    const QString before = QStringLiteral("before.jpg");
    const QString after = QStringLiteral("after.jpg");
    const std::vector<StopPoint> points = {
        {"killed before the PDF", [&](const Files &f) { return sizeOf(f, before) > 0 && sizeOf(f, pdf) < 0; }},
        {"killed inside the PDF", [&](const Files &f) { return sizeOf(f, pdf) > 0 && sizeOf(f, pdf) < pdfBytes; }},
        {"killed after the PDF",
         [&](const Files &f) {
             return sizeOf(f, pdf) == pdfBytes && sizeOf(f, after) > 0 && sizeOf(f, after) < kPhotoBytes;
         }},
        {"ended before the archive's removal",
         [&](const Files &f) { return f.contains("pdf/index.pdf") && QFile::exists(GuideFiles::archive(*guide())); },
         false},
    };
    for (const StopPoint &point : points) {
        SCOPED_TRACE(point.name);
        stopThenOpen(point);
    }
}

// A home where an older build unpacked in place and was cut short: the cut
// PDF, its reader state without pages, the archive beside them. The archive
// is kept until an unpacking is whole, so the next opening unpacks it anew.
TEST_F(ReadingRoadKillTest, AGuideCutByAnOlderUnpackingIsUnpackedAnew)
{
    const testsupport::TempHome home;
    ASSERT_TRUE(QFile::copy(fixtureArchive(), GuideFiles::archive(*guide())));
    const QString cut = GuideFiles::unpackedPdf(*guide());
    testsupport::writeFile(cut, testsupport::readFile(fixtures.filePath(QStringLiteral("index.pdf"))).left(1 << 20));
    const auto broken = ReaderDocument::withDocumentFilePath(cut);
    ASSERT_TRUE(broken);
    ASSERT_NE(broken->pageCount().toInt(), readerfixtures::Guide::pageCount);

    expectOpensWhole();
}

} // namespace
