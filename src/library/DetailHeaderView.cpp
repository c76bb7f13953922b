/*
 * Shows a guide's cover, a half-dark strip along the cover's bottom, and two labels over that
 * strip. The left label holds the release date and download count, the right one the size or the
 * download state. The cover is fetched through ImageCache while a spinner turns, and taps on the
 * cover call the coverTapped_ callback. The static text helpers are also called by DetailActions
 * to update the right label during a download.
 */
#include "library/DetailHeaderView.h"

#include "core/ShownCount.h"
#include "core/VKGuide.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QLabel>

using platform::ui::Fonts;
using platform::ui::Label;

namespace {

constexpr QRect kCoverFrame{20, 15, 628, 389};
constexpr int kStripHeight = 40;
constexpr qreal kStripAlpha = 0.5;

} // namespace

DetailHeaderView::DetailHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailHeaderView"));
    resize(kWidth, kHeight);
    cover_ = new platform::ui::ImageView(this);
    cover_->setObjectName(QStringLiteral("detailCover"));
    cover_->setGeometry(kCoverFrame);
    cover_->setUserInteractionEnabled(true);
    auto *tap = new platform::ui::TapGestureRecognizer(
        [this](platform::ui::TapGestureRecognizer *) {
            // With no callback set, a tap does nothing.
            if (coverTapped_)
                coverTapped_();
        },
        this);
    tap->addToView(cover_);

    auto *strip = new QWidget(cover_);
    strip->setObjectName(QStringLiteral("detailCoverStrip"));
    // The strip lies along the cover's bottom: y = 389 − 40 = 349, across the full 628 width.
    strip->setGeometry(0, kCoverFrame.height() - kStripHeight, kCoverFrame.width(), kStripHeight);
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An alpha of 255 × 0.5 gives 127.
    platform::ui::View::setBackgroundColor(strip, QColor(0, 0, 0, int(255 * kStripAlpha)));

    leftLabel_ = Label::add(this, "detailLeftLabel", {35, 368, 591, 30}, Fonts::systemFont(15), Qt::white);
    rightLabel_ = Label::add(this, "detailRightLabel", {35, 368, 581, 30}, Fonts::systemFont(15), Qt::white);
    rightLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The labels sit over the cover, so they pass mouse events through and taps reach the cover's
    // recognizer.
    for (QLabel *label : {leftLabel_, rightLabel_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DetailHeaderView::showGuide(const VKGuide &guide)
{
    loadCover(guide);
    leftLabel_->setText(leftText(guide));
    rightLabel_->setText(rightText(guide));
}

void DetailHeaderView::setRightText(const QString &text)
{
    rightLabel_->setText(text);
}

void DetailHeaderView::loadCover(const VKGuide &guide)
{
    addSpinner();
    spinner_->startAnimating();
    const QString url = guide.detailCoverUrl();
    // The placeholder appears only for a new URL or when no cover has loaded yet; the same URL
    // keeps the current picture while it is fetched again.
    if (url != coverUrl_ || coverImage_.isNull())
        showCover(platform::ui::Images::named(QStringLiteral("default_cover")).toImage());
    coverUrl_ = url;
    // The QPointer keeps stop from touching a spinner that has been deleted.
    QPointer<platform::ui::ActivityIndicatorView> spinner = spinner_;
    const auto stop = [spinner] {
        if (spinner)
            spinner->stopAnimating();
    };
    platform::net::ImageCache::shared().fetch(
        url, this,
        [this, url, stop](const QImage &image) {
            // A later guide's cover may have been asked for meanwhile.
            if (url == coverUrl_)
                showCover(image);
            stop();
        },
        stop);
}

void DetailHeaderView::showCover(const QImage &image)
{
    coverImage_ = image;
    cover_->setImage(QPixmap::fromImage(image));
}

void DetailHeaderView::addSpinner()
{
    if (spinner_)
        return;
    spinner_ = new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::WhiteLarge, this);
    spinner_->setObjectName(QStringLiteral("detailCoverSpinner"));
    // Centres the spinner on the cover frame's centre, (333, 209).
    spinner_->move(kCoverFrame.center() - spinner_->rect().center());
    spinner_->show();
}

QString DetailHeaderView::sizeText(const VKGuide &guide)
{
    return platform::foundation::description(guide.guideSize);
}

QString DetailHeaderView::leftText(const VKGuide &guide)
{
    // guideUpdateTime is taken as seconds since the epoch.
    const auto released = QDateTime::fromSecsSinceEpoch(platform::foundation::intValue(guide.guideUpdateTime));
    return released.toString(QStringLiteral("发布日期: yyyy-MM-dd")) + QStringLiteral(" 下载次数: ")
           + ShownCount::text(platform::foundation::intValue(guide.guideDownloadCount), ShownCount::kDownloadsMost);
}

QString DetailHeaderView::rightText(const VKGuide &guide)
{
    // Any state besides none and downloaded shows the waiting text.
    const bool settled = guide.state == GuideDownloadStateNone || guide.state == GuideDownloadStateDownloaded;
    return settled ? sizeText(guide) + QStringLiteral("MB") : waitingText(guide);
}

QString DetailHeaderView::waitingText(const VKGuide &guide)
{
    return QStringLiteral("等待下载/%1MB").arg(sizeText(guide));
}

QString DetailHeaderView::progressText(double megabytesDone, const VKGuide &guide)
{
    // For example, 20 megabytes done shows "20.00MB/" followed by the size text and "MB".
    return QString::asprintf("%.2fMB/", megabytesDone) + sizeText(guide) + QStringLiteral("MB");
}
