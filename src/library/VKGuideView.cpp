#include "library/VKGuideView.h"

#include "core/DeviceHelpers.h"
#include "core/FileOperation.h"
#include "core/GuideFiles.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PressCancelEvent.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>
#include <initializer_list>

using platform::net::DownloadRequestPtr;
using platform::ui::Button;
using platform::ui::Images;
using platform::ui::ImageView;

namespace {

// A guide counts as new for two weeks after its update.
constexpr qint64 kNewGuideSeconds = 1209600;

QString sizeText(const VKGuide &guide)
{
    // The server sends the size in megabytes as a number; an older record may hold text.
    const QVariant &size = guide.guideSize;
    if (platform::foundation::isNumber(size))
        return QString::number(platform::foundation::doubleValue(size), 'g', QLocale::FloatingPointShortest);
    return isNonEmptyString(size) ? size.toString() : QStringLiteral("1.0");
}

QLabel *whiteLabel(const QRect &frame, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setGeometry(frame);
    label->setFont(platform::ui::Fonts::systemFont(16));
    // A palette rather than a style sheet: a sheet has each of the grid's labels polished through the sheet style.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

ImageView *imageAtItsSize(const QString &name, QWidget *parent)
{
    auto *view = new ImageView(Images::named(name), parent);
    view->resize(view->image().size());
    return view;
}

ImageView *badge(const QString &name, QWidget *cover)
{
    ImageView *view = imageAtItsSize(name, cover);
    view->move(-1, 0);
    view->hide();
    return view;
}

} // namespace

VKGuideView::VKGuideView(const QRect &frame, QWidget *parent)
    : VKGuideView(frame, VKDownloadData::sharedInstance(), parent)
{
}

VKGuideView::VKGuideView(const QRect &frame, VKDownloadData &downloads, QWidget *parent)
    : QWidget(parent)
    , downloads_(downloads)
    , control_(downloads)
{
    setObjectName(QStringLiteral("guideView"));
    // The cover is centred on the frame and may stand out of it (the bookmark list's 165-high tile holds
    // the 195-high cover). A widget clips its children, so the tile's widget spans the frame and the cover.
    const QRect cover(frame.topLeft() + QPoint((frame.width() - kCoverWidth) / 2, (frame.height() - kCoverHeight) / 2),
                      QSize(kCoverWidth, kCoverHeight));
    const QRect bounds = frame.united(cover);
    setGeometry(bounds);
    frameOrigin_ = frame.topLeft() - bounds.topLeft();

    coverImageView_ = new QLabel(this);
    coverImageView_->setObjectName(QStringLiteral("guideCover"));
    coverImageView_->setScaledContents(true);
    coverImageView_->setGeometry(cover.translated(-bounds.topLeft()));
    oneFingerTap_ = new platform::ui::TapGestureRecognizer([this](auto *) { oneFingerTapToDetailView(); }, this);
    oneFingerTap_->addToView(coverImageView_);
    longPressForDelete_ = new platform::ui::LongPressGestureRecognizer([this](auto *) { longPressForDetail(); }, this);
    longPressForDelete_->addToView(coverImageView_);
    longPressForDelete_->setEnabled(false);

    boundImageView_ = imageAtItsSize(QStringLiteral("normalframe"), coverImageView_);
    boundImageView_->move(coverImageView_->rect().center() - boundImageView_->rect().center());
}

VKGuideView::~VKGuideView()
{
    // The download goes on; the next tile that shows the guide takes it over.
    DownloadManageQueue::releaseRequest(request_, this);
}

void VKGuideView::buildOverlay()
{
    if (progressHUD_)
        return;
    progressHUD_ = new platform::ui::ProgressOverlay(coverImageView_);
    progressHUD_->setYOffset(kIndicatorYOffset);
    progressHUD_->setTakesClicks(true);

    functionButton_ = new Button(progressHUD_);
    functionButton_->setObjectName(QStringLiteral("functionButton"));
    const QPixmap pause = Images::named(QStringLiteral("pause"));
    functionButton_->resize(pause.deviceIndependentSize().toSize());
    functionButton_->setImage(pause);
    functionButton_->move(progressHUD_->indicatorCenter() - functionButton_->rect().center());
    connect(functionButton_, &Button::tapped, this, &VKGuideView::clickFunctionButton);

    progressLabel_ = whiteLabel({0, 20, kCoverWidth, 30}, progressHUD_);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    // Made as an idle tile has them; the states that show the overlay show the button too.
    functionButton_->hide();
    progressHUD_->hide();
    restack();
}

platform::ui::ProgressOverlay *VKGuideView::progressHUD()
{
    buildOverlay();
    return progressHUD_;
}

Button *VKGuideView::functionButton()
{
    buildOverlay();
    return functionButton_;
}

QLabel *VKGuideView::progressLabel()
{
    buildOverlay();
    return progressLabel_;
}

QLabel *VKGuideView::loadingLabel()
{
    if (loadingLabel_)
        return loadingLabel_;
    loadingLabel_ = whiteLabel({0, 0, 50, 20}, this);
    loadingLabel_->setObjectName(QStringLiteral("loadingLabel"));
    loadingLabel_->setText(QStringLiteral("等待中"));
    loadingLabel_->move(coverImageView_->geometry().center() + QPoint(0, -10) - loadingLabel_->rect().center());
    loadingLabel_->hide();
    restack();
    return loadingLabel_;
}

Button *VKGuideView::deleteButton()
{
    if (deleteButton_)
        return deleteButton_;
    deleteButton_ = new Button(this);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    deleteButton_->setGeometry(QRect(frameOrigin_ + QPoint(10, 10), QSize(29, 30)));
    deleteButton_->setImage(Images::named(QStringLiteral("deleteGuide")));
    deleteButton_->setTrigger(Button::Trigger::TouchDown);
    deleteButton_->hide();
    connect(deleteButton_, &Button::tapped, this, &VKGuideView::clickDeleteButton);
    restack();
    return deleteButton_;
}

ImageView *VKGuideView::newIconImageView()
{
    if (!newIconImageView_) {
        newIconImageView_ = badge(QStringLiteral("newicon"), coverImageView_);
        restack();
    }
    return newIconImageView_;
}

ImageView *VKGuideView::updateImageView()
{
    if (!updateImageView_) {
        updateImageView_ = badge(QStringLiteral("update"), coverImageView_);
        restack();
    }
    return updateImageView_;
}

QWidget *VKGuideView::touchView()
{
    if (touchView_)
        return touchView_;
    touchView_ = new QWidget(this);
    touchView_->setGeometry(coverImageView_->geometry());
    touchView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setPressShade(0);
    restack();
    return touchView_;
}

void VKGuideView::restack()
{
    // A child made late would land on top of those made before it: keep the order the tile draws in.
    for (QWidget *child : std::initializer_list<QWidget *>{progressHUD_, newIconImageView_, updateImageView_,
                                                           loadingLabel_, deleteButton_, touchView_})
        if (child)
            child->raise();
}

void VKGuideView::setDeleteMode(bool deleteMode)
{
    deleteMode_ = deleteMode;
    longPressForDelete_->setEnabled(deleteMode);
}

void VKGuideView::setGuide(std::shared_ptr<VKGuide> guide)
{
    if (!guide)
        return;
    guide_ = std::move(guide);
    render();
    // Drawn first: the download of a waiting or downloading guide reports to this tile, and its callbacks render again.
    const int state = guide_->state;
    if (state == GuideDownloadStateDownloading || state == GuideDownloadStateTileDownloading
        || state == GuideDownloadStateWaiting)
        startDownload();
    emit rendered();
}

void VKGuideView::render()
{
    setPressShade(0);
    // Decoded to the tile's pixels: a cover may come larger than the tile draws.
    platform::net::ImageCache::setImage(coverImageView_, guide_->tileCoverUrl(),
                                        Images::named(QStringLiteral("defaultbook")),
                                        platform::net::ImageCache::Decode::ToFitView);
    if (guide_->deleteMode || deleteButton_)
        deleteButton()->setVisible(guide_->deleteMode);
    longPressEnable_ = !guide_->deleteMode;
    renderFrame();
    renderNewIcon();
    showUpdateIcon();
    renderState();
}

void VKGuideView::renderProgressSoFar()
{
    showReceived(qint64(FileOperation::getSizeOfFile(GuideFiles::partialDownload(*guide_))));
}

// Bytes of a file whose size the server did not say (or not yet): over the
// guide's size. The megabytes done.
double VKGuideView::showReceived(qint64 bytes)
{
    const double done = double(bytes) / VKGuide::kBytesPerMegabyte;
    const double size = platform::foundation::doubleValue(sizeText(*guide_));
    showProgress(done / size, done);
    return done;
}

void VKGuideView::showProgress(double fraction, double megabytesDone)
{
    progressHUD()->setProgress(fraction);
    progressLabel()->setText(QString::asprintf("%.2fM/", megabytesDone) + sizeText(*guide_) + QStringLiteral("M"));
}

void VKGuideView::renderState()
{
    const int state = guide_->state;
    switch (state) {
    case GuideDownloadStateNone:
    case GuideDownloadStateDownloaded:
        if (progressHUD_) {
            progressHUD_->hide();
            functionButton_->hide();
        }
        break;
    case GuideDownloadStateDownloading:
    case GuideDownloadStateTileDownloading:
    case GuideDownloadStatePaused:
    case GuideDownloadStateWaiting:
        // Only the guides in the download list can have a partial file: no look on disk for the others.
        renderProgressSoFar();
        progressHUD()->show();
        functionButton()->setVisible(state != GuideDownloadStateWaiting);
        functionButton()->setImage(
            Images::named(state == GuideDownloadStatePaused ? QStringLiteral("restart") : QStringLiteral("pause")));
        break;
    default:
        return;
    }
    if (state == GuideDownloadStateWaiting || loadingLabel_)
        loadingLabel()->setVisible(state == GuideDownloadStateWaiting);
    // In delete mode a click on the cover only ends delete mode (the list's tap): the cover takes no press
    // then, so the click that ends it does not open the guide once the tile is rendered again.
    oneFingerTap_->setEnabled((state == GuideDownloadStateNone || state == GuideDownloadStateDownloaded)
                              && !guide_->deleteMode);
}

void VKGuideView::renderFrame()
{
    const bool downloaded = guide_->state == GuideDownloadStateDownloaded && !deleteMode_;
    boundImageView_->setImage(
        Images::named(downloaded ? QStringLiteral("downloadframe") : QStringLiteral("normalframe")));
}

void VKGuideView::renderNewIcon()
{
    const qint64 now = platform::foundation::Clock::nowMs() / 1000;
    const qint64 updated = platform::foundation::intValue(guide_->guideUpdateTime);
    const bool isNew = updated > now - kNewGuideSeconds;
    if (isNew || newIconImageView_)
        newIconImageView()->setVisible(isNew);
}

void VKGuideView::showUpdateIcon()
{
    const bool canUpdate =
        downloadMode_ ? downloads_.canUpdateWithDownloadGuide(*guide_) : downloads_.canUpdateWith(*guide_);
    if (canUpdate || updateImageView_)
        updateImageView()->setVisible(canUpdate);
}

void VKGuideView::startDownload()
{
    control_.follow(*guide_, this, request_);
}

bool VKGuideView::isOwnGuide(const DownloadRequestPtr &request) const
{
    return guide_ && GuideId::fromValue(request->userInfo().value(QStringLiteral("guideId"))) == guide_->guideId;
}

void VKGuideView::moveToState(int state)
{
    guide_->state = state;
    setGuide(guide_);
}

void VKGuideView::requestDidStart(const DownloadRequestPtr &request)
{
    if (isOwnGuide(request))
        moveToState(GuideDownloadStateTileDownloading);
}

void VKGuideView::requestDidFinished(const DownloadRequestPtr &request)
{
    if (isOwnGuide(request))
        moveToState(GuideDownloadStateDownloaded);
}

void VKGuideView::requestDidFail(const DownloadRequestPtr &request)
{
    if (isOwnGuide(request))
        moveToState(GuideDownloadStatePaused);
}

void VKGuideView::setProgress(float fraction)
{
    if (!guide_)
        return;
    const double megabytesDone = fraction * platform::foundation::doubleValue(sizeText(*guide_));
    showProgress(fraction, megabytesDone);
    postProgress(megabytesDone);
}

void VKGuideView::setReceived(qint64 bytes)
{
    if (guide_)
        postProgress(showReceived(bytes));
}

void VKGuideView::postProgress(double megabytesDone) const
{
    platform::foundation::NotificationCenter::defaultCenter().post(
        detailVCDownloadProgressNotification,
        {{QStringLiteral("guideId"), guide_->guideId.toVariant()}, {QStringLiteral("progress"), megabytesDone}});
}

void VKGuideView::clickFunctionButton()
{
    if (!guide_ || guide_->state == GuideDownloadStateWaiting)
        return;
    // Resuming binds a waiting guide, which queues the download again.
    moveToState(control_.pauseOrResume(*guide_, request_));
}

void VKGuideView::clickDeleteButton()
{
    if (!guide_)
        return;
    control_.remove(*guide_, request_, this);
    if (VKGuideViewDelegate *delegate = delegate_.get())
        delegate->guideViewDidDeleteGuide(this);
}

void VKGuideView::oneFingerTapToDetailView()
{
    // The release that ends a long press is no tap.
    if (longPressForDelete_->state() == platform::ui::LongPressGestureRecognizer::State::Began)
        return;
    if (VKGuideViewDelegate *delegate = delegate_.get())
        delegate->guideViewDidTouched(this);
    platform::foundation::NotificationCenter::defaultCenter().post(kResignSearchBarNotification);
}

void VKGuideView::longPressForDetail()
{
    if (longPressEnable_)
        if (VKGuideViewDelegate *delegate = delegate_.get())
            delegate->guideViewDidLongPressed(this);
}

bool VKGuideView::event(QEvent *event)
{
    // A press the grid took over as a drag leaves no shade.
    if (event->type() == platform::ui::PressCancelEvent::eventType())
        setPressShade(0);
    return QWidget::event(event);
}

void VKGuideView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    event->accept();
    setPressShade(kPressShadeAlpha);
}

void VKGuideView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    setPressShade(0);
}

void VKGuideView::setPressShade(double alpha)
{
    // An unmade shade is an unpressed one.
    if (alpha == 0 && !touchView_)
        return;
    platform::ui::View::setBackgroundColor(touchView(), QColor::fromRgbF(0, 0, 0, alpha));
    touchView_->setVisible(alpha > 0);
}
