#include "library/VKGuideView.h"

#include "core/VKGuide.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Control.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"

#include <QLabel>

namespace {

constexpr int kNameHeight = 26;

} // namespace

VKGuideView::VKGuideView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("guideView"));
    setGeometry(frame);
    auto *cover = new platform::ui::Control(this);
    cover->setObjectName(QStringLiteral("guideCover"));
    cover->setGeometry((frame.width() - kCoverWidth) / 2, (frame.height() - kCoverHeight) / 2, kCoverWidth,
                       kCoverHeight);
    connect(cover, &platform::ui::Control::tapped, this, &VKGuideView::oneFingerTapToDetailView);

    coverImageView_ = new QLabel(cover);
    coverImageView_->setGeometry(cover->rect());
    coverImageView_->setScaledContents(true);
    coverImageView_->setAttribute(Qt::WA_TransparentForMouseEvents);

    nameLabel_ = new QLabel(cover);
    nameLabel_->setObjectName(QStringLiteral("guideNameLabel"));
    nameLabel_->setTextFormat(Qt::PlainText);
    nameLabel_->setAlignment(Qt::AlignCenter);
    nameLabel_->setGeometry(0, kCoverHeight - kNameHeight, kCoverWidth, kNameHeight);
    nameLabel_->setFont(platform::ui::Fonts::systemFont(15));
    nameLabel_->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 140);"));
    nameLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VKGuideView::setGuide(std::shared_ptr<VKGuide> guide)
{
    if (!guide)
        return;
    guide_ = std::move(guide);
    platform::net::ImageCache::setImage(coverImageView_, guide_->tileCoverUrl(),
                                        platform::ui::Images::named(QStringLiteral("defaultbook")));
    nameLabel_->setText(guide_->guideName);
}

void VKGuideView::oneFingerTapToDetailView()
{
    const bool idle =
        guide_ && (guide_->state == GuideDownloadStateNone || guide_->state == GuideDownloadStateDownloaded);
    if (idle && delegate_.get())
        delegate_.get()->guideViewDidTouched(this);
    platform::foundation::NotificationCenter::defaultCenter().post(QStringLiteral("ResignSearchBar"));
}
