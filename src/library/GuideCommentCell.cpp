#include "library/GuideCommentCell.h"

#include "core/VKComment.h"

GuideCommentCell::GuideCommentCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
}

void GuideCommentCell::updateWithGuide(const std::shared_ptr<VKComment> &comment)
{
    if (comment)
        comment_ = comment;
}

double GuideCommentCell::calculateLabelHeightWithString(const QString &text)
{
    Q_UNUSED(text);
    return 20;
}

double GuideCommentCell::calculateCellHeightByGuide(const std::shared_ptr<VKComment> &comment)
{
    Q_UNUSED(comment);
    return 79;
}
