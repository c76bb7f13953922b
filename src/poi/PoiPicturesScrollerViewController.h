#pragma once

#include "platform/ui/PagingScrollView.h"
#include "platform/ui/ViewController.h"
#include "poi/GetPoiPhotoImages.h"
#include "poi/PoiPicturesPaging.h"

#include <QList>
#include <QPointer>

class PoiThumbnailStrip;
class QLabel;

namespace platform::ui {
class RoundedImageLabel;
} // namespace platform::ui

// The full-screen browser of the photos users posted for one POI: one large
// photo at a time in a paged area, a strip of thumbnails under it and the
// position over the POI's photo total in the top bar. Photos come a page of
// up to 200 at a time, one request at a time; the next page is asked for on
// coming to rest on the last photo loaded. Presented modally; its close button
// (or Escape) dismisses it, and Left and Right turn the photos.
class PoiPicturesScrollerViewController : public platform::ui::ViewController,
                                          public platform::ui::PagingScrollViewDelegate {
    Q_OBJECT
public:
    // imgTotalCount: the POI's photo count from its details, the title's total.
    PoiPicturesScrollerViewController(qint32 poiId, qint32 imgTotalCount, QObject *parent = nullptr);

    void closeBtnClick();
    // Asks for the photos up to maxId (0 for the newest).
    void getAllPoiImagesFromServer(qint32 maxId);

    qint32 poiId() const { return poiId_; }
    qint32 imageTotalCount() const { return paging_.total(); }
    const QList<GetPoiPhotoImages::Photo> &imagesArray() const { return imagesArray_; }
    const PoiPicturesPaging &paging() const { return paging_; }

    void scrollViewDidScroll(platform::ui::PagingScrollView *scrollView) override;
    void scrollViewDidEndDecelerating(platform::ui::PagingScrollView *scrollView) override;
    bool scrollViewHasPagesComing(platform::ui::PagingScrollView *scrollView) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void buildTopBar(QWidget *root);
    void pageArrived();
    void showTitle();
    void buildLargeViews(const QList<int> &photos);
    void applyTurn(const PoiPicturesPaging::Turn &turn);
    void tap(const QPointF &contentPoint);
    // A view showing the photo's large picture, the placeholder until it comes.
    platform::ui::RoundedImageLabel *largeView(int photo) const;

    qint32 poiId_;
    PoiPicturesPaging paging_;
    QList<GetPoiPhotoImages::Photo> imagesArray_;
    QPointer<GetPoiPhotoImages> getAllPoiImages_;
    QPointer<platform::ui::PagingScrollView> bigPicShowScrollView_;
    QPointer<PoiThumbnailStrip> smallPicShowScrollView_;
    QPointer<QLabel> titleLabel_;
};
