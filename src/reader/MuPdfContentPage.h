#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ZoomScrollView.h"
#include "reader/DocumentHandle.h"
#include "reader/MuPdfLink.h"
#include "reader/PageImageView.h"
#include "reader/ReaderContentViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace platform::ui {
class ActivityIndicatorView;
class TapGestureRecognizer;
} // namespace platform::ui

// One page of the open guide: the page drawn to fit the view, a sharper tile
// of the visible part once zoomed in, and the page's links for taps. Drawing
// runs on the render queue; the view is touched on the main thread only.
class MuPdfContentPage : public platform::ui::ZoomScrollView, public platform::ui::ZoomScrollViewDelegate {
    Q_OBJECT
public:
    // page is one-based; rendering starts at once.
    MuPdfContentPage(const QRect &frame, std::shared_ptr<DocumentHandle> doc, int page, QWidget *parent = nullptr);
    ~MuPdfContentPage() override;

    void setMessage(ReaderContentViewDelegate *message) { message_ = message; }

    void loadPage();
    void displayImage(const QImage &image);
    void resizeImage();
    void loadTile();
    void zoomIncrement();
    void zoomDecrement();
    void zoomReset();
    void resetZoomAnimated(bool animated);
    void willRotate();
    // The address of the first link under the recogniser's tap, or an empty URL.
    QUrl singleTap(platform::ui::TapGestureRecognizer *recognizer);
    // Cancels queued drawing, forgets the document and goes away.
    void removeFromSuperview();

    QSizeF pageSize() const { return pageSize_; }
    // The page could not be loaded; a placeholder stands in its place.
    bool pageFailed() const { return failed_; }
    const QList<MuPdfLink> &links() const { return links_; }
    PageImageView *imageView() const { return imageView_; }
    PageImageView *tileView() const { return tileView_; }

    // What queued work may read of the view from the render queue.
    struct Published;

    QWidget *viewForZoomingInScrollView(ZoomScrollView *scrollView) override;
    void scrollViewDidEndDragging(ZoomScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ZoomScrollView *scrollView) override;
    void scrollViewWillBeginZooming(ZoomScrollView *scrollView, QWidget *view) override;
    void scrollViewDidEndZooming(ZoomScrollView *scrollView, QWidget *view, double scale) override;

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showFailure();
    void reloadIfStillResized();
    void showTile(const QImage &image, const QRectF &frame, double scale);
    void dropTile();
    void setLinks(QList<MuPdfLink> links) { links_ = std::move(links); }
    // The page image's size in points fitted into the bounds, and the factor
    // between its width and the image's.
    QSize fittedImageSize() const;
    double fitFactor() const;

    std::shared_ptr<DocumentHandle> doc_;
    int number_;
    std::shared_ptr<Published> published_;
    QPointer<platform::ui::ActivityIndicatorView> loadingView_;
    QPointer<PageImageView> imageView_;
    QPointer<PageImageView> tileView_;
    QSizeF pageSize_;
    bool failed_ = false;
    QList<MuPdfLink> links_;
    platform::foundation::WeakDelegate<ReaderContentViewDelegate> message_;
};
