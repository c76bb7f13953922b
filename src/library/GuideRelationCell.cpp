#include "library/GuideRelationCell.h"

#include "core/VKGuide.h"

GuideRelationCell::GuideRelationCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
}

void GuideRelationCell::updateWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (guide)
        guide_ = guide;
}

double GuideRelationCell::calculateLabelHeightWithString(const QString &text)
{
    Q_UNUSED(text);
    return 20;
}

double GuideRelationCell::calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide)
{
    Q_UNUSED(guide);
    return 79;
}
