#pragma once

#include "core/GuideId.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PagingScrollView.h"
#include "platform/ui/Popover.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "poi/PoiListEntry.h"
#include "reader/GuideCatlogViewControllerDelegate.h"
#include "reader/ReaderContentViewDelegate.h"
#include "reader/ReaderLinkAction.h"
#include "reader/ReaderMainToolbarDelegate.h"
#include "reader/ReaderPaging.h"
#include "reader/ReaderPagingInput.h"
#include "reader/ReaderPanels.h"
#include "reader/ReaderShareMenu.h"
#include "reader/ReaderViewControllerDelegate.h"

#include <QImage>
#include <QMap>
#include <QPointer>
#include <memory>

class DocumentHandle;
class MuPdfContentPage;
class MuPdfDocument;
class PageLabel;
class ReaderDocument;
class ReaderMainToolbar;
class VKGuide;

// The full-screen reader of one downloaded guide: its pages side by side in a
// paging view of at most three page views, turned by swipes, by clicks in the
// side bands, by keys and by the vertical wheel, zoomed by double clicks
// (right button: out), with the toolbar, the page badge and, once per
// foreground period, the opening cover. It takes the keyboard focus as it shows.
// It keeps the page and the bookmarks in the guide's reader state and saves
// them on closing and when the program resigns active or quits.
class ReaderViewController : public platform::ui::ViewController,
                             public ReaderMainToolbarDelegate,
                             public platform::ui::PagingScrollViewDelegate,
                             public platform::ui::TapGestureRecognizerDelegate,
                             public platform::ui::AlertViewDelegate,
                             public platform::ui::PopoverDelegate,
                             public GuideCatlogViewControllerDelegate,
                             public ReaderContentViewDelegate {
    Q_OBJECT
public:
    static constexpr const char *kLastSelectCategoryNotification = "lastSelectCategoryNotification";
    // Guide names whose reader was loaded since the program last went to the background.
    static constexpr const char *kBooksKey = "books";
    static constexpr int kShowCommentViewDelayMs = 1000;
    static constexpr QRect kPageLabelFrame{344, 945, 80, 30};
    // The first show waits this long after the reader came on screen.
    static constexpr int kFirstShowDelayMs = 20;

    // Null without a reader state.
    static ReaderViewController *initWithReaderMuDocument(std::shared_ptr<ReaderDocument> document,
                                                          QObject *parent = nullptr);
    ~ReaderViewController() override;

    void setDelegate(ReaderViewControllerDelegate *delegate) { delegate_ = delegate; }
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    void setGuideName(const QString &name) { guideName_ = name; }
    void setGuideID(GuideId guideID) { guideID_ = guideID; }
    // "yyyy-MM-dd", for the share menu's error report.
    void setUpdateDate(const QString &date) { updateDate_ = date; }
    void setGuideCover(const QImage &cover) { guideCover_ = cover; }
    // Opened from the bookmark list: no opening cover.
    void setBookmark(bool bookmark) { bookmark_ = bookmark; }
    void setFirstTime(bool firstTime) { firstTime_ = firstTime; }

    std::shared_ptr<ReaderDocument> document() const { return document_; }
    int pageCount() const { return paging_.pageCount(); }
    // The page last shown; 0 before the first show.
    int currentPage() const { return paging_.currentPage(); }
    // The live page views by page number.
    const QMap<int, MuPdfContentPage *> &contentViews() const { return contentViews_; }

    // Shows page (one-based); nothing for the page shown or one outside the guide.
    void showDocumentPage(int page) override;

    void doneButton(ReaderMainToolbar *toolbar, QWidget *button) override;
    void markButton(ReaderMainToolbar *toolbar, QWidget *button) override;
    void catlogButton(ReaderMainToolbar *toolbar, QWidget *button) override;
    void commentButton(ReaderMainToolbar *toolbar, QWidget *button) override;
    void mapButton(ReaderMainToolbar *toolbar, QWidget *button) override;
    void scrollViewDidEndDecelerating(platform::ui::PagingScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ui::PagingScrollView *scrollView) override;
    bool shouldReceiveTouch(platform::ui::TapGestureRecognizer *recognizer, QWidget *touchedView) override;
    bool shouldRequireFailureOf(platform::ui::TapGestureRecognizer *recognizer,
                                platform::ui::TapGestureRecognizer *other) override;
    void clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex) override;
    void popoverControllerDidDismissPopover(platform::ui::Popover *popover) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    QString pageName() const override { return QStringLiteral("PDF阅读页"); }

private:
    ReaderViewController(std::shared_ptr<ReaderDocument> document, QObject *parent);

    void addTapRecognizers();
    void noteFirstOpen();
    void showCover();
    void showDocument();
    void placePageView(const ReaderPaging::Placement &placement);
    QRect slotFrame(int slot) const;
    void turn(int step);
    void moveBy(ReaderPagingInput::Move move);
    void finishTurnAtOnce();
    void handleSingleTap(platform::ui::TapGestureRecognizer *recognizer);
    void handleDoubleTap(platform::ui::TapGestureRecognizer *recognizer);
    void actOnTap(ReaderPaging::TapAction action, platform::ui::TapGestureRecognizer *recognizer);
    void toggleBars();
    bool isPageBookmarked() const;
    void applicationWill();

    void handleLink(const QUrl &link);
    void perform(const ReaderLinkAction &action);
    void showToast(const QString &message, double duration);
    void openInAppBrowser(const QUrl &url);
    void showCommentView();
    void getPoilistInfo();
    void poiListRead(const PoiList &list);

    std::shared_ptr<ReaderDocument> document_;
    // Not a child: it closes the engine document after the reader has gone.
    MuPdfDocument *pdfDoc_;
    std::shared_ptr<DocumentHandle> doc_;
    ReaderPaging paging_;
    QPointer<platform::ui::PagingScrollView> theScrollView_;
    QMap<int, MuPdfContentPage *> contentViews_;
    QPointer<ReaderMainToolbar> mainToolbar_;
    QPointer<PageLabel> pageLabel_;
    ReaderShareMenu shareMenu_;
    QPointer<platform::ui::Popover> catlogPopover_;
    ReaderPanels panels_;

    platform::foundation::WeakDelegate<ReaderViewControllerDelegate> delegate_;
    std::shared_ptr<VKGuide> guide_;
    QString guideName_;
    std::optional<GuideId> guideID_;
    QString updateDate_;
    QImage guideCover_;
    bool bookmark_ = false;
    bool firstTime_ = false;

    PoiList poiListInfoArray_;
    bool isLoadPoiListInfoSuccessed_ = false;
};
