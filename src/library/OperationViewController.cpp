#include "library/OperationViewController.h"

#include "core/VKDownloadData.h"
#include "core/VKGuideData.h"
#include "core/VKOperation.h"
#include "library/DetailPanelOpener.h"
#include "library/GridView.h"
#include "library/VKGuideView.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/WrappingLabel.h"

#include <QLabel>

using platform::foundation::intValue;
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
constexpr int kTitleTop = 30;
constexpr int kTextTop = 60;
constexpr int kTilesGap = 45;
constexpr int kTileColumnWidth = 190;
constexpr int kTileRowHeight = 230;
constexpr int kTileLeft = 35;

} // namespace

OperationViewController::OperationViewController(QObject *parent)
    : ViewController(parent)
{
}

QList<VKGuideView *> OperationViewController::guideViews() const
{
    QList<VKGuideView *> views;
    for (const auto &view : guideViewArray_)
        views << view.data();
    return views;
}

void OperationViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("operationView"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    View::setBackgroundColor(root, QColor(240, 240, 240));
    makeHeader(root);

    scrollView_ = new platform::ui::ScrollView(Qt::Vertical, root);
    scrollView_->setObjectName(QStringLiteral("operationScrollView"));
    scrollView_->setGeometry(0, kHeaderHeight, Window::kWidth, Window::kHeight - kHeaderHeight);
    addTiles(scrollView_->contentView(), addTopicTexts(scrollView_->contentView()));
    setView(root);
}

QWidget *OperationViewController::makeHeader(QWidget *parent)
{
    auto *header = new platform::ui::ImageView(Images::named(QStringLiteral("toolbarimage")), parent);
    header->setObjectName(QStringLiteral("operationHeader"));
    header->setGeometry(0, 0, Window::kWidth, kHeaderHeight);
    header->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QLabel *title =
        Label::add(header, "operationLogoTitle", {50, -1, 668, kHeaderHeight}, Fonts::boldSystemFont(21), Qt::white);
    title->setAlignment(Qt::AlignCenter);
    title->setText(QStringLiteral("专题"));

    auto *back = new platform::ui::Button(header);
    back->setObjectName(QStringLiteral("operationBackButton"));
    const QPixmap image = Images::named(QStringLiteral("webback"));
    back->setImage(image);
    back->setGeometry(17, 0, image.width(), image.height());
    connect(back, &platform::ui::Control::tapped, this, &OperationViewController::clickBackButton);
    return header;
}

int OperationViewController::addTopicTexts(QWidget *content)
{
    const QString title = operation_ ? operation_->operationTitle : QString();
    const QString text = operation_ ? operation_->operationContent : QString();
    Label::add(content, "operationTitleLabel", {kMargin, kTitleTop, kTextWidth, 20}, Fonts::systemFont(17), Qt::black)
        ->setText(title);
    const QFont textFont = Fonts::systemFont(14);
    const int height = int(
        TextMeasure::sizeWithFont(text, textFont, kTextWidth, LineBreakMode::ByWordWrapping, kTextMaxHeight).height());
    Label::addWrapped(content, "operationContentLabel", {kMargin, kTextTop, kTextWidth, height}, textFont,
                      QColor(128, 128, 128), LineBreakMode::ByWordWrapping)
        ->setText(text);
    return kTextTop + height + kTilesGap;
}

void OperationViewController::addTiles(QWidget *content, int top)
{
    VKGuideList guides;
    VKGuideData &catalogue = VKGuideData::sharedInstance();
    for (const QString &id : operation_ ? operation_->operationIds : QStringList()) {
        const std::optional<qint32> guideId = VKOperation::guideId(id);
        if (auto guide = guideId ? catalogue.getGuideById(*guideId) : nullptr)
            guides << guide;
    }
    guideArray_ = GridView::getDownloadInfoWithArray(guides);
    for (int i = 0; i < guideArray_.size(); ++i) {
        const QRect frame((i % kTilesPerRow) * kTileColumnWidth + kTileLeft, top + (i / kTilesPerRow) * kTileRowHeight,
                          VKGuideView::kCoverWidth, VKGuideView::kCoverHeight);
        auto *tile = new VKGuideView(frame, content);
        tile->setDelegate(this);
        tile->setGuide(guideArray_.at(i));
        tile->show();
        guideViewArray_ << tile;
    }
    const auto rows = (guideArray_.size() + kTilesPerRow - 1) / kTilesPerRow;
    scrollView_->setContentSize(QSizeF(Window::kWidth, top + rows * kTileRowHeight));
}

void OperationViewController::clickBackButton()
{
    if (!pushFlag_) {
        if (auto *navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    if (backView_)
        View::removeFromSuperview(backView_);
    if (auto *navigation = navigationController())
        navigation->deleteLater();
}

void OperationViewController::guideViewDidTouched(VKGuideView *guideView)
{
    DetailPanelOpener::open(guideView->guide(), this);
}

bool OperationViewController::canFindGuide(const std::shared_ptr<VKGuide> &guide)
{
    return std::any_of(guideArray_.cbegin(), guideArray_.cend(),
                       [&guide](const auto &shown) { return intValue(shown->guideId) == intValue(guide->guideId); });
}

void OperationViewController::detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &)
{
    GridView::getDownloadInfoWithArray(guideArray_);
    for (int i = 0; i < guideViewArray_.size() && i < guideArray_.size(); ++i) {
        if (guideViewArray_.at(i))
            guideViewArray_.at(i)->setGuide(guideArray_.at(i));
    }
}

void OperationViewController::viewWillDisappear(bool)
{
    VKDownloadData::sharedInstance().writeDownloadInfoToFile();
}
