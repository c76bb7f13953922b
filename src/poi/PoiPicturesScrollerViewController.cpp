#include "poi/PoiPicturesScrollerViewController.h"

PoiPicturesScrollerViewController::PoiPicturesScrollerViewController(qint32 poiId, qint32 imgTotalCount,
                                                                     QObject *parent)
    : ViewController(parent)
    , poiId_(poiId)
    , imageTotalCount_(imgTotalCount)
{
}

void PoiPicturesScrollerViewController::closeBtnClick()
{
    dismissViewController(true);
}

void PoiPicturesScrollerViewController::getAllPoiImagesFromServer(qint32 maxId)
{
    Q_UNUSED(maxId);
}
