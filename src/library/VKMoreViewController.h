#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

namespace platform::ui {
class TableView;
}

// The more panel beside the home screen's category sidebar. Until its rows
// arrive it holds an empty table, which the home screen reloads each time it
// shows the panel.
class VKMoreViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit VKMoreViewController(QObject *parent = nullptr);

    // The screen that presents the panel's popovers and screens.
    void setHomeViewController(platform::ui::ViewController *homeViewController)
    {
        homeViewController_ = homeViewController;
    }
    platform::ui::ViewController *homeViewController() const { return homeViewController_; }

    // Null until the view is loaded.
    platform::ui::TableView *tableView() const { return tableView_; }

protected:
    void loadView() override;

private:
    QPointer<platform::ui::ViewController> homeViewController_;
    QPointer<platform::ui::TableView> tableView_;
};
