#pragma once

#include "core/DownloadManageQueue.h"
#include "library/DetailViewControllerDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ViewController.h"
#include "reader/ReaderViewControllerDelegate.h"

#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class VKGuide;

// The guide detail panel, laid over the window on a backdrop (see
// DetailPanelOpener). Until its tabs and gates arrive it shows the guide's
// names and download state, its close button and one button that reads a
// downloaded guide or else marks it waiting and has its download started.
class DetailViewController : public platform::ui::ViewController,
                             public ReaderViewControllerDelegate,
                             public DownloadManageQueueDelegate {
    Q_OBJECT
public:
    // The backdrop under the stacked panels, and each panel's navigation view.
    static constexpr int kBackdropTag = 18888;
    static constexpr int kPanelTag = 54321;

    explicit DetailViewController(QObject *parent = nullptr);

    // Set by the opener before the view is built.
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    void setBackView(QWidget *backView) { backView_ = backView; }
    QWidget *backView() const { return backView_; }
    void setDelegate(DetailViewControllerDelegate *delegate) { delegate_ = delegate; }
    DetailViewControllerDelegate *delegate() const { return delegate_.get(); }

    void clickCloseButton();
    void clickDownloadButton();

    bool implementsDismissReaderViewController() const override { return true; }
    void dismissReaderViewController(ReaderViewController *reader) override;

protected:
    void loadView() override;

private:
    void showReadViewController();
    void startDownload();
    void showState();
    // The backdrop that leaves with this panel, if any.
    QWidget *backdropToRemove() const;

    std::shared_ptr<VKGuide> guide_;
    platform::foundation::WeakDelegate<DetailViewControllerDelegate> delegate_;
    QPointer<QWidget> backView_;
    platform::net::DownloadRequestPtr request_;
    QPointer<QLabel> stateLabel_;
    QPointer<QPushButton> downloadButton_;
};
