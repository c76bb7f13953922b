/*
 * Builds the more panel's text cell without the grouped table's box.
 */
#include "library/VKMoreMiddleCell.h"

VKMoreMiddleCell::VKMoreMiddleCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setDrawsGroupBox(false);
}
