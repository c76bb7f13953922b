#pragma once

#include "account/VKNewCommentsViewControllerDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>

class VKGuide;

// The guide comment composer: a full-window view with a dim mask and a panel.
// The caller adds the view to the window and keeps no reference; the
// composer lets itself go when it closes. So far the panel shows the guide's
// name and "取消"; writing and sending come with the comments.
class VKNewCommentsViewController : public platform::ui::ViewController {
    Q_OBJECT
public:
    explicit VKNewCommentsViewController(QObject *parent = nullptr);

    // Set before the view is added.
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    void setDelegate(VKNewCommentsViewControllerDelegate *delegate) { delegate_ = delegate; }

protected:
    void loadView() override;

private:
    void clickCloseButton();

    std::shared_ptr<VKGuide> guide_;
    platform::foundation::WeakDelegate<VKNewCommentsViewControllerDelegate> delegate_;
};
