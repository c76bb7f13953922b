/*
 * Shows one guide on the home shelf as a tile with a download button and a read button beneath it.
 * It acts on the download list's guide of the same name whenever there is one, so the buttons
 * follow the download as it runs. Each rendering of the tile runs refresh, which enables or
 * disables the buttons.
 */
#include "library/HomeShelfItem.h"

#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "library/VKGuideView.h"
#include "platform/ui/Fonts.h"

#include <QPushButton>

namespace {

QPushButton *addButton(QWidget *parent, const QString &text, const char *name, const QRect &frame)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    button->setFont(platform::ui::Fonts::systemFont(16));
    return button;
}

} // namespace

HomeShelfItem::HomeShelfItem(std::shared_ptr<VKGuide> guide, QWidget *parent)
    : QWidget(parent)
    , guide_(std::move(guide))
{
    setObjectName(QStringLiteral("shelfItem"));
    resize(kWidth, kHeight);
    downloadButton_ = addButton(this, QStringLiteral("下载"), "downloadButton", {35, 205, 60, 32});
    readButton_ = addButton(this, QStringLiteral("阅读"), "readButton", {105, 205, 60, 32});
    connect(downloadButton_, &QPushButton::clicked, this, &HomeShelfItem::startDownload);
    connect(readButton_, &QPushButton::clicked, this, [this] { emit readRequested(shownGuide()); });
    tile_ = new VKGuideView(
        {(kWidth - VKGuideView::kCoverWidth) / 2, 0, VKGuideView::kCoverWidth, VKGuideView::kCoverHeight}, this);
    tile_->setDelegate(this);
    // The tile renders again whenever the download changes the guide's state.
    connect(tile_, &VKGuideView::rendered, this, &HomeShelfItem::refresh);
    // setGuide comes after the connection, so a rendering it causes already sets the buttons.
    tile_->setGuide(shownGuide());
}

std::shared_ptr<VKGuide> HomeShelfItem::shownGuide() const
{
    // The listed guide carries the current download state; the guide this item was made with is
    // only the fallback.
    auto listed = VKDownloadData::sharedInstance().getGuideWithName(guide_->guideName);
    return listed ? listed : guide_;
}

void HomeShelfItem::guideViewDidTouched(VKGuideView *)
{
    // A tap on the tile reads only when the read button would, that is once the guide is
    // downloaded.
    if (readButton_->isEnabled())
        emit readRequested(shownGuide());
}

void HomeShelfItem::startDownload()
{
    auto &downloads = VKDownloadData::sharedInstance();
    // A guide already on the list is not added twice; it only goes back to Waiting.
    if (!downloads.getGuideWithName(guide_->guideName))
        downloads.addDownloadGuide(guide_);
    downloads.setGuideState(GuideDownloadStateWaiting, guide_->guideName);
    tile_->setGuide(shownGuide());
}

void HomeShelfItem::refresh()
{
    const int state = shownGuide()->state;
    // Download is offered before any download and after a pause; read is offered only once the
    // guide is downloaded.
    downloadButton_->setEnabled(state == GuideDownloadStateNone || state == GuideDownloadStatePaused);
    readButton_->setEnabled(state == GuideDownloadStateDownloaded);
}
