/*
 * Tests ReadingRoad::openGuide, which turns a downloaded guide archive into an open
 * ReaderDocument. Each test gets its own temporary home, a local guide server and a host widget
 * where toasts appear. downloaded copies the server's sample archive into the book folder, as a
 * finished download leaves it. open calls openGuide with no presenter or delegate and only looks
 * at the returned document. Other tests pass a Dismisser, whose presenter receives the reader and
 * which closes it again.
 */
#include "library/ReadingRoad.h"
#include "account/ShareKitViewController.h"
#include "core/FilePathAttr.h"
#include "core/GuideFiles.h"
#include "core/Toast.h"
#include "core/VKGuide.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderViewController.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using platform::ui::View;

namespace {

class ReadingRoadTest : public ::testing::Test {
protected:
    std::shared_ptr<VKGuide> guide(int id, const QString &pinyin = QStringLiteral("paris"))
    {
        auto record = std::make_shared<VKGuide>();
        record->guideId = id;
        record->guideName = QStringLiteral("途笺 %1").arg(id);
        record->guideNamePy = pinyin;
        record->state = GuideDownloadStateDownloaded;
        return record;
    }
    // The server's sample guide, as a finished download leaves it.
    void downloaded(int id) const
    {
        // The archive bytes come from the server's content folder, not over the network.
        testsupport::writeFile(
            book(QStringLiteral("%1.zip").arg(id)),
            testsupport::readFile(server.contentDir() + QStringLiteral("/files/guides/%1.zip").arg(id)));
    }
    static QString book(const QString &name) { return FilePathAttr::getBookPath() + u'/' + name; }
    std::shared_ptr<ReaderDocument> open(const std::shared_ptr<VKGuide> &record)
    {
        // Without a presenter or delegate, only the returned document and the files on disk are
        // checked.
        return ReadingRoad::openGuide(record, nullptr, &host, nullptr, {});
    }

    testsupport::TempHome home;
    testsupport::LocalGuideServer server;
    QWidget host;
};

TEST_F(ReadingRoadTest, FirstOpeningUnpacksRenamesAndLoadsTheState)
{
    downloaded(1);
    const auto document = open(guide(1));
    ASSERT_NE(document, nullptr);
    // The first opening unpacks the archive, deletes it, renames index.pdf after the guide id and
    // saves the reader state under that file name.
    EXPECT_FALSE(QFile::exists(book("1.zip"))) << "the archive goes once unpacked";
    EXPECT_TRUE(QFile::exists(book("1/pdf/1.pdf")));
    EXPECT_FALSE(QFile::exists(book("1/pdf/index.pdf")));
    EXPECT_EQ(document->fileName(), QStringLiteral("1.pdf"));
    EXPECT_EQ(document->guideName(), QStringLiteral("途笺 1"));
    EXPECT_TRUE(QFile::exists(ReaderDocument::archiveFilePath("1.pdf"))) << "the state is kept";

    // The second opening finds 1/pdf/1.pdf, reuses the saved state (same guid) and starts at the
    // page it is given.
    const auto again = ReadingRoad::openGuide(guide(1), nullptr, &host, nullptr, {.pageNumber = 3});
    ASSERT_NE(again, nullptr) << "the second opening finds the renamed PDF";
    EXPECT_EQ(again->guid(), document->guid());
    EXPECT_EQ(again->pageNumber(), 3);
}

// The opener's side of the reader, on a shown window: presents it and
// dismisses it when its done button asks.
struct Dismisser : ReaderViewControllerDelegate {
    Dismisser()
    {
        window.setRootViewController(presenter);
        window.makeKeyAndVisible();
    }
    bool implementsDismissReaderViewController() const override { return true; }
    // The reader's done button comes here, and the presenter drops the reader, so nothing is
    // presented afterwards.
    void dismissReaderViewController(ReaderViewController *) override { presenter->dismissViewController(false); }

    platform::ui::Window window;
    platform::ui::ViewController *presenter = new platform::ui::ViewController;
};

TEST_F(ReadingRoadTest, ReaderComesUpOverThePresenterAtTheBookmarkOrTheSavedPage)
{
    Dismisser dismisser;
    auto *presenter = dismisser.presenter;
    downloaded(1);
    // The bookmark's page first; then, without one, the page the reader was closed on.
    const QList<ReadingRoadOptions> openings = {{.fromBookmark = true, .pageNumber = 3}, {}};
    for (const ReadingRoadOptions &options : openings) {
        const auto document = ReadingRoad::openGuide(guide(1), presenter, &host, &dismisser, options);
        auto *reader = qobject_cast<ReaderViewController *>(presenter->presentedViewController());
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->document(), document);
        // Waits, up to the hang deadline, for currentPage to leave 0 before checking the page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader->currentPage() != 0; }, testsupport::kHangDeadlineMs));
        EXPECT_EQ(reader->currentPage(), 3);
        reader->doneButton(nullptr, nullptr);
        EXPECT_EQ(presenter->presentedViewController(), nullptr);
    }
}

// The error report names the edition that is open, whichever road opened it.
TEST_F(ReadingRoadTest, TheErrorReportCarriesTheUpdateDateFromEveryRoad)
{
    Dismisser dismisser;
    auto *presenter = dismisser.presenter;
    QStringList updateTimes;
    // The error report opener is replaced so the update time it receives can be captured; the
    // scope guard puts back the default.
    ShareKitViewController::setErrorReportOpener(
        [&](const QString &, const QString &, const QString &updateTime) { updateTimes << updateTime; });
    const auto noOpener = qScopeGuard([] { ShareKitViewController::setErrorReportOpener({}); });
    downloaded(1);
    auto record = guide(1);
    // The update time is stored as epoch seconds; both the bookmark opening and the plain one must
    // turn it into "2012-05-17".
    record->guideUpdateTime = QString::number(QDateTime(QDate(2012, 5, 17), QTime(12, 0)).toSecsSinceEpoch());
    for (const ReadingRoadOptions &options : {ReadingRoadOptions{.fromBookmark = true}, ReadingRoadOptions{}}) {
        ReadingRoad::openGuide(record, presenter, &host, &dismisser, options);
        auto *reader = qobject_cast<ReaderViewController *>(presenter->presentedViewController());
        ASSERT_NE(reader, nullptr);
        QTest::mouseClick(reader->view()->findChild<QWidget *>(QStringLiteral("commentButton")), Qt::LeftButton, {},
                          {20, 20});
        auto *popover = reader->findChild<platform::ui::Popover *>(QStringLiteral("sharePopover"));
        ASSERT_NE(popover, nullptr);
        auto *menu = qobject_cast<ShareKitViewController *>(popover->contentViewController());
        ASSERT_NE(menu, nullptr);
        // The cell at index path {0, 1} of the share menu opens the error report.
        QTest::mouseClick(menu->tableView()->cellForRowAtIndexPath({0, 1}), Qt::LeftButton, {}, {5, 5});
        reader->doneButton(nullptr, nullptr);
    }
    EXPECT_EQ(updateTimes, QStringList({"2012-05-17", "2012-05-17"}));
}

TEST_F(ReadingRoadTest, DamagedArchiveSaysSoAndStays)
{
    // A file that is no zip makes open return null and keep the archive, and the host shows the
    // toast saying the file is damaged.
    testsupport::writeFile(book("2.zip"), "not an archive");
    EXPECT_EQ(open(guide(2)), nullptr);
    EXPECT_TRUE(QFile::exists(book("2.zip")));
    QWidget *toast = View::viewWithTag(&host, Toast::kToastTag);
    ASSERT_NE(toast, nullptr);
    const auto labels = toast->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [](QLabel *label) {
        return label->text() == QStringLiteral("文件已经损坏，需要重新下载。");
    }));
}

TEST_F(ReadingRoadTest, OlderEditionPdfNameIsOnePlainFileName)
{
    struct Case {
        QString name, pinyin, expected;
    };
    // Each case gives a name and pinyin with the path expected. A pinyin with a slash, a
    // backslash, "..", or nothing yields an empty path.
    const QList<Case> cases = {
        {"巴黎", "paris", "paris.pdf"},
        {"巴厘岛", "bali", "balidao.pdf"},
        {"巴厘", "bali", "bali.pdf"},
        {"x", "../x", ""},
        {"x", "a/b", ""},
        {"x", "..", ""},
        {"x", "", ""},
        {"x", "a\\b", ""},
    };
    for (const Case &c : cases) {
        auto record = guide(9, c.pinyin);
        record->guideName = c.name;
        const QString expected = c.expected.isEmpty() ? QString() : book(c.expected);
        EXPECT_EQ(GuideFiles::legacyPdf(*record), expected) << c.pinyin.toStdString();
    }
}

TEST_F(ReadingRoadTest, OlderEditionGuideOpensAndAHostileNameOpensNothing)
{
    downloaded(1);
    // Called to unpack guide 1, which leaves 1/pdf/1.pdf to copy as an older edition's PDF.
    ReadingRoad::documentPath(*guide(1));
    QFile::copy(book("1/pdf/1.pdf"), book("paris.pdf"));
    // A PDF just outside the book folder that "../x" would reach.
    QFile::copy(book("1/pdf/1.pdf"), FilePathAttr::getDocPath() + "/x.pdf");

    // Guide 5 has no archive of its own, and it opens from the older edition's paris.pdf.
    EXPECT_NE(open(guide(5, "paris")), nullptr);
    // "../x" opens nothing, even though x.pdf exists one folder up.
    EXPECT_EQ(open(guide(6, "../x")), nullptr);
    EXPECT_EQ(View::viewWithTag(&host, Toast::kToastTag), nullptr) << "nothing to read is no damage";
}

} // namespace
