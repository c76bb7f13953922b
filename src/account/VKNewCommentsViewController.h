#pragma once

#include "account/LoginViewDelegate.h"
#include "account/VKNewCommentsViewControllerDelegate.h"
#include "core/VKComment.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

class VKGuide;

namespace platform::ui {
class Button;
}

// The guide comment composer: a panel on a dim mask over the whole window in
// which a signed-in user writes a comment on one guide and sends it. The
// opener adds the view to the key window and keeps no reference: the composer
// owns itself until it has faded out and no post of it is in flight, so a late
// answer still shows its toast and tells the delegate. It closes once. When
// the server says the login has expired it offers the login screen and posts
// the same text again after a successful login.
class VKNewCommentsViewController : public platform::ui::ViewController,
                                    public platform::ui::TextViewDelegate,
                                    public platform::ui::AlertViewDelegate,
                                    public LoginViewDelegate {
    Q_OBJECT
public:
    static constexpr int kLoginExpiredStatus = 20003;

    explicit VKNewCommentsViewController(QObject *parent = nullptr);

    // Set before the view is added.
    void setGuide(std::shared_ptr<VKGuide> guide) { guide_ = std::move(guide); }
    std::shared_ptr<VKGuide> guide() const { return guide_; }
    void setDelegate(VKNewCommentsViewControllerDelegate *delegate) { delegate_ = delegate; }

    void clickCloseButton();
    void sendComment();

    void textViewDidChange(platform::ui::TextView *textView) override;
    // The expired-login alert: any button but "取消" opens the login screen.
    void clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex) override;
    bool implementsLoginDidSuccessed() const override { return true; }
    void loginDidSuccessed() override;

protected:
    void loadView() override;
    void viewDidAppear(bool animated) override;

private:
    void buildPanel(QWidget *root);
    platform::ui::Button *addImageButton(const char *name, const QString &image, const QRect &frame);
    void commentsPosted(const VKCommentList &comments);
    void postFailed(const VKAPIError &error);
    // After a final message: the window's toast goes 1.5 s later.
    void closeAndHideToastLater();
    void close();
    // Lets the composer go once it has faded out and no post is in flight.
    void releaseWhenDone();

    std::shared_ptr<VKGuide> guide_;
    platform::foundation::WeakDelegate<VKNewCommentsViewControllerDelegate> delegate_;
    QPointer<QWidget> mask_;
    QPointer<QWidget> panel_;
    QPointer<platform::ui::TextView> textView_;
    QPointer<platform::ui::Button> sendButton_;
    int postsInFlight_ = 0;
    bool closing_ = false;
    bool faded_ = false;
};
