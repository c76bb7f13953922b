/*
 * Runs a comment composer for one guide. loadView builds a dim full-window mask with a centred
 * panel of text view, close and send buttons, and viewDidAppear focuses the text and pops the
 * panel in. Each send bumps postsInFlight_ and routes the server's answer to commentsPosted or
 * postFailed, which show toasts and usually close the composer. close fades everything out once,
 * guarded by closing_. The composer deletes itself in releaseWhenDone only when both the fade is
 * finished (faded_) and postsInFlight_ is back to zero, whichever of the two happens last.
 */
#include "account/VKNewCommentsViewController.h"

#include "account/LoginPresenter.h"
#include "account/LoginViewController.h"
#include "core/DeviceHelpers.h"
#include "core/Toast.h"
#include "core/VKGuide.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using platform::ui::Animation;
using platform::ui::Button;
using platform::ui::View;
using platform::ui::Window;

namespace {

constexpr QSize kPanelSize(661, 459);
// The panel's centre lies this far above the window's.
constexpr int kPanelRaise = 30;
// Used twice: as the toast's duration and, as 1500 ms, as the delay before closeAndHideToastLater
// hides the last toast.
constexpr double kToastSeconds = 1.5;
// Length of the closing fade of both panel and mask.
constexpr double kFadeSeconds = 0.3;

QWidget *applicationWindow()
{
    return Window::keyWindow();
}

void showToast(const QString &message)
{
    Toast::makeToast(applicationWindow(), message, kToastSeconds, QStringLiteral("center"), false);
}

// Null-checked because it also runs from a timer after the composer may be gone.
void hideToast()
{
    if (QWidget *window = applicationWindow())
        Toast::hideToast(window);
}

} // namespace

VKNewCommentsViewController::VKNewCommentsViewController(QObject *parent)
    : ViewController(parent)
{
}

void VKNewCommentsViewController::loadView()
{
    // The root spans the whole window so the mask can catch taps anywhere outside the panel.
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("commentComposer"));
    root->setGeometry(0, 0, Window::kWidth, Window::kHeight);

    // A tap on the dim area closes the composer the same way the close button does.
    auto *mask = new platform::ui::Control(root);
    mask->setObjectName(QStringLiteral("commentMask"));
    mask->setGeometry(root->rect());
    View::setBackgroundColor(mask, Qt::black);
    View::setAlpha(mask, 0.5);
    connect(mask, &platform::ui::Control::tapped, this, &VKNewCommentsViewController::clickCloseButton);
    mask_ = mask;

    buildPanel(root);
    setView(root);
}

void VKNewCommentsViewController::buildPanel(QWidget *root)
{
    auto *panel = new QWidget(root);
    panel->setObjectName(QStringLiteral("commentPanel"));
    QRect frame(QPoint(), kPanelSize);
    // The panel is centred on the root and then lifted by kPanelRaise, so its centre sits 30 px
    // above the window's centre.
    frame.moveCenter(root->rect().center() - QPoint(0, kPanelRaise));
    panel->setGeometry(frame);
    panel_ = panel;

    auto *background =
        new platform::ui::ImageView(platform::ui::Images::named(QStringLiteral("commentBackground")), panel);
    background->setObjectName(QStringLiteral("commentBackground"));
    // The background is drawn at its image's own size from the panel's top-left corner, not
    // stretched to kPanelSize.
    background->setGeometry(QRect(QPoint(), background->image().size()));

    textView_ = new platform::ui::TextView(panel);
    textView_->setObjectName(QStringLiteral("commentTextView"));
    textView_->setGeometry(16, 60, 628, 366);
    textView_->setDelegate(this);
    textView_->setPlaceholderText(QStringLiteral("这本途笺怎么样？给我们个评价吧..."));
    textView_->setFont(platform::ui::Fonts::fontWithName(getLightFontName(), 16));

    Button *close = addImageButton("commentCloseButton", QStringLiteral("jiucuocancel"), {23, 18, 52, 30});
    connect(close, &Button::tapped, this, &VKNewCommentsViewController::clickCloseButton);
    platform::ui::EscapeKey::setCloseButton(root, close);
    sendButton_ = addImageButton("commentSendButton", QStringLiteral("jiucuosend"), {581, 18, 54, 31});
    // Disabled until the text view has any text; textViewDidChange keeps it in step.
    sendButton_->setEnabled(false);
    connect(sendButton_, &Button::tapped, this, &VKNewCommentsViewController::sendComment);
}

Button *VKNewCommentsViewController::addImageButton(const char *name, const QString &image, const QRect &frame)
{
    auto *button = new Button(panel_);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(frame);
    button->setImage(platform::ui::Images::named(image));
    return button;
}

void VKNewCommentsViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Focus is given here, after the view is on screen, so typing can start at once.
    textView_->setFocus();
    // From a third of its size past full size, then settling, a little short of it.
    Animation::popIn(panel_, {{0, 1, 0.3}, {0.2, 1, 1.1}, {0.13, 0.8, 0.99}, {0.13, 1, 0.99}});
}

void VKNewCommentsViewController::textViewDidChange(platform::ui::TextView *textView)
{
    sendButton_->setEnabled(!textView->text().isEmpty());
}

void VKNewCommentsViewController::sendComment()
{
    // After close has started, a send, including the retry from loginDidSuccessed, does nothing.
    if (closing_)
        return;
    // Any earlier toast is hidden first so the "sending" toast replaces it.
    hideToast();
    showToast(QStringLiteral("正在发送..."));
    // Without a guide the comment goes out with guide id 0.
    const int guideId = guide_ ? int(guide_->guideId.value()) : 0;
    // The composer stays until every post has been answered.
    ++postsInFlight_;
    // Both callbacks use this; releaseWhenDone does not delete the composer while postsInFlight_
    // is above zero, and each callback lowers the count before checking.
    VKComment::submitCommentWithGuideId(
        guideId, textView_->text(),
        [this](const VKCommentList &comments) {
            --postsInFlight_;
            commentsPosted(comments);
            releaseWhenDone();
        },
        [this](const VKAPIError &error) {
            --postsInFlight_;
            postFailed(error);
            releaseWhenDone();
        },
        this);
}

void VKNewCommentsViewController::commentsPosted(const VKCommentList &comments)
{
    hideToast();
    // An empty list only removes the "sending" toast: the composer stays open and the delegate is
    // not told.
    if (comments.isEmpty())
        return;
    showToast(QStringLiteral("发送成功"));
    // The delegate is held weakly, so it may already be gone and is then skipped.
    if (VKNewCommentsViewControllerDelegate *delegate = delegate_.get())
        delegate->commentDidSuccessed();
    closeAndHideToastLater();
}

void VKNewCommentsViewController::postFailed(const VKAPIError &error)
{
    hideToast();
    // The error's description is read as a map; an expired login is a "status" entry equal to
    // kLoginExpiredStatus (20003).
    const QVariantMap answer = error.description.toMap();
    const bool loginExpired =
        answer.contains(QStringLiteral("status"))
        && platform::foundation::intValue(answer.value(QStringLiteral("status"))) == kLoginExpiredStatus;
    // A closed composer has no text left to post again after a login: there
    // a late expiry is a plain failure.
    if (loginExpired && !closing_) {
        // The alert leaves the composer open so the text survives for the retry after logging in;
        // this class is the alert's delegate.
        auto *alert = new platform::ui::AlertView(QString(), QStringLiteral("您的登录状态已过期，请重新登录。"), this,
                                                  QStringLiteral("取消"), {QStringLiteral("立即登录")});
        alert->show();
        return;
    }
    showToast(QStringLiteral("发送失败"));
    closeAndHideToastLater();
}

void VKNewCommentsViewController::closeAndHideToastLater()
{
    close();
    // 1.5 s × 1000 gives a 1500 ms delay before the window's toast is hidden.
    platform::foundation::after(int(kToastSeconds * 1000), applicationWindow(), hideToast);
}

void VKNewCommentsViewController::clickedButtonAtIndex(platform::ui::AlertView *alertView, int buttonIndex)
{
    Q_UNUSED(alertView);
    // Index 0 is the "取消" button: the alert just goes away and the composer stays open.
    if (buttonIndex == 0)
        return;
    auto *login = new LoginViewController;
    login->setLoginDelegate(this);
    LoginPresenter::present(login);
}

void VKNewCommentsViewController::loginDidSuccessed()
{
    // Posts the same text again; if the composer has closed meanwhile, sendComment ignores it.
    sendComment();
}

void VKNewCommentsViewController::clickCloseButton()
{
    close();
}

void VKNewCommentsViewController::close()
{
    // Makes close run once, whether it comes from the mask, a button, Escape or a result.
    if (closing_)
        return;
    closing_ = true;
    textView_->resignFirstResponder();
    // Panel and mask fade together; only when the fade ends is the root removed and faded_ set,
    // which may free the composer.
    Animation(kFadeSeconds).alpha(panel_, 0).alpha(mask_, 0).start([this] {
        View::removeFromSuperview(view());
        faded_ = true;
        releaseWhenDone();
    });
}

void VKNewCommentsViewController::releaseWhenDone()
{
    // Both conditions are needed: a fade-only check would delete while a post's callback is
    // pending, and a count-only check would delete while still fading.
    if (faded_ && postsInFlight_ == 0)
        deleteLater();
}
