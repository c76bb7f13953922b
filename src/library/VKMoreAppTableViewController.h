#pragma once

#include "core/VKApplication.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace platform::ui {
class Button;
class Control;
} // namespace platform::ui

// The full list of the maker's other applications ("app/out_relations"), a
// pop-up panel over a dim mask. The opener makes one and calls show(); it then
// owns itself until its hide animation has ended.
class VKMoreAppTableViewController : public platform::ui::ViewController,
                                     private platform::ui::TableViewDataSource,
                                     private platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    VKMoreAppTableViewController();
    ~VKMoreAppTableViewController() override;

    // Lays the view on the key window, loads the list and pops the panel in.
    void show();
    // Fades panel and mask out, then removes the view and lets the controller go. Runs once.
    void hideWithAnimation();

protected:
    void viewDidLoad() override;

private:
    void initMaskView();
    void initBackView();
    void initComponents();
    void loadData();
    void showWithAnimation();
    void clickCloseButton();
    void appListArrived(const VKApplicationList &apps);
    void finishHiding();

    int numberOfRowsInSection(platform::ui::TableView *tableView, int section) override;
    platform::ui::TableViewCell *cellForRowAtIndexPath(platform::ui::TableView *tableView,
                                                       const platform::ui::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView *tableView,
                                   const platform::ui::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView *tableView, const platform::ui::IndexPath &indexPath) override;

    VKApplicationList appArray_;
    QPointer<platform::ui::Control> maskView_;
    QPointer<platform::ui::Control> backView_;
    QPointer<platform::ui::Button> closeButton_;
    QPointer<platform::ui::TableView> tableView_;
    bool hiding_ = false;
};
