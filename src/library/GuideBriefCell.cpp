#include "library/GuideBriefCell.h"

#include "core/VKGuide.h"

GuideBriefCell::GuideBriefCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
}

void GuideBriefCell::updateWithGuide(const std::shared_ptr<VKGuide> &guide)
{
    if (guide)
        guide_ = guide;
}

double GuideBriefCell::calculateLabelHeightWithString(const QString &text)
{
    Q_UNUSED(text);
    return 20;
}

double GuideBriefCell::calculateCellHeightByGuide(const std::shared_ptr<VKGuide> &guide)
{
    Q_UNUSED(guide);
    return 79;
}
