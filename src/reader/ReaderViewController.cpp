/*
 * Opens the guide's file through the engine, records in the reader state whether it opened, and
 * shows its pages in a paging scroll view whose slots ReaderPaging decides. Swipes, side-band
 * taps, keys, the wheel and toolbar jumps all end in showDocumentPage. That method places or drops
 * page views, moves the offset, stores the page number and refreshes the badge and bookmark
 * button. Taps go through ReaderPaging::tapAction, and links through ReaderLinkDispatch into a
 * single action that perform visits. loadView and viewDidLoad must run before any showing, since
 * they make the scroll view, toolbar and badge. The pages are laid out only on an appearance that
 * finds the content still empty.
 */
#include "reader/ReaderViewController.h"

#include "account/AccountNotifications.h"
#include "account/VKNewCommentsViewController.h"
#include "core/ReaderThumbCache.h"
#include "core/Toast.h"
#include "core/TovaBrowserViewController.h"
#include "core/VKGuide.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Queues.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/ExternalOpener.h"
#include "platform/services/MailHandoff.h"
#include "platform/services/StorePages.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "poi/GetPoiListFromGuide.h"
#include "reader/GuideCatlogViewController.h"
#include "reader/GuideCoverViewController.h"
#include "reader/LumoCustomPopoverBackgroundView.h"
#include "reader/MuPdfContentPage.h"
#include "reader/MuPdfDocument.h"
#include "reader/PageLabel.h"
#include "reader/PlatformPdfDocument.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderLinkDispatch.h"
#include "reader/ReaderMainToolbar.h"
#include "reader/ReaderPagingInput.h"
#include "reader/ReaderShareMenu.h"

using platform::foundation::NotificationCenter;
using platform::services::AnalyticsRecorder;
using platform::ui::TapGestureRecognizer;
using platform::ui::View;
using platform::ui::Window;

namespace {
// The engine document is closed this long after the reader is destroyed, through pdfDoc_, which
// outlives the reader.
constexpr int kCloseDocumentDelayMs = 2000;
// The catalogue popover is anchored to the button's rect moved down by this many pixels.
constexpr int kCatlogAnchorDrop = 31;

// Merges the lambdas in perform into one visitor, so std::visit calls the one whose parameter
// matches the action's alternative.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
} // namespace

// A null reader state gives no controller, so the constructor may use document_ without checking.
ReaderViewController *ReaderViewController::initWithReaderMuDocument(std::shared_ptr<ReaderDocument> document,
                                                                     QObject *parent)
{
    if (!document)
        return nullptr;
    return new ReaderViewController(std::move(document), parent);
}

// Paging starts empty and is rebuilt once the file is open, since its page count combines the
// stored count with the opened document's (0 when opening failed).
ReaderViewController::ReaderViewController(std::shared_ptr<ReaderDocument> document, QObject *parent)
    : ViewController(parent)
    , document_(std::move(document))
    , pdfDoc_(new MuPdfDocument)
    , paging_(0)
    , shareMenu_(this)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Both resigning active and terminating save the reader state through applicationWill.
    for (const char *name :
         {platform::ui::kApplicationWillResignActiveNotification, platform::ui::kApplicationWillTerminateNotification})
        center.addObserver(this, QLatin1String(name), [this](const QVariantMap &) { applicationWill(); });
    ReaderThumbCache::touchThumbCacheWithGUID(document_->guid());
    doc_ = pdfDoc_->openDocument(document_->filePath());
    // A failed open leaves doc_ null, and the reader state records that.
    document_->setFileOpens(doc_ != nullptr);
    paging_ = ReaderPaging(ReaderPaging::pageCountFor(document_->pageCount(), doc_ ? doc_->pageCount() : 0));
}

// Observers are removed first, so no save callback reaches a reader being torn down. The lambda
// captures pdfDoc_ by value because `this` is gone when the delayed close runs.
ReaderViewController::~ReaderViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    release_cg_document_cache();
    doc_.reset();
    platform::foundation::after(kCloseDocumentDelayMs, pdfDoc_, [pdfDoc = pdfDoc_] { pdfDoc->closeDocument(); });
}

void ReaderViewController::loadView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("reader"));
    view->resize(platform::ui::Window::kWidth, platform::ui::Window::kHeight);
    // The platform's textured scroll-view background.
    View::setBackgroundColor(view, QColor(111, 113, 121));
    // Strong focus lets the root take the keyboard focus that viewDidAppear gives it.
    view->setFocusPolicy(Qt::StrongFocus);
    // Escape closes nothing here, nor what the reader covers.
    platform::ui::EscapeKey::setAction(view, {});
    setView(view);
}

// The page badge takes paging_'s page count here, so the constructor must have set paging_ first.
void ReaderViewController::viewDidLoad()
{
    QWidget *root = view();
    theScrollView_ = new platform::ui::PagingScrollView(root);
    theScrollView_->setObjectName(QStringLiteral("theScrollView"));
    theScrollView_->setGeometry(root->rect());
    theScrollView_->setDelegate(this);

    mainToolbar_ = new ReaderMainToolbar(QRect(0, 0, root->width(), ReaderMainToolbar::kHeight), guideName_, root);
    mainToolbar_->setObjectName(QStringLiteral("mainToolbar"));
    mainToolbar_->setDelegate(this);

    pageLabel_ = new PageLabel(kPageLabelFrame, document_, paging_.pageCount(), root);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));

    addTapRecognizers();
    // The second callback answers true when the current page has no view or sits at its minimum
    // zoom, i.e. is not zoomed in.
    new ReaderPagingInput(
        root, [this](ReaderPagingInput::Move move) { moveBy(move); },
        [this] {
            const MuPdfContentPage *page = contentViews_.value(paging_.currentPage());
            return !page || page->zoomScale() <= page->minimumZoomScale();
        });
    noteFirstOpen();
    AnalyticsRecorder::event(QStringLiteral("otherRead"), guide_ ? guide_->guideName : QString());
}

// The single tap waits for the one-finger double tap to fail, unless shouldRequireFailureOf lifts
// that. Both double-tap recognizers share handleDoubleTap, which passes on the touch count. Each
// recognizer has this as delegate, so shouldReceiveTouch limits all three to the scroll view.
void ReaderViewController::addTapRecognizers()
{
    auto *doubleTap = new TapGestureRecognizer([this](TapGestureRecognizer *r) { handleDoubleTap(r); }, this);
    doubleTap->setNumberOfTapsRequired(2);
    auto *twoFingerDoubleTap = new TapGestureRecognizer([this](TapGestureRecognizer *r) { handleDoubleTap(r); }, this);
    twoFingerDoubleTap->setNumberOfTapsRequired(2);
    twoFingerDoubleTap->setNumberOfTouchesRequired(2);
    auto *singleTap = new TapGestureRecognizer([this](TapGestureRecognizer *r) { handleSingleTap(r); }, this);
    singleTap->requireGestureRecognizerToFail(doubleTap);
    for (TapGestureRecognizer *recognizer : {singleTap, doubleTap, twoFingerDoubleTap}) {
        recognizer->setDelegate(this);
        recognizer->addToView(view());
    }
}

// The "books" map in the defaults is keyed by guide name. A name already present clears
// firstTime_. A new name is stored with "YES" and leaves firstTime_ as setFirstTime set it.
void ReaderViewController::noteFirstOpen()
{
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    QVariantMap books = defaults.object(QLatin1String(kBooksKey)).toMap();
    if (books.contains(guideName_)) {
        firstTime_ = false;
        return;
    }
    books.insert(guideName_, QStringLiteral("YES"));
    defaults.setObject(QLatin1String(kBooksKey), books);
}

// The cover needs an image, an opening not made from the bookmark list, and firstTime_. firstTime_
// is then cleared, so no later appearance shows the cover. The comment observer is added on each
// appearance and removed in viewWillDisappear.
void ReaderViewController::viewWillAppear(bool animated)
{
    Q_UNUSED(animated);
    if (!guideCover_.isNull() && !bookmark_ && firstTime_)
        showCover();
    firstTime_ = false;
    NotificationCenter::defaultCenter().addObserver(
        this, kShowCommentViewAfterLoginSuccessReadNotification, [this](const QVariantMap &) {
            platform::foundation::after(kShowCommentViewDelayMs, this, [this] { showCommentView(); });
        });
}

// The cover goes on the key window rather than the reader's view, so it lies over everything; with
// no key window there is no cover.
void ReaderViewController::showCover()
{
    platform::ui::Window *window = platform::ui::Window::keyWindow();
    if (!window)
        return;
    auto *cover = new GuideCoverViewController(window);
    cover->setGuide(guide_);
    cover->setImage(guideCover_);
    window->addSubview(cover);
}

// The content size stays empty until showDocument sets it, so the pages are laid out on an
// appearance that finds no content. The POI list is asked for on each appearance until one fetch
// succeeds.
void ReaderViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    view()->setFocus(Qt::OtherFocusReason);
    if (theScrollView_->contentSize().isEmpty())
        platform::foundation::after(kFirstShowDelayMs, this, [this] { showDocument(); });
    if (!isLoadPoiListInfoSuccessed_)
        getPoilistInfo();
}

void ReaderViewController::viewWillDisappear(bool animated)
{
    Q_UNUSED(animated);
    NotificationCenter::defaultCenter().removeObserver(this, kShowCommentViewAfterLoginSuccessReadNotification);
}

// Content width is slots times view width: with 3 slots, a 768-wide view gets 2304. The first page
// comes from the stored page number, clamped by paging to the page count.
void ReaderViewController::showDocument()
{
    const QSize size = theScrollView_->size();
    theScrollView_->setContentSize(
        QSizeF(size.width() * ReaderPaging::contentSlots(paging_.pageCount()), size.height()));
    showDocumentPage(ReaderPaging::firstShowPage(document_->pageNumber(), paging_.pageCount()));
    document_->setLastOpen(platform::foundation::Clock::now());
}

// paging_.show gives nothing for the page already shown or one out of range, and then nothing
// changes. The page number is stored before the badge and bookmark button refresh, because
// isPageBookmarked reads it back from the reader state.
void ReaderViewController::showDocumentPage(int page)
{
    const std::optional<ReaderPaging::Change> change = paging_.show(page);
    if (!change)
        return;
    for (const ReaderPaging::Placement &placement : change->placements)
        placePageView(placement);
    for (int dropped : change->dropped) {
        if (MuPdfContentPage *pageView = contentViews_.take(dropped))
            pageView->removeFromSuperview();
    }
    const QPointF offset(slotFrame(change->offsetSlot).x(), 0);
    if (theScrollView_->contentOffset() != offset)
        theScrollView_->setContentOffset(offset);
    if (document_->pageNumber() != page)
        document_->setPageNumber(page);
    pageLabel_->updateLabel();
    mainToolbar_->setBookmarkState(isPageBookmarked());
}

// A placement that is not new relies on the page already having a view in contentViews_. That view
// moves to its new slot and returns to its unzoomed scale.
void ReaderViewController::placePageView(const ReaderPaging::Placement &placement)
{
    const QRect frame = slotFrame(placement.slot);
    if (!placement.isNew) {
        MuPdfContentPage *pageView = contentViews_.value(placement.page);
        pageView->setGeometry(frame);
        pageView->zoomReset();
        return;
    }
    auto *pageView = new MuPdfContentPage(frame, doc_, placement.page, theScrollView_->contentView());
    pageView->setMessage(this);
    pageView->show();
    contentViews_.insert(placement.page, pageView);
}

// Slot n starts n widths in: slot 2 of a 768-wide view is at x 1536.
QRect ReaderViewController::slotFrame(int slot) const
{
    const QSize size = theScrollView_->size();
    return QRect(slot * size.width(), 0, size.width(), size.height());
}

bool ReaderViewController::isPageBookmarked() const
{
    return document_->bookmarks().count(document_->pageNumber()) > 0;
}

// When paging refuses the turn, nothing moves. Otherwise the offset slides one view width per
// step, and the page changes only when scrollViewDidEndScrollingAnimation ends the turn.
void ReaderViewController::turn(int step)
{
    if (!paging_.beginTurn(step))
        return;
    const QPointF offset = theScrollView_->contentOffset() + QPointF(step * theScrollView_->width(), 0);
    theScrollView_->setContentOffset(offset, true);
}

// Keys and the wheel act as the side bands and the catalogue do, while
// nothing lies over the reader.
void ReaderViewController::moveBy(ReaderPagingInput::Move move)
{
    if (platform::ui::EscapeKey::topmost(view()->window()) != view())
        return;
    // Each press counts: a turn under way ends on its page at once, and this one goes on from there.
    finishTurnAtOnce();
    switch (move) {
    case ReaderPagingInput::Move::Previous:
        turn(-1);
        break;
    case ReaderPagingInput::Move::Next:
        turn(1);
        break;
    case ReaderPagingInput::Move::First:
    case ReaderPagingInput::Move::Last:
        // Showing the page already shown does nothing.
        showDocumentPage(move == ReaderPagingInput::Move::First ? 1 : paging_.pageCount());
        break;
    }
}

void ReaderViewController::finishTurnAtOnce()
{
    if (!paging_.isTurning())
        return;
    // Stops the slide where it is; showing the page puts the content in place.
    theScrollView_->setContentOffset(theScrollView_->contentOffset());
    // endTurn gives the page the turn was heading to; with none there is nothing to show.
    if (const std::optional<int> page = paging_.endTurn())
        showDocumentPage(*page);
}

void ReaderViewController::scrollViewDidEndScrollingAnimation(platform::ui::PagingScrollView *scrollView)
{
    Q_UNUSED(scrollView);
    if (const std::optional<int> page = paging_.endTurn())
        showDocumentPage(*page);
}

void ReaderViewController::scrollViewDidEndDecelerating(platform::ui::PagingScrollView *scrollView)
{
    // Paging maps the resting offset to a page; with no page given, the shown page stays.
    if (const std::optional<int> page = paging_.pageAtOffset(scrollView->contentOffset().x(), scrollView->width()))
        showDocumentPage(*page);
}

bool ReaderViewController::shouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView)
{
    Q_UNUSED(recognizer);
    // Toolbar and badge clicks are not the scroll view's, so they never become page taps.
    return touchedView == theScrollView_ || theScrollView_->isAncestorOf(touchedView);
}

// A click in a side band turns at once: a double click there would turn the
// same way, and then turns only once.
bool ReaderViewController::shouldRequireFailureOf(TapGestureRecognizer *recognizer, TapGestureRecognizer *other)
{
    Q_UNUSED(other);
    // True keeps the single tap waiting for the double tap, which happens everywhere except where
    // doubleTapActsAsSingle holds.
    return !ReaderPaging::doubleTapActsAsSingle(recognizer->locationInView(view()), view()->size());
}

void ReaderViewController::handleSingleTap(TapGestureRecognizer *recognizer)
{
    actOnTap(ReaderPaging::tapAction(recognizer->locationInView(view()), view()->size(), 1, 1), recognizer);
}

void ReaderViewController::handleDoubleTap(TapGestureRecognizer *recognizer)
{
    // The touch count lets tapAction tell the two-finger double tap from the one-finger one.
    actOnTap(ReaderPaging::tapAction(recognizer->locationInView(view()), view()->size(), 2,
                                     recognizer->numberOfTouchesRequired()),
             recognizer);
}

void ReaderViewController::actOnTap(ReaderPaging::TapAction action, TapGestureRecognizer *recognizer)
{
    // The view is looked up by the stored page number. Before the first show the map is empty: a
    // page tap then toggles the bars, and zooming does nothing.
    MuPdfContentPage *pageView = contentViews_.value(int(document_->pageNumber()));
    switch (action) {
    case ReaderPaging::TapAction::PageTap: {
        const QUrl link = pageView ? pageView->singleTap(recognizer) : QUrl();
        if (link.isEmpty())
            toggleBars();
        else
            handleLink(link);
        break;
    }
    case ReaderPaging::TapAction::ZoomIn:
        if (pageView)
            pageView->zoomIncrement();
        break;
    case ReaderPaging::TapAction::ZoomOut:
        if (pageView)
            pageView->zoomDecrement();
        break;
    case ReaderPaging::TapAction::TurnNext:
        turn(1);
        break;
    case ReaderPaging::TapAction::TurnPrevious:
        turn(-1);
        break;
    case ReaderPaging::TapAction::None:
        break;
    }
}

void ReaderViewController::toggleBars()
{
    // If either bar is hidden both are shown, so the two come back in step after getting out of
    // step.
    if (mainToolbar_->isHidden() || pageLabel_->isHidden()) {
        mainToolbar_->showToolbar();
        pageLabel_->showPageLabel();
    } else {
        mainToolbar_->hideToolbar();
        pageLabel_->hidePageLabel();
    }
}

// Page views are removed and paging reset before the state is saved and the reader dismissed. With
// no delegate that dismisses, the reader stays on screen, but the notification is posted either
// way.
void ReaderViewController::doneButton(ReaderMainToolbar *toolbar, QWidget *button)
{
    Q_UNUSED(toolbar);
    Q_UNUSED(button);
    for (MuPdfContentPage *pageView : std::as_const(contentViews_))
        pageView->removeFromSuperview();
    contentViews_.clear();
    paging_.reset();
    document_->saveReaderDocument();
    ReaderViewControllerDelegate *delegate = delegate_.get();
    if (delegate && delegate->implementsDismissReaderViewController())
        delegate->dismissReaderViewController(this);
    NotificationCenter::defaultCenter().post(QLatin1String(kLastSelectCategoryNotification));
}

void ReaderViewController::markButton(ReaderMainToolbar *toolbar, QWidget *button)
{
    Q_UNUSED(button);
    const qint64 page = document_->pageNumber();
    const bool adding = !isPageBookmarked();
    // Whether to add is read from the current state before the toolbar and the bookmark set
    // change.
    toolbar->setBookmarkState(adding);
    if (adding)
        document_->bookmarks().insert(page);
    else
        document_->bookmarks().erase(page);
    AnalyticsRecorder::event(adding ? QStringLiteral("readClickAddBookmark")
                                    : QStringLiteral("readClickRemoveBookmark"));
}

void ReaderViewController::catlogButton(ReaderMainToolbar *toolbar, QWidget *button)
{
    Q_UNUSED(toolbar);
    AnalyticsRecorder::event(QStringLiteral("readClickCatelog"));
    auto *catalogue = new GuideCatlogViewController;
    // The catalogue counts pages from zero; before the first show this passes -1.
    catalogue->setCurrentPage(paging_.currentPage() - 1);
    if (guide_)
        catalogue->setGuideId(guide_->guideId);
    catalogue->setBookmarks(document_->bookmarks());
    catalogue->setCurrentVC(this);

    // Any earlier catalogue popover is deleted first. It is a QPointer, so one already deleted
    // reads as null here.
    delete catlogPopover_;
    catlogPopover_ = new platform::ui::Popover(catalogue, this);
    catlogPopover_->setObjectName(QStringLiteral("catlogPopover"));
    catlogPopover_->setPopoverContentSize(
        {GuideCatlogViewController::popoverWidth, catalogue->contentView()->height()});
    catlogPopover_->setDelegate(this);
    catalogue->setPopVC(catlogPopover_);
    catlogPopover_->setPopoverBackgroundViewClass<LumoCustomPopoverBackgroundView>();
    catlogPopover_->presentPopoverFromRect(button->rect().translated(0, kCatlogAnchorDrop), button,
                                           platform::ui::PopoverArrowDirection::Up, true);
}

void ReaderViewController::popoverControllerDidDismissPopover(platform::ui::Popover *popover)
{
    // deleteLater because the popover is still in its own dismissal callback; the share menu's
    // popover is not handled here.
    if (popover == catlogPopover_)
        catlogPopover_->deleteLater();
}

void ReaderViewController::commentButton(ReaderMainToolbar *toolbar, QWidget *button)
{
    Q_UNUSED(toolbar);
    // An unset guide ID goes to the menu as an empty string.
    shareMenu_.open({guide_, guideName_, guideID_ ? guideID_->description() : QString(), updateDate_, guideCover_,
                     paging_.currentPage()},
                    button);
}

void ReaderViewController::mapButton(ReaderMainToolbar *toolbar, QWidget *button)
{
    Q_UNUSED(toolbar);
    Q_UNUSED(button);
    panels_.openMap(poiListInfoArray_, guideName_);
}

void ReaderViewController::handleLink(const QUrl &link)
{
    ReaderLinkDispatch::Context context;
    // The dispatch decides from the stored "existAdvanced" flag, whether any network is reachable,
    // and the loaded POI list.
    context.existAdvanced = platform::foundation::UserDefaults::standard().boolForKey(QStringLiteral("existAdvanced"));
    context.reachable = platform::net::Reachability::currentStatus() != platform::net::NetworkStatus::NotReachable;
    context.poiList = poiListInfoArray_;
    perform(ReaderLinkDispatch::actionForLink(link.toString(), context));
}

void ReaderViewController::perform(const ReaderLinkAction &action)
{
    using namespace readerlink;
    // ShowUpdateInvitation's alert has this as its delegate, so its button choice comes back
    // through clickedButtonAtIndex.
    std::visit(Overloaded{
                   [](const Drop &) {},
                   [this](const OpenInAppBrowser &open) { openInAppBrowser(open.url); },
                   [](const OpenOutside &open) { platform::services::ExternalOpener::openURL(open.url); },
                   [](const HandOffMail &mail) {
                       platform::services::MailHandoff::compose(mail.address, mail.subject, mail.body);
                   },
                   [this](const ShowUpdateInvitation &) {
                       (new platform::ui::AlertView(QString(),
                                                    QStringLiteral("最新版本的栾舟途笺支持地图功能，快去更新吧~"), this,
                                                    QStringLiteral("我知道了"), {QStringLiteral("立即更新")}))
                           ->show();
                   },
                   [this](const ShowToast &toast) { showToast(toast.message, toast.duration); },
                   [this](const OpenMapOnPoi &open) { panels_.openMapOnPoi(open.poiInfo); },
                   [this](const OpenPoiPanel &open) { panels_.openPoiPanel(open.poiId, open.poiInfo); },
               },
               action);
}

void ReaderViewController::clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(alertView);
    // Only index 1 opens the store's product page; any other index does nothing.
    if (buttonIndex == 1)
        platform::services::StorePages::openProductPage();
}

void ReaderViewController::showToast(const QString &message, double duration)
{
    Toast::replaceToast(view(), message, duration);
}

void ReaderViewController::openInAppBrowser(const QUrl &url)
{
    TovaBrowserViewController *browser = TovaBrowserViewController::modalBrowserViewControllerWithURL(url);
    browser->setEnabledSafari(true);
    presentViewController(browser, true);
}

void ReaderViewController::showCommentView()
{
    auto *composer = new VKNewCommentsViewController;
    composer->setGuide(guide_);
    Window::keyWindow()->addSubview(composer);
}

// Without a guide nothing is fetched and the flag stays false, so each appearance calls again. The
// fetch starts on the global queue, and both callbacks hop to the main queue. A QPointer skips a
// reader destroyed before the answer arrives. A failure leaves the flag false, so the next
// appearance retries.
void ReaderViewController::getPoilistInfo()
{
    if (!guide_)
        return;
    const GuideId guideId = guide_->guideId;
    const QPointer<ReaderViewController> reader(this);
    platform::foundation::onGlobal([guideId, reader] {
        GetPoiListFromGuide::sharedGetPoiListFromGuide().getPoiListFromGuideByGuideId(
            guideId,
            [reader](const PoiList &list) {
                platform::foundation::onMain([reader, list] {
                    if (reader)
                        reader->poiListRead(list);
                });
            },
            [reader] {
                platform::foundation::onMain([reader] {
                    if (reader)
                        reader->isLoadPoiListInfoSuccessed_ = false;
                });
            });
    });
}

void ReaderViewController::poiListRead(const PoiList &list)
{
    isLoadPoiListInfoSuccessed_ = true;
    poiListInfoArray_ = list;
    // An empty list still counts as loaded, so it is not fetched again, but the map button is made
    // fully opaque only when there are POIs.
    if (!poiListInfoArray_.isEmpty())
        View::setAlpha(View::viewWithTag(mainToolbar_, ReaderMainToolbar::kMapButtonTag), 1.0);
}

void ReaderViewController::applicationWill()
{
    document_->saveReaderDocument();
}
