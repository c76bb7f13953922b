/*
 * Builds the bookmark page as a root widget holding one PopView, fed from the download store
 * passed in or the shared one. refreshData forces the view to load, then rebuilds the PopView's
 * list from the bookmark data under the book path and redraws it.
 */
#include "library/VKMarkViewController.h"

#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "library/BookmarkEntries.h"
#include "library/PopView.h"

VKMarkViewController::VKMarkViewController(VKDownloadData &downloads, QObject *parent)
    : ViewController(parent)
    , downloads_(downloads)
{
}

VKMarkViewController::VKMarkViewController()
    : VKMarkViewController(VKDownloadData::sharedInstance())
{
}

void VKMarkViewController::loadView()
{
    auto *root = new QWidget;
    root->setGeometry(frameInHome);
    setView(root);
    popView_ = new PopView(root->rect(), downloads_, root);
    // The home controller is read here, once, so a setHomeViewController call after the view has
    // loaded never reaches the PopView.
    popView_->setCurrentVC(homeViewController_);
}

PopView *VKMarkViewController::popView() const
{
    return popView_;
}

void VKMarkViewController::refreshData()
{
    // Calling view() loads the view if needed, so popView_ exists before it is used below.
    view();
    popView_->setDataArr(BookmarkEntries::loadBookMarkData(downloads_, FilePathAttr::getBookPath()));
    popView_->loadData();
}
