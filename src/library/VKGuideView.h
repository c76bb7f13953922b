#pragma once

#include "core/DownloadManageQueue.h"
#include "library/GuideDownloadControl.h"
#include "library/VKGuideViewDelegate.h"
#include "platform/foundation/WeakDelegate.h"

#include <QWidget>

#include <memory>

class QLabel;
class VKDownloadData;
class VKGuide;

namespace platform::ui {
class Button;
class ImageView;
class LongPressGestureRecognizer;
class ProgressOverlay;
class TapGestureRecognizer;
} // namespace platform::ui

inline const QString detailVCDownloadProgressNotification = QStringLiteral("detailVCDownloadProgressNotification");
// Posted when a tile is tapped; the home screen's search field gives up the keyboard.
inline const QString kResignSearchBarNotification = QStringLiteral("ResignSearchBar");

// The cover tile of one guide: the cover with its frame and badges, and the
// guide's download state (waiting, downloading with progress, paused or
// failed, downloaded) with its pause/resume button and its delete badge. The
// state lives in the guide record; the tile renders it when bound and changes
// it on its own events through its GuideDownloadControl. A tile bound to a
// waiting or downloading guide is the delegate of that guide's download in
// the queue, taking it over from any tile that showed it before; when the
// tile goes away the download goes on.
class VKGuideView : public QWidget, public DownloadManageQueueDelegate {
    Q_OBJECT
public:
    static constexpr int kCoverWidth = 130;
    static constexpr int kCoverHeight = 195;
    static constexpr int kIndicatorYOffset = -10;
    static constexpr double kPressShadeAlpha = 0.4;

    // A tile over the program's download list.
    explicit VKGuideView(const QRect &frame, QWidget *parent = nullptr);
    VKGuideView(const QRect &frame, VKDownloadData &downloads, QWidget *parent = nullptr);
    ~VKGuideView() override;

    // Binds and renders a guide, then follows the download of a waiting or
    // downloading one; a null guide is ignored. Owners call it again whenever
    // the guide's state may have changed.
    void setGuide(std::shared_ptr<VKGuide> guide);
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    void setDelegate(VKGuideViewDelegate *delegate) { delegate_ = delegate; }
    VKGuideViewDelegate *delegate() const { return delegate_.get(); }
    // Downloaded-list tiles: a long press may start delete mode, and the frame
    // is always the plain one.
    void setDeleteMode(bool deleteMode);
    bool deleteMode() const { return deleteMode_; }
    // The guide is a download-list record: chooses the update test.
    void setDownloadMode(bool downloadMode) { downloadMode_ = downloadMode; }
    bool downloadMode() const { return downloadMode_; }
    bool longPressEnable() const { return longPressEnable_; }
    const platform::net::DownloadRequestPtr &request() const { return request_; }

    // Queues the guide's download, or re-attaches to the one already queued.
    void startDownload();
    void showUpdateIcon();

    void requestDidStart(const platform::net::DownloadRequestPtr &request) override;
    void requestDidFinished(const platform::net::DownloadRequestPtr &request) override;
    void requestDidFail(const platform::net::DownloadRequestPtr &request) override;
    void setProgress(float fraction) override;
    void setReceived(qint64 bytes) override;

    QLabel *coverImageView() const { return coverImageView_; }
    platform::ui::ImageView *boundImageView() const { return boundImageView_; }
    // The children below are hidden in the tile's common states, so each is
    // made on its first need (its accessor included), hidden.
    platform::ui::ProgressOverlay *progressHUD();
    platform::ui::Button *functionButton();
    QLabel *progressLabel();
    QLabel *loadingLabel();
    platform::ui::Button *deleteButton();
    platform::ui::ImageView *newIconImageView();
    platform::ui::ImageView *updateImageView();
    QWidget *touchView();
    platform::ui::TapGestureRecognizer *tapRecognizer() const { return oneFingerTap_; }
    platform::ui::LongPressGestureRecognizer *longPressRecognizer() const { return longPressForDelete_; }

signals:
    // The tile rendered its guide again (bound, or its state changed).
    void rendered();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildOverlay();
    void restack();
    void renderProgressSoFar();
    void render();
    void renderState();
    void renderFrame();
    void renderNewIcon();
    bool isOwnGuide(const platform::net::DownloadRequestPtr &request) const;
    void moveToState(int state);
    double showReceived(qint64 bytes);
    void showProgress(double fraction, double megabytesDone);
    void postProgress(double megabytesDone) const;
    void setPressShade(double alpha);

    void clickFunctionButton();
    void clickDeleteButton();
    void oneFingerTapToDetailView();
    void longPressForDetail();

    VKDownloadData &downloads_;
    GuideDownloadControl control_;
    std::shared_ptr<VKGuide> guide_;
    platform::foundation::WeakDelegate<VKGuideViewDelegate> delegate_;
    bool deleteMode_ = false;
    bool downloadMode_ = false;
    bool longPressEnable_ = true;
    // Where the frame the owner laid lies in the tile's widget, which also spans a cover standing out of it.
    QPoint frameOrigin_;
    platform::net::DownloadRequestPtr request_;

    // Children of the tile, gone with it; all but the cover and its frame are made on first need.
    QLabel *coverImageView_ = nullptr;
    platform::ui::ImageView *boundImageView_ = nullptr;
    platform::ui::ProgressOverlay *progressHUD_ = nullptr;
    platform::ui::Button *functionButton_ = nullptr;
    QLabel *progressLabel_ = nullptr;
    QLabel *loadingLabel_ = nullptr;
    platform::ui::Button *deleteButton_ = nullptr;
    platform::ui::ImageView *newIconImageView_ = nullptr;
    platform::ui::ImageView *updateImageView_ = nullptr;
    QWidget *touchView_ = nullptr;
    platform::ui::TapGestureRecognizer *oneFingerTap_ = nullptr;
    platform::ui::LongPressGestureRecognizer *longPressForDelete_ = nullptr;
};
