#include "library/VKGuideViewController.h"

#include "library/GridView.h"
#include "library/ReadingRoad.h"

VKGuideViewController::VKGuideViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKGuideViewController::viewDidLoad()
{
    view()->setGeometry(kFrame);
    initGridView();
}

void VKGuideViewController::initGridView()
{
    if (!gridView_) {
        gridView_ = new GridView;
        gridView_->setGridViewDelegate(this);
    }
    gridView_->setParent(view());
    gridView_->setGeometry(view()->rect());
    gridView_->show();
}

void VKGuideViewController::showReadViewController(const std::shared_ptr<VKGuide> &guide)
{
    ReadingRoad::openGuide(guide, homeViewController_, view(), this, {});
}

void VKGuideViewController::dismissReaderViewController(ReaderViewController *reader)
{
    Q_UNUSED(reader);
    if (homeViewController_)
        homeViewController_->dismissViewController(true);
    reloadGuideData();
}
