#pragma once

#include "account/ShareKitViewController.h"
#include "library/CoachMark.h"
#include "library/VKMoreBottomScrollCell.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace platform::ui {
class Button;
class Popover;
} // namespace platform::ui

// The more panel beside the home screen's category sidebar ("更多内容"): a
// grouped table of the about card, a strip of three actions (share the
// program, feedback, ask the editors for a guide) over the log-in or log-out
// row and the update row, the strip of the maker's other applications and the
// row that opens their full list. It is where the user logs out, and it lays
// a one-time coach mark over the window when its view is first built.
class VKMoreViewController : public platform::ui::ViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public platform::ui::AlertViewDelegate {
    Q_OBJECT
public:
    static const QString kHideCommandGuideKey;
    // The coach mark's tag, shared with the guide grid's: one shows at a time.
    static constexpr int kAnnotationTag = CoachMark::kTag;
    static constexpr QSize kPopoverSize{280, 114};

    explicit VKMoreViewController(QObject *parent = nullptr);

    // The screen that presents the panel's popovers and screens.
    void setHomeViewController(platform::ui::ViewController *homeViewController)
    {
        homeViewController_ = homeViewController;
    }
    platform::ui::ViewController *homeViewController() const { return homeViewController_; }

    // Null until the view is loaded.
    platform::ui::TableView *tableView() const { return tableView_; }
    // The other applications, once a fetch has succeeded.
    const VKMoreBottomScrollCell::Entries &moreApps() const { return moreApps_; }
    // The action strip of the last load, the share menu and its popover once made.
    QWidget *midSectionHeaderView() const { return midSectionHeaderView_; }
    ShareKitViewController *shareMenu() const { return lightVC_; }
    platform::ui::Popover *popover() const { return popVC_; }

    // The strip's actions.
    void toWeiBo();
    void toEmail();
    void clickCommandGuideButton();

    void refreshTableView();
    void getMoreAppData();
    void popMoreAppView();

    int numberOfSectionsInTableView(platform::ui::TableView *tableView) override;
    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::ui::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView *tableView, const platform::ui::IndexPath &indexPath) override;

    void didDismissWithButtonIndex(platform::ui::AlertView *alertView, int buttonIndex) override;

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QWidget *initSectionHeaderView();
    platform::ui::Button *addStripButton(QWidget *box, const char *image, int x);
    platform::ui::TableViewCell *textCell(platform::ui::TableView *tableView, const platform::ui::IndexPath &indexPath);
    ShareKitViewController *takeShareMenu();
    void confirmLogOut();
    void logIn();
    void logOut();

    QPointer<platform::ui::ViewController> homeViewController_;
    QPointer<platform::ui::TableView> tableView_;
    QPointer<QWidget> midSectionHeaderView_;
    QPointer<platform::ui::Button> shareButton_;
    QPointer<ShareKitViewController> lightVC_;
    QPointer<platform::ui::Popover> popVC_;
    VKMoreBottomScrollCell::Entries moreApps_;
};
