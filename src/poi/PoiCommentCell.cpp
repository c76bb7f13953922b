#include "poi/PoiCommentCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/RoundedImageLabel.h"

#include <QLabel>

using platform::ui::ImageView;

PoiCommentCell::PoiCommentCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    bgView_ = new QWidget(this);
    userImageView_ = new platform::ui::RoundedImageLabel(kAvatarRadius, bgView_);
    userNameLabel_ = new QLabel(bgView_);
    userCommentTimeLabel_ = new QLabel(bgView_);
    userCommentLabel_ = new QLabel(bgView_);
    for (auto &star : stars_)
        star = new ImageView(bgView_);
}

ImageView *PoiCommentCell::userCommentRateView(int star) const
{
    return star >= 1 && star <= 5 ? stars_[star - 1] : nullptr;
}

void PoiCommentCell::initCommentRateViewByRate(const QVariant &)
{
}
void PoiCommentCell::initAllRateView()
{
}
void PoiCommentCell::setAllRateViewColorful()
{
}
void PoiCommentCell::initBorderViewWithHeight(int)
{
}
void PoiCommentCell::setBottomLabelColor(int)
{
}
void PoiCommentCell::initTopBorderView()
{
}
void PoiCommentCell::removeTopBorderView()
{
}
