/*
 * Only sets the disclosure indicator; the reuse identifier and parent go straight to
 * TableViewCell.
 */
#include "library/VKMoreBottomCell.h"

VKMoreBottomCell::VKMoreBottomCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setAccessoryType(AccessoryType::DisclosureIndicator);
}
