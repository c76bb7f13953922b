#include "library/VKNewestGuideViewController.h"

#include "library/GridView.h"

VKNewestGuideViewController::VKNewestGuideViewController(QObject *parent)
    : VKGuideViewController(parent)
{
}

void VKNewestGuideViewController::reloadGuideData()
{
    view();
    gridView()->showNewestData();
}
