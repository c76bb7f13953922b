/*
 * Tests the bridge that opens a document for the reader, raises alerts for a failed open or a
 * password, and goes away after closeDocument. The fixture finds the topmost alert, reads its
 * labels, and answers it by typing into its line edit and clicking a button named alertButton0 or
 * alertButton1. Both answers and closeDocument are followed by running deferred deletions, so
 * dismissed alerts and the closed bridge are really gone before the checks. Page views built on
 * the returned handle show whether a locked or closed document can still be drawn.
 */
#include "reader/MuPdfDocument.h"
#include "ReaderTestSupport.h"
#include "platform/ui/Window.h"
#include "reader/MuPdfContentPage.h"
#include "support/DeferredDeletes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::ui::Window;

namespace {

class MuPdfDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { window_.makeKeyAndVisible(); }

    // The texts of the alert on top, title first; empty when none shows.
    QStringList alertTexts()
    {
        // With no alert showing, the list is empty.
        QWidget *box = alertBox();
        QStringList texts;
        if (box)
            for (auto *label : box->findChildren<QLabel *>())
                texts << label->text();
        return texts;
    }
    void answerPassword(const QString &password, int button)
    {
        QWidget *box = alertBox();
        ASSERT_TRUE(box);
        QTest::keyClicks(box->findChild<QLineEdit *>(), password);
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("alertButton%1").arg(button)), Qt::LeftButton);
        // Deleting the dismissed alert here keeps alertTexts from finding it again.
        testsupport::runDeferredDeletes();
    }
    // The reader's last word to its bridge, which ends the bridge too.
    static void closeAndExpectGone(QPointer<MuPdfDocument> bridge)
    {
        // Tests that use this never delete the bridge themselves: after closeDocument and the
        // deferred deletions the QPointer must be null.
        bridge->closeDocument();
        testsupport::runDeferredDeletes();
        EXPECT_FALSE(bridge);
    }
    MuPdfContentPage *pageView(std::shared_ptr<DocumentHandle> doc, int page)
    {
        return new MuPdfContentPage({0, 0, 384, 512}, std::move(doc), page, &window_);
    }

    readertest::GuideFolder files_;
    Window window_;

private:
    QWidget *alertBox()
    {
        const auto boxes = window_.findChildren<QWidget *>("alertView");
        // The last alertView child is taken as the one on top.
        return boxes.isEmpty() ? nullptr : boxes.last();
    }
};

// Indices match the alertButton%1 object names that answerPassword clicks.
constexpr int kCancel = 0;
constexpr int kDone = 1;

TEST_F(MuPdfDocumentTest, AFileThatCannotOpenIsReportedAndHoldsNoHandle)
{
    auto *bridge = new MuPdfDocument;
    const QString path = files_.path("damaged.pdf");
    // A document that fails to open gives no handle, and the alert's second label is the path.
    EXPECT_FALSE(bridge->openDocument(path));
    EXPECT_EQ(alertTexts(), QStringList({"Cannot open document", path}));
    auto *okay = window_.findChild<QPushButton *>("alertButton0");
    ASSERT_TRUE(okay);
    EXPECT_EQ(okay->text(), "Okay");
    closeAndExpectGone(bridge);
}

TEST_F(MuPdfDocumentTest, ALockedGuideDrawsNothingUntilTheRightPasswordIsGiven)
{
    auto *bridge = new MuPdfDocument;
    auto doc = bridge->openDocument(files_.path("1234.pdf"));
    // A locked file still gives a handle, but nothing is drawn from it until it is unlocked.
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isLocked());
    EXPECT_EQ(alertTexts(), QStringList({"Password Protected", "'1234.pdf' needs a password:"}));
    auto *page = pageView(doc, 1);
    readertest::settle();
    EXPECT_FALSE(page->imageView());

    answerPassword("wrong", kDone);
    // A wrong password asks again with a new message and leaves the handle locked.
    EXPECT_EQ(alertTexts(), QStringList({"Password Protected", "Wrong password for '1234.pdf'. Try again:"}));
    EXPECT_TRUE(doc->isLocked());
    readertest::settle();
    EXPECT_FALSE(page->imageView());

    answerPassword(readertest::GuideFolder::password, kDone);
    EXPECT_TRUE(alertTexts().isEmpty());
    EXPECT_TRUE(doc->isReadable());
    EXPECT_EQ(doc->pageCount(), 3);
    // Unlocking lets a view that was created earlier draw its page.
    EXPECT_TRUE(readertest::waitUntil([&] { return page->imageView() != nullptr; }));
    bridge->closeDocument();
    EXPECT_TRUE(doc->isClosed());
}

TEST_F(MuPdfDocumentTest, CancellingThePasswordLeavesTheReaderWithAClosedDocument)
{
    auto *bridge = new MuPdfDocument;
    auto doc = bridge->openDocument(files_.path("1234.pdf"));
    ASSERT_TRUE(doc);
    auto *before = pageView(doc, 1);

    answerPassword("never mind", kCancel);
    EXPECT_TRUE(alertTexts().isEmpty());
    // Cancelling closes the handle, so neither the earlier view nor the later one ever draws.
    EXPECT_TRUE(doc->isClosed());
    EXPECT_FALSE(doc->isReadable());
    auto *after = pageView(doc, 2);
    readertest::settle();
    EXPECT_FALSE(before->imageView());
    EXPECT_FALSE(after->imageView());

    // The reader closes its bridge later; there is nothing left to close.
    closeAndExpectGone(bridge);
}

TEST_F(MuPdfDocumentTest, WorkQueuedAroundTheCloseNeverTouchesTheClosedDocument)
{
    auto *bridge = new MuPdfDocument;
    auto doc = bridge->openDocument(files_.path("guide.pdf"));
    ASSERT_TRUE(doc);
    std::vector<QPointer<MuPdfContentPage>> pages;
    // 30 views, ten for each of the three pages, so plenty of work is queued.
    for (int round = 0; round < 10; ++round)
        for (int page = 1; page <= 3; ++page)
            pages.emplace_back(pageView(doc, page));
    readertest::settle();
    // Tiles queued before the close and after it, page renders after it.
    for (auto &page : pages)
        page->zoomIncrement();
    bridge->closeDocument();
    for (auto &page : pages) {
        page->zoomIncrement();
        // Tiles and page loads are asked for after the close as well as before it.
        page->loadPage();
    }
    auto *late = pageView(doc, 1);
    for (size_t i = 0; i < pages.size(); i += 2)
        pages[i]->removeFromSuperview();
    readertest::settle();
    EXPECT_FALSE(late->imageView());
    for (auto &page : pages)
        if (page)
            EXPECT_FALSE(page->tileView());
    doc.reset();
    for (auto &page : pages)
        delete page.data();
    readertest::settle();
}

} // namespace
