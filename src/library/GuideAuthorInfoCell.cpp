#include "library/GuideAuthorInfoCell.h"

#include "core/VKGuide.h"

GuideAuthorInfoCell::GuideAuthorInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
}

void GuideAuthorInfoCell::updateWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (guide)
        guide_ = guide;
}

double GuideAuthorInfoCell::calculateLabelHeightWithString(const QString &text)
{
    Q_UNUSED(text);
    return 20;
}

double GuideAuthorInfoCell::calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide)
{
    Q_UNUSED(guide);
    return 79;
}
