#include "library/GridView.h"

GridView::GridView(QWidget *parent)
    : TableView(parent)
{
}

const VKGuideList &GridView::getDownloadInfoWithArray(const VKGuideList &guides)
{
    return guides;
}

void GridView::showNewestData()
{
}

void GridView::updateWithCategory(const std::shared_ptr<VKGuideCategory> &category)
{
    Q_UNUSED(category);
}

void GridView::searchText(const std::optional<QString> &key)
{
    Q_UNUSED(key);
}

void GridView::downGuideData()
{
}

void GridView::showDefaultDownloadView()
{
}

void GridView::addAnnotationView()
{
}

void GridView::tapAnnotationView()
{
}

void GridView::cancelDeleteButton()
{
}
