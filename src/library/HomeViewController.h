#pragma once

#include "platform/ui/ViewController.h"

// The home screen: the root of the window's navigation controller. Its
// category sidebar, search and child lists come with the library screens.
class HomeViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit HomeViewController(QObject *parent = nullptr);

protected:
    void loadView() override;
};
