/*
 * Builds the topic screen in loadView from operation_, so setOperation has to come before the view
 * is first built. The screen is a fixed header with a back button over a bouncing vertical scroll
 * view, whose content holds the top view and then a grid of guide tiles. The text height is
 * measured once and drives every vertical position below the text, the top view's extent and the
 * scroll content height. guideArray_ and guideViewArray_ are filled index for index, so a download
 * started from a detail panel can refresh every tile. The back button either pops, or for a
 * push-opened screen removes its dim view and lets go of its navigation controller.
 */
#include "library/OperationViewController.h"

#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "core/VKOperation.h"
#include "library/DetailPanelOpener.h"
#include "library/GridView.h"
#include "library/VKGuideView.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StretchableImage.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WrappingLabel.h"

#include <QLabel>

#include <algorithm>

using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::Label;
using platform::ui::LineBreakMode;
using platform::ui::TextMeasure;
using platform::ui::View;
using platform::ui::Window;

namespace {

constexpr int kMargin = 30;
constexpr int kTextWidth = 708;
constexpr int kTextMaxHeight = 400;
// The top view reaches this far above the content, so a pull-down shows it too.
constexpr int kTopReach = 1000;
constexpr int kTopCap = 20;
constexpr QRect kPictureFrame{kMargin, 30, kTextWidth, 472};
constexpr QRect kTitleFrame{kMargin, 515, kTextWidth, 15};
constexpr int kTextTop = 545;
constexpr int kLineHeight = 2;
// Below the text: where the top view ends, and where the tiles begin.
constexpr int kTopBottomBelowText = 570;
constexpr int kTilesBelowText = 590;
// The grid is laid out from these: 190 px per column starting 35 px in, and 230 px per row.
constexpr int kTileColumnWidth = 190;
constexpr int kTileRowHeight = 230;
constexpr int kTileLeft = 35;
constexpr int kTilesBottomMargin = 32;

} // namespace

OperationViewController::OperationViewController(QObject *parent)
    : ViewController(parent)
{
}

// Tiles already destroyed come out as null, because the stored pointers are QPointers.
QList<VKGuideView *> OperationViewController::guideViews() const
{
    QList<VKGuideView *> views;
    for (const auto &view : guideViewArray_)
        views << view.data();
    return views;
}

// The text is measured in the 14 pt system font wrapped at 708 px, and the height is clamped to
// 400 whatever the measurer returns.
int OperationViewController::textHeight(const QString &text)
{
    const QSizeF size = TextMeasure::sizeWithFont(text, Fonts::systemFont(14), kTextWidth,
                                                  LineBreakMode::ByWordWrapping, kTextMaxHeight);
    return int(std::min(size.height(), double(kTextMaxHeight)));
}

// Index 5 with textHeight 100 lands in column 1 and row 1, so x = 190 + 35 = 225 and y = 100 + 590
// + 230 = 920. The size is the guide view's cover size.
QRect OperationViewController::tileFrame(int index, int textHeight)
{
    return {(index % kTilesPerRow) * kTileColumnWidth + kTileLeft,
            textHeight + kTilesBelowText + (index / kTilesPerRow) * kTileRowHeight, VKGuideView::kCoverWidth,
            VKGuideView::kCoverHeight};
}

// Rows round up. With 5 tiles and textHeight 100, rows = 8 / 4 = 2 and tiles = 460 + 32 = 492, so
// the height is 100 + 570 + 492 = 1162. With no tiles the bottom margin is dropped too, leaving
// 670.
int OperationViewController::contentHeight(int textHeight, int tileCount)
{
    const int rows = (tileCount + kTilesPerRow - 1) / kTilesPerRow;
    const int tiles = tileCount == 0 ? 0 : rows * kTileRowHeight + kTilesBottomMargin;
    return textHeight + kTopBottomBelowText + tiles;
}

void OperationViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("operationView"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    auto *background =
        platform::ui::ImageView::add(root, "operationBackground", QStringLiteral("bg_operation"), root->rect());
    background->setUserInteractionEnabled(true);
    makeHeader(root);

    // The scroll view starts below the 44 px header and fills the rest of the window.
    scrollView_ = new platform::ui::ScrollView(Qt::Vertical, root);
    scrollView_->setObjectName(QStringLiteral("operationScrollView"));
    scrollView_->setGeometry(0, kHeaderHeight, Window::kWidth, Window::kHeight - kHeaderHeight);
    scrollView_->setBounces(true);
    // A missing operation gives empty text, and then empty labels and no tiles further down. The
    // one height is passed to both builders so the top view's bottom and the first tile row agree.
    const int height = textHeight(operation_ ? operation_->operationContent : QString());
    addTopView(scrollView_->contentView(), height);
    addTiles(scrollView_->contentView(), height);
    setView(root);
}

QWidget *OperationViewController::makeHeader(QWidget *parent)
{
    auto *header = new platform::ui::ImageView(Images::named(QStringLiteral("toolbarimage")), parent);
    header->setObjectName(QStringLiteral("operationHeader"));
    header->setGeometry(0, 0, Window::kWidth, kHeaderHeight);
    header->setUserInteractionEnabled(true);
    QLabel *title =
        Label::add(header, "operationLogoTitle", {50, -1, 668, kHeaderHeight}, Fonts::boldSystemFont(21), Qt::white);
    title->setAlignment(Qt::AlignCenter);
    title->setText(QStringLiteral("专题"));
    platform::ui::LayerEffect::setShadow(title, {Qt::black, 0.6, 0, QPointF(0, 1)});

    auto *back = new platform::ui::Button(header);
    back->setObjectName(QStringLiteral("operationBackButton"));
    const QPixmap image = Images::named(QStringLiteral("webback"));
    back->setImage(image);
    back->setGeometry(17, 0, image.width(), image.height());
    connect(back, &platform::ui::Control::tapped, this, &OperationViewController::clickBackButton);
    // The back button is handed to EscapeKey as the root's close button.
    platform::ui::EscapeKey::setCloseButton(parent, back);
    return header;
}

void OperationViewController::addTopView(QWidget *content, int textHeight)
{
    // Positions below are in content coordinates; the top view's own begin kTopReach higher.
    const QPoint toTop(0, kTopReach);
    auto *top = new platform::ui::ImageView(platform::ui::StretchableImage::withLeftAndTopCaps(
                                                Images::named(QStringLiteral("bg_operation_top")), kTopCap, kTopCap),
                                            content);
    top->setObjectName(QStringLiteral("operationTopView"));
    // The view starts 1000 px above the content and ends at textHeight + 570, the same point
    // contentHeight uses for the top part. Tiles begin 20 px lower, at textHeight + 590.
    top->setGeometry(0, -kTopReach, Window::kWidth, textHeight + kTopBottomBelowText + kTopReach);

    auto *picture = new platform::ui::RoundedImageLabel(0, top);
    picture->setObjectName(QStringLiteral("operationCoverImage"));
    picture->setScaledContents(true);
    picture->setFillColor(Qt::white);
    picture->setBorder(1, QColor(0, 0, 0, 77));
    // The picture sits at content y 30, which is y 1030 inside the top view after the shift.
    picture->setGeometry(kPictureFrame.translated(toTop));
    platform::net::ImageCache::setImage(picture, operation_ ? operation_->operationBigPic : QString(),
                                        Images::named(QStringLiteral("default_operation")));

    Label::add(top, "operationTitleLabel", kTitleFrame.translated(toTop), Fonts::systemFont(17), Qt::black)
        ->setText(operation_ ? operation_->operationTitle : QString());
    Label::addWrapped(top, "operationContentLabel", QRect(kMargin, kTextTop, kTextWidth, textHeight).translated(toTop),
                      Fonts::systemFont(14), QColor(128, 128, 128), LineBreakMode::ByWordWrapping)
        ->setText(operation_ ? operation_->operationContent : QString());
    // The line occupies the top view's last 2 px, which is content y textHeight + 568 to
    // textHeight + 570.
    platform::ui::ImageView::add(top, "operationLine", QStringLiteral("operation_line"),
                                 {0, top->height() - kLineHeight, Window::kWidth, kLineHeight});
}

void OperationViewController::addTiles(QWidget *content, int textHeight)
{
    VKGuideList guides;
    VKGuideData &catalogue = VKGuideData::sharedInstance();
    // An id that VKOperation::guideId cannot turn into a number, or that the shared catalogue does
    // not hold, is skipped without a tile.
    for (const QString &id : operation_ ? operation_->operationIds : QStringList()) {
        const std::optional<qint32> guideId = VKOperation::guideId(id);
        if (auto guide = guideId ? catalogue.getGuideById(GuideId(*guideId)) : nullptr)
            guides << guide;
    }
    // Tiles follow the order of the list returned here, so tile i always shows guideArray_[i].
    guideArray_ = GridView::getDownloadInfoWithArray(guides);
    for (int i = 0; i < guideArray_.size(); ++i) {
        auto *tile = new VKGuideView(tileFrame(i, textHeight), content);
        tile->setDelegate(this);
        tile->setGuide(guideArray_.at(i));
        tile->show();
        guideViewArray_ << tile;
    }
    // The content size is set only after the tiles exist, from the same textHeight and the final
    // guide count.
    scrollView_->setContentSize(QSizeF(Window::kWidth, contentHeight(textHeight, int(guideArray_.size()))));
}

void OperationViewController::clickBackButton()
{
    // When the screen sits on the home stack, it simply pops itself, animated.
    if (!pushFlag_) {
        if (auto *navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    // backView_ is a QPointer, so a dim view that has already been destroyed is skipped.
    if (backView_)
        View::removeFromSuperview(backView_);
    // The navigation controller owns this screen. It is deleted later so that this handler returns
    // before the screen goes with it.
    if (auto *navigation = navigationController())
        navigation->deleteLater();
}

void OperationViewController::guideViewDidTouched(VKGuideView *guideView)
{
    DetailPanelOpener::open(guideView->guide(), this);
}

bool OperationViewController::canFindGuide(const std::shared_ptr<VKGuide> &guide)
{
    // Only guides shown on this screen match, and they are compared by guideId. The guide passed
    // in must not be null.
    return std::any_of(guideArray_.cbegin(), guideArray_.cend(),
                       [&guide](const auto &shown) { return shown->guideId == guide->guideId; });
}

void OperationViewController::detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &)
{
    // The state of every shown guide is refreshed whatever guide was passed in. Each tile is then
    // handed its guide again, stopping at the shorter of the two lists and skipping tiles already
    // destroyed.
    GridView::getDownloadInfoWithArray(guideArray_);
    for (int i = 0; i < guideViewArray_.size() && i < guideArray_.size(); ++i) {
        if (guideViewArray_.at(i))
            guideViewArray_.at(i)->setGuide(guideArray_.at(i));
    }
}

void OperationViewController::viewWillDisappear(bool)
{
    // Download info is saved to file each time the screen disappears, whether by pop, by push
    // teardown or by being covered.
    VKDownloadData::sharedInstance().writeDownloadInfoToFile();
}
