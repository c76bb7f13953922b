#pragma once

#include "core/VKGuide.h"
#include "library/DetailViewControllerDelegate.h"
#include "library/GridViewDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"
#include "reader/ReaderViewControllerDelegate.h"

#include <QPointer>

#include <memory>

class GridView;

// The base of the home screen's guide lists: it owns the cover grid, opens a
// tapped guide's detail panel (or, on the downloaded list, reads the guide or
// offers its update first) and answers the reader and the panel.
class VKGuideViewController : public platform::ui::ViewController,
                              public GridViewDelegate,
                              public ReaderViewControllerDelegate,
                              public DetailViewControllerDelegate,
                              public platform::ui::AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr QRect kFrame{170, 44, 598, 960};
    static constexpr int kUpdateAlertTag = 2100;
    static constexpr int kItemsPerRow = 3;
    static constexpr int kItemWidth = 185;
    static constexpr int kItemHeight = 237;

    explicit VKGuideViewController(QObject *parent = nullptr);

    // The screen that presents the reader and the browser and owns the
    // navigation stack.
    void setHomeViewController(platform::ui::ViewController *homeViewController)
    {
        homeViewController_ = homeViewController;
    }
    platform::ui::ViewController *homeViewController() const { return homeViewController_; }

    // Null until the view is loaded.
    GridView *gridView() const { return gridView_; }
    // The guide whose tile was tapped last.
    std::shared_ptr<VKGuide> guide() const { return guide_; }

    // Loads the screen's list again; each list does it its own way.
    virtual void reloadGuideData() = 0;

    // The reading road with this screen as the reader's delegate.
    void showReadViewController(const std::shared_ptr<VKGuide> &guide);
    // Redraws the grid row of the guide, or the first row when the grid does
    // not show it.
    void reloadGuideWithGuide(const std::shared_ptr<VKGuide> &guide);

    void gridViewDidShowGuideDetailView(VKGuideView *guideView) override;

    bool implementsDismissReaderViewController() const override { return true; }
    void dismissReaderViewController(ReaderViewController *reader) override;

    bool implementsDetailViewControllerDidClickDownloadButton() const override { return true; }
    void detailViewControllerDidClickDownloadButton(const std::shared_ptr<VKGuide> &guide) override;
    bool implementsDetailViewControllerDidUpdate() const override { return true; }
    void detailViewControllerDidUpdate(const std::shared_ptr<VKGuide> &guide) override;
    bool implementsCanFindGuide() const override { return true; }
    bool canFindGuide(const std::shared_ptr<VKGuide> &guide) override;

    // The answer to the update alert.
    void didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

protected:
    void viewDidLoad() override;
    void initGridView();
    // Lays the guide's detail panel over the window with this screen as its
    // delegate.
    void openDetailPanel(const std::shared_ptr<VKGuide> &guide);
    // Sent when a tile opens the detail panel.
    virtual void rememberWhichGuide(const std::shared_ptr<VKGuide> &guide) { Q_UNUSED(guide); }
    // With no network: the window's offline toast, and true.
    static bool showOfflineToastWhenNotReachable();

    bool downloadFlag_ = false;

private:
    void offerUpdate();
    void updateGuide();

    QPointer<platform::ui::ViewController> homeViewController_;
    QPointer<GridView> gridView_;
    std::shared_ptr<VKGuide> guide_;
};
