/*
 * Keeps the last search key and passes it to the grid on every search and every reload; each
 * reload also clears the table header.
 */
#include "library/VKSearchViewController.h"

#include "library/GridView.h"

VKSearchViewController::VKSearchViewController(QObject *parent)
    : VKGuideViewController(parent)
{
}

void VKSearchViewController::searchText(const std::optional<QString> &key)
{
    searchKey_ = key;
    view();
    gridView()->searchText(searchKey_);
}

void VKSearchViewController::reloadGuideData()
{
    gridView()->setTableHeaderView(nullptr);
    gridView()->searchText(searchKey_);
}
