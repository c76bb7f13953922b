#pragma once

#include <functional>
#include <memory>

class DetailViewController;
class DetailViewControllerDelegate;
class QWidget;
class VKGuide;

// Lays a guide's detail panel over the window, as the list screens and the
// topic screen open it: on the shared backdrop (tag 18888), in a navigation
// controller of its own (tag 54321) pushed on the panel stack, which owns it,
// sliding in from the right.
class DetailPanelOpener {
public:
    static DetailViewController *open(const std::shared_ptr<VKGuide> &guide, DetailViewControllerDelegate *delegate);
    // No backdrop of its own, as a related guide's panel comes in over the
    // one below, sharing its backdrop; slid runs when it is in.
    static void slideIn(DetailViewController *panel, std::function<void()> slid = {});

private:
    static void push(DetailViewController *panel, QWidget *backdrop, std::function<void()> slid = {});
};
