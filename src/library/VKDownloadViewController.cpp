#include "library/VKDownloadViewController.h"

#include "library/GridView.h"

VKDownloadViewController::VKDownloadViewController(QObject *parent)
    : VKGuideViewController(parent)
{
    downloadFlag_ = true;
}

void VKDownloadViewController::reloadGuideData()
{
    loadDownLoadDate();
}

void VKDownloadViewController::loadDownLoadDate()
{
    view();
    gridView()->setDownloadMode(true);
    gridView()->setDeleteMode(true);
    gridView()->downGuideData();
}
