#pragma once

// The reader screen presented over the window's root on a guide file, as the
// bookmark list opens it (no opening cover), with its first page drawn.

#include "core/VKGuide.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "reader/MuPdfContentPage.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderViewController.h"
#include "reader_bench.h"

namespace readerbench {

class OpenReader {
public:
    explicit OpenReader(const QString &pdf)
    {
        window_.setRootViewController(root_);
        window_.makeKeyAndVisible();
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = 1;
        guide->guideName = QStringLiteral("benchmark guide");
        reader_ = ReaderViewController::initWithReaderMuDocument(ReaderDocument::withDocumentFilePath(pdf));
        reader_->setGuide(guide);
        reader_->setGuideName(guide->guideName);
        reader_->setBookmark(true);
        root_->presentViewController(reader_, false);
    }

    ReaderViewController *reader() const { return reader_; }

    // Whether page has a live page view with its image drawn.
    bool drawn(int page) const
    {
        const MuPdfContentPage *view = reader_->contentViews().value(page);
        return view && view->imageView() != nullptr;
    }

    // Shows page as the catalogue does and waits for its drawn image.
    void show(int page)
    {
        reader_->showDocumentPage(page);
        settleUntil([this, page] { return drawn(page); });
    }

private:
    platform::ui::Window window_;
    platform::ui::ViewController *root_ = new platform::ui::ViewController(&window_);
    ReaderViewController *reader_ = nullptr;
};

} // namespace readerbench
