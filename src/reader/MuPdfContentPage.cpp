/*
 * Shows one page of a shared DocumentHandle in a zooming scroll view, rendering it off the main
 * thread. loadPage queues a fit-to-view render on the render queue; its image, page size and links
 * come back to the main thread through Request::deliver, which skips views that are gone. Past
 * kTileZoom a second render, the tile, draws only the visible part at the zoom scale over the fit
 * image. Published holds what both threads share: a cancel flag for the view's end, plus the
 * current tile's frame and scale, so stale renders are skipped before drawing and stale tiles are
 * dropped when they arrive.
 */
#include "reader/MuPdfContentPage.h"

#include "platform/foundation/Queues.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "reader/MuPdfEngine.h"
#include "reader/PageImageView.h"
#include "reader/PixelBufferPool.h"
#include "reader/ReaderLogging.h"

#include <QMouseEvent>

#include <cmath>
#include <mutex>
#include <utility>

using platform::foundation::onMain;

// Guarded by its own mutex because the render queue reads it while the main thread writes; the
// shared_ptr keeps it alive after the view is gone.
struct MuPdfContentPage::Published {
    bool cancelled()
    {
        std::lock_guard lock(mutex);
        return cancel;
    }
    void setCancelled()
    {
        std::lock_guard lock(mutex);
        cancel = true;
    }
    void setTile(const QRectF &frame, double scale)
    {
        std::lock_guard lock(mutex);
        tileFrame = frame;
        tileScale = scale;
    }
    bool isCurrentTile(const QRectF &frame, double scale)
    {
        std::lock_guard lock(mutex);
        // A tile is current only if nothing was cancelled and its frame and scale are exactly the
        // ones last set; any scroll or zoom since then makes it stale.
        return !cancel && tileFrame == frame && tileScale == scale;
    }

    std::mutex mutex;
    bool cancel = false;
    // The tile being drawn, in content coordinates; empty with scale 1 when none.
    QRectF tileFrame;
    double tileScale = 1;
};

namespace {

// The scroll view's zoom range; 1 shows the fitted page.
constexpr double kMinimumZoom = 1.0;
constexpr double kMaximumZoom = 3.0;
// The step of the zoom buttons: a quarter of the zoom range.
constexpr double kZoomStep = (kMaximumZoom - kMinimumZoom) * 0.25;
// Above this zoom the fit image is no longer sharp enough.
constexpr double kTileZoom = 1.01;

// How a page of w x h points is drawn to fit bounds at the screen scale: whole
// pixels each way, the two axes scaled apart to fill them.
struct Fit {
    Fit(QSizeF bounds, float w, float h)
    {
        // A page with no size leaves every field 0, so drawImage gets an empty box and returns a
        // null image.
        if (w <= 0 || h <= 0)
            return;
        const double ss = MuPdfEngine::screenScale();
        // Example: bounds 768 x 1004 at screen scale 2 and a 612 x 792 page give s = min(1536/612,
        // 2008/792) = 2.5098, so width 1536 and height floor(1987.76) = 1987.
        const double s = std::min(bounds.width() * ss / w, bounds.height() * ss / h);
        width = int(std::floor(w * s));
        height = int(std::floor(h * s));
        // Recomputed from the rounded sizes so the page fills exactly width x height pixels; sx
        // and sy can then differ slightly.
        sx = width / double(w);
        sy = height / double(h);
    }
    int width = 0;
    int height = 0;
    double sx = 0;
    double sy = 0;
};

// The page drawn through ctm onto white over box, or a null image. The engine
// draws blue, green, red and an opaque alpha byte into a pooled buffer: the
// screen's own 32-bit layout, so a paint copies the rows where a 24-bit image
// would be converted pixel by pixel on every paint.
QImage drawImage(document *doc, int number, fz_matrix ctm, fz_irect box)
{
    static_assert(QSysInfo::ByteOrder == QSysInfo::LittleEndian, "RGB32 is stored as B, G, R, X");
    fz_context *ctx = doc->engine_context;
    // An empty box returns before any buffer is taken.
    if (fz_is_empty_irect(box))
        return {};
    // The pixmap is built on this image's bits, so the engine draws straight into the QImage and
    // nothing is copied afterward.
    QImage image = PixelBufferPool::image(QSize(box.x1 - box.x0, box.y1 - box.y0), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    fz_pixmap *pix = nullptr;
    fz_device *dev = nullptr;
    // fz_var keeps pix and dev valid in fz_always after the engine jumps out of fz_try.
    fz_var(pix);
    fz_var(dev);
    fz_try(ctx)
    {
        pix = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), box, nullptr, 1, image.bits());
        // 255 in every byte makes the buffer white with an opaque alpha byte before the page is
        // drawn over it.
        fz_clear_pixmap_with_value(ctx, pix, 255);
        dev = fz_new_draw_device(ctx, fz_identity, pix);
        doc_render_page(doc, number, dev, ctm, nullptr);
        fz_close_device(ctx, dev);
    }
    fz_always(ctx)
    {
        fz_drop_device(ctx, dev);
        fz_drop_pixmap(ctx, pix);
    }
    // Any engine error gives a null image, which the callers do not display.
    fz_catch(ctx) return {};
    // The pixel ratio makes the image paint at its size in points: 1536 pixels at scale 2 show 768
    // wide.
    image.setDevicePixelRatio(MuPdfEngine::screenScale());
    return image;
}

// What queued work carries: copies of the view's values taken on the main thread.
struct Request {
    std::shared_ptr<DocumentHandle> doc;
    std::shared_ptr<MuPdfContentPage::Published> published;
    // Only copied on the render queue; read on the main thread.
    QPointer<MuPdfContentPage> view;
    int number;
    QSizeF bounds;

    template <typename Fn>
    void deliver(Fn fn) const
    {
        // fn runs later on the main thread; the QPointer check there skips a view deleted in the
        // meantime.
        onMain([view = view, fn = std::move(fn)] {
            if (view)
                fn(view.data());
        });
    }
};

} // namespace

MuPdfContentPage::MuPdfContentPage(const QRect &frame, std::shared_ptr<DocumentHandle> doc, int page, QWidget *parent)
    : ZoomScrollView(parent)
    , doc_(std::move(doc))
    , number_(page - 1)
    , published_(std::make_shared<Published>())
{
    setGeometry(frame);
    setDelegate(this);
    resetZoomAnimated(false);
    loadingView_ =
        new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::WhiteLarge, contentView());
    loadingView_->startAnimating();
    loadingView_->show();
    layoutIfNeeded();
    loadPage();
    // The tag carries the page number counted from 1.
    platform::ui::View::setTag(this, page);
}

MuPdfContentPage::~MuPdfContentPage()
{
    // The flag outlives the view, so renders still queued see it and stop.
    published_->setCancelled();
}

void MuPdfContentPage::loadPage()
{
    if (!doc_)
        return;
    // A locked document defers the render until unlock; the callback is skipped if this view has
    // been destroyed by then.
    if (doc_->isLocked()) {
        doc_->onUnlocked(this, [this] { loadPage(); });
        return;
    }
    // Closed handles and pages outside the document render nothing, so the spinner stays.
    if (!doc_->isReadable() || number_ < 0 || number_ >= doc_->pageCount())
        return;
    // bounds is the view's size at this moment; a later resize needs a new request.
    Request request{doc_, published_, this, number_, size()};
    MuPdfEngine::renderQueue().async([request] {
        const int number = request.number;
        // Checked before the document is touched, so a view removed while its work waited costs
        // nothing.
        if (request.published->cancelled()) {
            qCDebug(lcReader, "cancel page %d", number);
            return;
        }
        document *doc = request.doc->engineDocument();
        if (!doc)
            return;
        qCDebug(lcReader, "render page %d", number);
        // When the page cannot be selected, the failed-page picture replaces the spinner.
        if (!doc_select_page(doc, number)) {
            request.deliver([](MuPdfContentPage *view) { view->showFailure(); });
            return;
        }
        float w, h;
        doc_page_size(doc, number, &w, &h);
        // Checked again just before the costly draw.
        if (request.published->cancelled())
            return;
        const Fit fit(request.bounds, w, h);
        const QImage image =
            drawImage(doc, number, fz_scale(fit.sx, fit.sy), fz_make_irect(0, 0, fit.width, fit.height));
        // pageSize_ is set even when the image is null, since singleTap maps links by it.
        request.deliver([image, w, h](MuPdfContentPage *view) {
            view->pageSize_ = QSizeF(w, h);
            if (!image.isNull())
                view->displayImage(image);
        });
        // Links come from the page the engine cached on selection; without one the page keeps no
        // links.
        if (request.published->cancelled() || !doc->pdf_cached_page)
            return;
        const QList<MuPdfLink> links = MuPdfLink::linksOfPage(doc->engine_context, &doc->pdf_cached_page->super);
        request.deliver([links](MuPdfContentPage *view) { view->setLinks(links); });
    });
}

void MuPdfContentPage::showFailure()
{
    failed_ = true;
    // failed_ keeps tiles from being drawn over the failure picture.
    displayImage(PageImageView::failedPageImage(size(), MuPdfEngine::screenScale()));
}

void MuPdfContentPage::displayImage(const QImage &image)
{
    delete loadingView_;
    if (imageView_) {
        imageView_->setImage(image);
    } else {
        imageView_ = new PageImageView(image, contentView());
        // Lowered so a tile view added later stays above it.
        imageView_->lower();
        imageView_->show();
    }
    resizeImage();
}

QSize MuPdfContentPage::fittedImageSize() const
{
    const QSizeF image = imageView_->imageSize();
    // The largest uniform factor that fits the image inside the view; flooring keeps both sides
    // within it.
    const double f = std::min(width() / image.width(), height() / image.height());
    return {int(std::floor(image.width() * f)), int(std::floor(image.height() * f))};
}

double MuPdfContentPage::fitFactor() const
{
    // 1 when the image already fits the view exactly.
    return fittedImageSize().width() / imageView_->imageSize().width();
}

void MuPdfContentPage::resizeImage()
{
    if (!imageView_)
        return;
    const QSizeF image = imageView_->imageSize();
    // More than 10% off means the view changed size since the render: the image is scaled to fit
    // now and a sharper render may follow.
    if (std::abs(fitFactor() - 1) > 0.1) {
        imageView_->resize(fittedImageSize());
        qCDebug(lcReader, "resized view; queuing up a reload (%d)", number_);
        // Behind every render already queued, so the check sees their images.
        QPointer<MuPdfContentPage> self(this);
        MuPdfEngine::renderQueue().async([self] {
            // The check runs on the main thread, the only place the view's sizes are read.
            onMain([self] {
                if (self)
                    self->reloadIfStillResized();
            });
        });
    } else {
        // Close enough: the image is shown at its own size.
        imageView_->resize(image.toSize());
    }
    setContentSize(imageView_->size());
    layoutIfNeeded();
}

void MuPdfContentPage::reloadIfStillResized()
{
    // Tighter than the 10% that queued it: a factor of 0.95, for example, still reloads the page
    // at the new size.
    if (std::abs(fitFactor() - 1) > 0.01)
        loadPage();
}

void MuPdfContentPage::layoutSubviews()
{
    // Centers whichever is shown: the spinner until the first image, then the image.
    QWidget *view = loadingView_ ? static_cast<QWidget *>(loadingView_) : imageView_.data();
    if (!view)
        return;
    // Example: a 768-wide view and a 700-wide image give x = 34; a wider image stays at 0 and
    // scrolls.
    const int x = width() > view->width() ? int(std::floor((width() - view->width()) * 0.5)) : 0;
    const int y = height() > view->height() ? int(std::floor((height() - view->height()) * 0.5)) : 0;
    view->move(x, y);
}

void MuPdfContentPage::resetZoomAnimated(bool animated)
{
    // Any tile belongs to the old zoom, so it goes first.
    dropTile();
    setMinimumZoomScale(kMinimumZoom);
    setMaximumZoomScale(kMaximumZoom);
    setZoomScale(kMinimumZoom, animated);
}

void MuPdfContentPage::zoomReset()
{
    // Not animated, so the resize below sees the final scale.
    if (zoomScale() > minimumZoomScale())
        setZoomScale(minimumZoomScale(), false);
    dropTile();
    resizeImage();
}

void MuPdfContentPage::zoomIncrement()
{
    if (zoomScale() < maximumZoomScale())
        setZoomScale(std::min(zoomScale() + kZoomStep, maximumZoomScale()), true);
}

void MuPdfContentPage::zoomDecrement()
{
    if (zoomScale() > minimumZoomScale())
        setZoomScale(std::max(zoomScale() - kZoomStep, minimumZoomScale()), true);
}

void MuPdfContentPage::willRotate()
{
    // There is nothing to refit before the first image.
    if (!imageView_)
        return;
    resetZoomAnimated(false);
    resizeImage();
}

void MuPdfContentPage::dropTile()
{
    // An empty frame with scale 1 marks no tile, so tile work in flight is stale and is skipped
    // before drawing or dropped on arrival.
    published_->setTile({}, 1);
    delete tileView_;
}

void MuPdfContentPage::loadTile()
{
    if (!imageView_)
        return;
    const QRectF imageFrame = imageView_->geometry();
    // The visible part of the image, in content coordinates.
    const QRectF frame = QRectF(contentOffset(), size()).intersected(imageFrame);
    const double scale = zoomScale();
    // Published even when no tile will be drawn, so older tile work becomes stale.
    published_->setTile(frame, scale);
    // At zoom 1 the fit image is sharp enough; failed pages get no tile.
    if (scale < kTileZoom || !doc_ || failed_)
        return;
    const QPointF offset = contentOffset();
    // The tile's drawing origin: 0 on an axis where the view starts before the image, otherwise
    // the visible frame's origin; its size is the visible frame's.
    const QRectF area(offset.x() < imageFrame.x() ? 0 : frame.x(), offset.y() < imageFrame.y() ? 0 : frame.y(),
                      frame.width(), frame.height());
    Request request{doc_, published_, this, number_, size()};
    MuPdfEngine::renderQueue().async([request, frame, scale, area] {
        // Skipped when a scroll or zoom since queuing has replaced this tile.
        if (!request.published->isCurrentTile(frame, scale)) {
            qCDebug(lcReader, "cancel tile");
            return;
        }
        document *doc = request.doc->engineDocument();
        if (!doc)
            return;
        qCDebug(lcReader, "render tile");
        float w, h;
        doc_page_size(doc, request.number, &w, &h);
        const Fit fit(request.bounds, w, h);
        const double ss = MuPdfEngine::screenScale();
        // Points become pixels at screen scale, rounded to whole pixels. Example: area 100, 200,
        // 300 x 400 at scale 2 gives the box 200, 400 to 800, 1200.
        const fz_irect box =
            fz_round_rect(fz_make_rect(area.left() * ss, area.top() * ss, area.right() * ss, area.bottom() * ss));
        // The page image's fit times the zoom, so the tile lines up with the scaled fit image; the
        // box picks out only that region.
        const QImage image = drawImage(doc, request.number, fz_scale(scale * fit.sx, scale * fit.sy), box);
        request.deliver([image, frame, scale](MuPdfContentPage *view) { view->showTile(image, frame, scale); });
    });
}

void MuPdfContentPage::showTile(const QImage &image, const QRectF &frame, double scale)
{
    // Re-checked on the main thread, because a scroll during drawing makes the tile stale.
    if (!published_->isCurrentTile(frame, scale)) {
        qCDebug(lcReader, "discard tile");
        return;
    }
    // Replaces any previous tile.
    dropTile();
    if (image.isNull())
        return;
    tileView_ = new PageImageView(image, contentView());
    // Placed at the frame it was drawn for, above the image.
    tileView_->setGeometry(frame.toRect());
    tileView_->show();
}

QUrl MuPdfContentPage::singleTap(platform::ui::TapGestureRecognizer *recognizer)
{
    using State = platform::ui::TapGestureRecognizer::State;
    // Only a finished tap on a page with links can hit one; otherwise an empty URL.
    if (recognizer->state() != State::Ended || links_.isEmpty())
        return {};
    const QPointF point = recognizer->locationInView(contentView());
    const QSizeF content = contentSize();
    // Link rects are in page points and are mapped by floored factors for each axis, as Fit does.
    // Example: content 768 x 994 for a 612 x 792 page gives g = 1.2549, gx = 768/612 and gy =
    // floor(993.88)/792 = 993/792.
    const double g = std::min(content.width() / pageSize_.width(), content.height() / pageSize_.height());
    const double gx = std::floor(pageSize_.width() * g) / pageSize_.width();
    const double gy = std::floor(pageSize_.height() * g) / pageSize_.height();
    // Content narrower or shorter than the view is centred, so the same offset is added to the
    // link rects.
    const double dx = content.width() < width() ? (width() - content.width()) * 0.5 : 0;
    const double dy = content.height() < height() ? (height() - content.height()) * 0.5 : 0;
    for (const MuPdfLink &link : links_) {
        const QRectF r(gx * link.rect.x() + dx, gy * link.rect.y() + dy, gx * link.rect.width(),
                       gy * link.rect.height());
        if (r.contains(point))
            return link.url();
    }
    return {};
}

void MuPdfContentPage::removeFromSuperview()
{
    // Stops queued work and drops this view's share of the document before it leaves the view
    // tree.
    published_->setCancelled();
    doc_.reset();
    platform::ui::View::removeFromSuperview(this);
}

QWidget *MuPdfContentPage::viewForZoomingInScrollView(ZoomScrollView *)
{
    // The image view is what zooms; the tile is a separate view that is dropped during zooming.
    return imageView_;
}

void MuPdfContentPage::scrollViewDidEndDragging(ZoomScrollView *, bool willDecelerate)
{
    // When the scroll keeps moving, the tile waits until deceleration ends.
    if (!willDecelerate)
        loadTile();
}

void MuPdfContentPage::scrollViewDidEndDecelerating(ZoomScrollView *)
{
    loadTile();
}

void MuPdfContentPage::scrollViewWillBeginZooming(ZoomScrollView *, QWidget *)
{
    // A tile would show at the wrong scale while the zoom is running.
    dropTile();
}

void MuPdfContentPage::scrollViewDidEndZooming(ZoomScrollView *, QWidget *, double)
{
    loadTile();
}

void MuPdfContentPage::mousePressEvent(QMouseEvent *event)
{
    ZoomScrollView::mousePressEvent(event);
    // message_ gets the press after the scroll view has handled it, and only when it is set.
    if (auto *message = message_.get())
        message->touchesBegan(nullptr, {event->position()});
}
