/*
 * Shows one category's guides in the grid: showing stores the category, brings the view up, then
 * has the grid show it; reloading drops any header and shows the stored category again.
 */
#include "library/VKCategoryGuideViewController.h"

#include "library/GridView.h"

VKCategoryGuideViewController::VKCategoryGuideViewController(QObject *parent)
    : VKGuideViewController(parent)
{
}

void VKCategoryGuideViewController::showWithGuideCategory(const std::shared_ptr<VKGuideCategory> &category)
{
    category_ = category;
    view();
    gridView()->updateWithCategory(category_);
}

void VKCategoryGuideViewController::reloadGuideData()
{
    gridView()->setTableHeaderView(nullptr);
    gridView()->updateWithCategory(category_);
}
