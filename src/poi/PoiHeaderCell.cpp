/*
 * Lends the header to the cell and, when the cell dies, returns it hidden and unparented.
 */
#include "poi/PoiHeaderCell.h"

PoiHeaderCell::~PoiHeaderCell()
{
    // If the header has already been given another parent, it is left where it is.
    if (view_ && view_->parentWidget() == this) {
        view_->hide();
        view_->setParent(nullptr);
    }
}

void PoiHeaderCell::hold(QWidget *view)
{
    view_ = view;
    view->setParent(this);
    view->show();
}
