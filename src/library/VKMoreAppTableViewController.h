#pragma once

#include "platform/ui/ViewController.h"

// The full list of the maker's other applications ("app/out_relations"), a
// pop-up panel over a dim mask. The opener makes one and calls show(); it then
// owns itself until its hide animation has ended.
class VKMoreAppTableViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    VKMoreAppTableViewController();
    ~VKMoreAppTableViewController() override;

    // Lays the view on the key window, loads the list and pops the panel in.
    void show();
    // Fades panel and mask out, then removes the view and lets the controller go. Runs once.
    void hideWithAnimation();
};
