/*
 * Builds the comment card once in the constructor, then lets a screen refill it for each row: text
 * into the labels, a score into the star images, and edge strips laid out for the row's height.
 * initBorderViewWithHeight rebuilds the side and bottom strips, and it must run before
 * setBottomLabelColor can change the bottom one. The top strip is made once and after that is only
 * hidden or added back.
 */
#include "poi/PoiCommentCell.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/View.h"
#include "platform/ui/WrappingLabel.h"

#include <QLabel>

using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::ImageView;
using platform::ui::Label;
using platform::ui::View;

namespace {

constexpr int kStarSize = 10;
constexpr int kStarGap = 5;
constexpr int kStarsX = 61;
constexpr int kStarsY = 29;

QPixmap image(const char *name)
{
    return Images::named(QString::fromUtf8(name));
}

// Adds the strip as a direct child of the cell, not of the card, so it can sit on or just outside
// the card's edge.
ImageView *strip(QWidget *cell, const QRect &frame, const char *picture)
{
    auto *view = new ImageView(image(picture), cell);
    view->setGeometry(frame);
    view->show();
    return view;
}

} // namespace

PoiCommentCell::PoiCommentCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorColor(Qt::transparent);
    bgView_ = new QWidget(this);
    // The card starts 52 high; the screens set its real height for each row.
    bgView_->setGeometry(kCardX, 0, kCardWidth, 52);
    View::setBackgroundColor(bgView_, Qt::white);

    userImageView_ = new platform::ui::RoundedImageLabel(kAvatarRadius, bgView_);
    userImageView_->setGeometry(9, 9, 43, 43);
    userImageView_->setPixmap(image("comment_icon_background"));

    userNameLabel_ = Label::add(bgView_, "userNameLabel", {61, 9, 200, 20},
                                Fonts::fontWithName(QStringLiteral("HiraKakuProN-W6"), 13), Qt::black);
    userCommentTimeLabel_ = Label::add(bgView_, "userCommentTimeLabel", {261, 8, 80, 20},
                                       Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), 10), Qt::gray);
    // Stars sit 15 apart starting at x 61: 61, 76, 91, 106, 121.
    for (int i = 0; i < int(stars_.size()); ++i) {
        stars_[i] = new ImageView(bgView_);
        stars_[i]->setGeometry(kStarsX + i * (kStarSize + kStarGap), kStarsY, kStarSize, kStarSize);
    }
    userCommentLabel_ = Label::addWrapped(bgView_, "userCommentLabel", {61, 44, kTextWidth, 20}, textFont(), Qt::gray,
                                          platform::ui::LineBreakMode::ByWordWrapping);
}

QFont PoiCommentCell::textFont()
{
    return Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), 13);
}

ImageView *PoiCommentCell::userCommentRateView(int star) const
{
    // A star number outside 1 to 5 gives null rather than indexing past the array.
    return star >= 1 && star <= int(stars_.size()) ? stars_[star - 1] : nullptr;
}

void PoiCommentCell::initCommentRateViewByRate(const QVariant &rate)
{
    // Integer halving: a score of 7 gives 3 stars, and 1 gives 0, which leaves all gray.
    const qint64 stars = platform::foundation::intValue(rate) / 2;
    // Every star turns gray first, so a reused cell keeps none of its last row's green stars.
    initAllRateView();
    // Past five stars the score is not one the composer sends: none shows.
    if (stars < 1 || stars > 5)
        return;
    for (int i = 0; i < stars; ++i)
        stars_[i]->setImage(image("点评星icon@2x"));
}

void PoiCommentCell::initAllRateView()
{
    for (ImageView *star : stars_)
        star->setImage(image("icon_star_gray30@2x"));
}

void PoiCommentCell::setAllRateViewColorful()
{
    for (ImageView *star : stars_)
        star->setImage(image("点评星icon@2x"));
}

void PoiCommentCell::initBorderViewWithHeight(int height)
{
    // The earlier strips are taken off first, so calling this again on a reused cell never stacks
    // a second set.
    for (ImageView *old : {leftLabel_.data(), rightLabel_.data(), bottomLabel_.data()})
        if (old)
            View::removeFromSuperview(old);
    const int right = kCardX + kCardWidth;
    // The side strips run one point past the height; the bottom strip starts at the height itself,
    // inset one point on each side.
    leftLabel_ = strip(this, {kCardX - 1, 0, 2, height + 1}, "poi_baseinfo_layer_left");
    rightLabel_ = strip(this, {right, 0, 2, height + 1}, "poi_baseinfo_layer_right");
    bottomLabel_ = strip(this, {kCardX + 1, height, kCardWidth - 2, 2}, "detail_line");
    View::setBackgroundColor(bottomLabel_, Qt::white);
}

void PoiCommentCell::setBottomLabelColor(int mode)
{
    // Before initBorderViewWithHeight there is no bottom strip, and nothing changes.
    if (!bottomLabel_)
        return;
    QRect frame = bottomLabel_->geometry();
    switch (mode) {
    case Line:
        bottomLabel_->setImage(image("detail_line"));
        View::setBackgroundColor(bottomLabel_, Qt::white);
        frame.setWidth(kCardWidth - 2);
        break;
    case NoLine:
        bottomLabel_->setImage({});
        View::setBackgroundColor(bottomLabel_, Qt::transparent);
        break;
    // ClosingEdge, and any mode other than Line and NoLine, draws the wider closing strip from x
    // 18 to 650.
    default:
        bottomLabel_->setImage(image("poi_baseinfo_layer_btm@2x"));
        View::setBackgroundColor(bottomLabel_, Qt::transparent);
        frame.setX(kCardX - 2);
        frame.setWidth(kCardWidth + 4);
        break;
    }
    bottomLabel_->setGeometry(frame);
}

void PoiCommentCell::initTopBorderView()
{
    // Made once, one point above the cell's top; later calls reuse it.
    if (!topLabel_)
        topLabel_ = strip(this, {kCardX - 2, -1, kCardWidth + 4, 2}, "poi_baseinfo_layer_btm@2x");
    View::addSubview(this, topLabel_);
}

void PoiCommentCell::removeTopBorderView()
{
    // Kept for the next row that shows it.
    if (topLabel_)
        topLabel_->hide();
}
