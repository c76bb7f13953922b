/*
 * Drives the POI photo browser's widgets from a PoiPicturesPaging. It builds a paged large area, a
 * thumbnail strip and a top bar, then asks GetPoiPhotoImages for pages of photos. Each page goes
 * through the paging before the new photos are appended to imagesArray_. Scrolling and resting
 * reach the controller through the PagingScrollViewDelegate methods, and a tap on the strip goes
 * through tap. Both end in a Turn, which applyTurn turns into rebuilt large views, a moved
 * highlight and a new title. The first page is asked for on the first appearance; later ones when
 * a swipe rests on the last loaded photo while no request runs.
 */
#include "poi/PoiPicturesScrollerViewController.h"

#include "core/Toast.h"
#include "platform/foundation/Value.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/PoiImages.h"
#include "poi/PoiThumbnailStrip.h"

#include <QLabel>

using platform::services::Settings;
using platform::ui::Images;
using platform::ui::RoundedImageLabel;
using platform::ui::View;

namespace {

const QColor kBackground(47, 47, 48);
constexpr int kTopBarHeight = 44;
// The strip sits right under the top bar and the large area: 44 + 760 = 804.
constexpr int kStripTop = kTopBarHeight + PoiPicturesPaging::kPageHeight;
constexpr int kStripHeight = 200;
constexpr double kEdgeToastSeconds = 1.0;

} // namespace

// The paging takes the claimed total, which the title may show before the photos arrive.
PoiPicturesScrollerViewController::PoiPicturesScrollerViewController(qint32 poiId, qint32 imgTotalCount,
                                                                     QObject *parent)
    : ViewController(parent)
    , poiId_(poiId)
    , paging_(imgTotalCount)
{
}

void PoiPicturesScrollerViewController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("poiPictures"));
    // The root covers the whole window.
    root->setGeometry(0, 0, platform::ui::Window::kWidth, platform::ui::Window::kHeight);
    View::setBackgroundColor(root, kBackground);

    bigPicShowScrollView_ = new platform::ui::PagingScrollView(root);
    bigPicShowScrollView_->setObjectName(QStringLiteral("poiPicturesLarge"));
    bigPicShowScrollView_->setGeometry(0, kTopBarHeight, PoiPicturesPaging::kPageWidth, PoiPicturesPaging::kPageHeight);
    bigPicShowScrollView_->setBounces(true);
    // StrongFocus lets the large area take keyboard focus; viewDidAppear gives it that focus.
    bigPicShowScrollView_->setFocusPolicy(Qt::StrongFocus);
    View::setBackgroundColor(bigPicShowScrollView_, kBackground);
    // Scroll, rest and pages-coming calls from the large area come back to this controller.
    bigPicShowScrollView_->setDelegate(this);

    smallPicShowScrollView_ = new PoiThumbnailStrip(root);
    smallPicShowScrollView_->setObjectName(QStringLiteral("poiPicturesStrip"));
    smallPicShowScrollView_->setGeometry(0, kStripTop, PoiPicturesPaging::kPageWidth, kStripHeight);
    View::setBackgroundPattern(smallPicShowScrollView_, Images::named(QStringLiteral("底部图片背景")));
    auto *thumbnailTap = new platform::ui::TapGestureRecognizer(
        [this](platform::ui::TapGestureRecognizer *recognizer) {
            // The point is read in the content view's coordinates, which are the ones photoAt
            // reads.
            tap(recognizer->locationInView(smallPicShowScrollView_->contentView()));
        },
        smallPicShowScrollView_);
    // The recognizer sits on the strip's content view rather than on the strip itself.
    thumbnailTap->addToView(smallPicShowScrollView_->contentView());

    buildTopBar(root);
    setView(root);
}

void PoiPicturesScrollerViewController::buildTopBar(QWidget *root)
{
    auto *bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("poiPicturesTopBar"));
    bar->setGeometry(0, 0, PoiPicturesPaging::kPageWidth, kTopBarHeight);
    View::setBackgroundPattern(bar, Images::named(QStringLiteral("titlebar背景_查看图片页")));

    auto *close = new platform::ui::Button(bar);
    close->setObjectName(QStringLiteral("poiPicturesCloseButton"));
    close->setGeometry(15, 8, 50, 29);
    close->setBackgroundImage(Images::named(QStringLiteral("关闭按钮")));
    connect(close, &platform::ui::Button::tapped, this, &PoiPicturesScrollerViewController::closeBtnClick);
    // Escape acts as a tap on the close button.
    platform::ui::EscapeKey::setCloseButton(root, close);

    titleLabel_ = platform::ui::Label::add(bar, "poiPicturesTitle", {360, 8, 100, 25},
                                           platform::ui::Fonts::systemFont(19), Qt::white);
}

void PoiPicturesScrollerViewController::viewWillAppear(bool animated)
{
    // The base class runs first.
    ViewController::viewWillAppear(animated);
    // Once: a later appearance would append the first page again.
    if (!getAllPoiImages_)
        getAllPoiImagesFromServer(0);
}

void PoiPicturesScrollerViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Left and Right reach the large photos.
    bigPicShowScrollView_->setFocus();
}

void PoiPicturesScrollerViewController::closeBtnClick()
{
    dismissViewController(true);
}

void PoiPicturesScrollerViewController::getAllPoiImagesFromServer(qint32 maxId)
{
    // The loader is made once and then reused; viewWillAppear treats its existence as the first
    // page having been asked for.
    if (!getAllPoiImages_)
        getAllPoiImages_ = new GetPoiPhotoImages(this);
    // A failed page changes nothing: the next swipe onto the last photo asks again.
    getAllPoiImages_->getAllPoiPhotoImagesByClientid(Settings::value(QStringLiteral("CLIENT_ID")),
                                                     Settings::value(QStringLiteral("CLIENT_SECRET")), poiId_, maxId,
                                                     [this] { pageArrived(); }, {});
}

void PoiPicturesScrollerViewController::pageArrived()
{
    // This is judged before appending: no photos held so far means this page builds the first
    // large views.
    const bool first = imagesArray_.isEmpty();
    const QList<GetPoiPhotoImages::Photo> added = paging_.pageArrived(getAllPoiImages_->allDataArray());
    // The title refreshes even when nothing was added. Such a page ends the paging, and the title
    // then switches from the claimed total to the held count.
    showTitle();
    // A page of photos already held changes no view.
    if (added.isEmpty())
        return;
    imagesArray_ += added;
    // The strip's content is one step per thumbnail wide and a fixed 160 high.
    smallPicShowScrollView_->setContentSize({paging_.stripContentWidth(), 160});
    // The strip is handed the whole list each time, not only the new photos.
    smallPicShowScrollView_->setPhotos(imagesArray_);
    if (first)
        buildLargeViews(paging_.initialLargeViews());
    // Last: a press that came while the page loaded turns on to its photos now.
    bigPicShowScrollView_->setContentSize({paging_.largeContentWidth(), double(PoiPicturesPaging::kPageHeight)});
}

void PoiPicturesScrollerViewController::showTitle()
{
    titleLabel_->setText(paging_.title());
}

RoundedImageLabel *PoiPicturesScrollerViewController::largeView(int photo) const
{
    // Parented to the content view, the view scrolls with it and is found by buildLargeViews as a
    // direct child.
    auto *view = new RoundedImageLabel(0, bigPicShowScrollView_->contentView());
    view->setObjectName(QStringLiteral("poiPictureLarge%1").arg(photo));
    view->setGeometry(PoiPicturesPaging::largeFrame(photo));
    view->setAspectFit(true);
    view->setFillColor(kBackground);
    // For an index outside the list, QList::value gives a default Photo, so the view gets an empty
    // address.
    PoiImages::showPhoto(view, imagesArray_.value(photo).picUrl_big);
    view->show();
    return view;
}

void PoiPicturesScrollerViewController::buildLargeViews(const QList<int> &photos)
{
    QWidget *content = bigPicShowScrollView_->contentView();
    // Every earlier view goes first, so only the listed photos keep views: resting on photo 3 of
    // 10 leaves 2, 3 and 4.
    for (QWidget *old : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        View::removeFromSuperview(old);
    for (int photo : photos)
        largeView(photo);
}

void PoiPicturesScrollerViewController::applyTurn(const PoiPicturesPaging::Turn &turn)
{
    buildLargeViews(turn.largeViews);
    // The highlight follows paging_.selected(), which the Turn's producer has already moved.
    smallPicShowScrollView_->setSelected(paging_.selected());
    showTitle();
}

void PoiPicturesScrollerViewController::scrollViewDidScroll(platform::ui::PagingScrollView *scrollView)
{
    const QString message = paging_.scrolled(scrollView->contentOffset().x());
    // The edge message replaces any toast on the controller's view for one second; the paging
    // returns it at most once per swipe.
    if (!message.isEmpty())
        Toast::replaceToast(view(), message, kEdgeToastSeconds);
}

void PoiPicturesScrollerViewController::scrollViewDidEndDecelerating(platform::ui::PagingScrollView *scrollView)
{
    const PoiPicturesPaging::Turn turn =
        paging_.swipeEnded(scrollView->contentOffset().x(), getAllPoiImages_ && getAllPoiImages_->isLoading());
    applyTurn(turn);
    if (turn.stripOffset)
        smallPicShowScrollView_->setContentOffset({*turn.stripOffset, 0}, true);
    if (turn.askNextPage)
        getAllPoiImagesFromServer(qint32(platform::foundation::intValue(imagesArray_.constLast().imageIdStr)));
}

bool PoiPicturesScrollerViewController::scrollViewHasPagesComing(platform::ui::PagingScrollView *)
{
    // This is true exactly while a page request runs.
    return getAllPoiImages_ && getAllPoiImages_->isLoading();
}

void PoiPicturesScrollerViewController::tap(const QPointF &contentPoint)
{
    const int photo = smallPicShowScrollView_->photoAt(contentPoint);
    // A point off every thumbnail gives a negative index and changes nothing.
    if (photo < 0)
        return;
    const PoiPicturesPaging::Turn turn = paging_.thumbnailTapped(photo);
    applyTurn(turn);
    // A tap always sets areaOffset, and the large area jumps there without animation.
    bigPicShowScrollView_->setContentOffset({*turn.areaOffset, 0});
}
