#pragma once

#include "platform/ui/PagingScrollView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

// The full-screen browser of the photos users posted for one POI: one large
// photo at a time in a paged area, a strip of thumbnails under it and the
// position over the POI's photo total in the top bar. Photos come a page of
// up to 200 at a time; the next page is asked for on reaching the last photo
// loaded. Presented modally; its close button dismisses it.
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
    qint32 imageTotalCount() const { return imageTotalCount_; }

private:
    qint32 poiId_;
    qint32 imageTotalCount_;
};
