/*
 * A modal text form whose lifetime is tied to its backdrop widget. The constructor builds only the
 * backdrop and an empty panel, then parents the form to the backdrop. show builds the content,
 * lifts it for portrait, adds the backdrop to the key window and animates it in. send hides the
 * content behind a toast and posts; the answer lands in requestFinished or requestFailed. hide
 * fades and removes the backdrop. sending_ and closing_ together decide whether the form stays
 * parented to the backdrop or is detached to wait for its pending answer and then delete itself.
 */
#include "library/BaseModalView.h"

#include "account/LoginState.h"
#include "core/DeviceHelpers.h"
#include "core/PlaceInterface.h"
#include "core/Toast.h"
#include "library/LibraryLogging.h"
#include "library/LibraryRequest.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QDebug>

using platform::net::HttpClient;
using platform::ui::Animation;
using platform::ui::Button;
using platform::ui::Control;
using platform::ui::Images;
using platform::ui::View;
using platform::ui::Window;

// buildContent and postedText compare titleText_ with these exact strings, so setTitleText must be
// given one of them to pick a mode.
const QString BaseModalView::kFeedbackTitle = QStringLiteral("意见反馈");
const QString BaseModalView::kErrorReportTitle = QStringLiteral("纠错");

namespace {

// The window below the status bar.
const QRect kApplicationFrame(0, 20, Window::kWidth, Window::kHeight - 20);
// In portrait the panel sits this far above the middle, clear of the keyboard.
constexpr int kPortraitLift = 80;
// Alpha 153 of 255. send clears this colour, and requestFailed restores it.
const QColor kBackdropColor(5, 5, 5, 153);

constexpr double kToastSeconds = 1.5;
// Hiding the toast at 1500 ms and closing at 2000 ms leaves half a second between the toast going
// and the fade starting.
constexpr int kToastHideMs = 1500;
constexpr int kCloseMs = 2000;
constexpr double kFadeSeconds = 0.3;

const QString kSending = QStringLiteral("正在发送...");
const QString kSent = QStringLiteral("发送成功");
const QString kNotSent = QStringLiteral("发送失败");

// The halves round up. Example: a height of 461 puts the centre at y 20 + 231 = 251.
QPoint applicationFrameCentre()
{
    return kApplicationFrame.topLeft()
           + QPoint((kApplicationFrame.width() + 1) / 2, (kApplicationFrame.height() + 1) / 2);
}

QRect centredAt(QSize size, QPoint centre)
{
    // The halves truncate. Example: a 301-wide panel centred at x 160 starts at x 10.
    return {centre - QPoint(size.width() / 2, size.height() / 2), size};
}

// A value the opener never set reads as the platform's text for nothing.
QString orNull(const QString &value)
{
    // Only a null string is replaced; a set but empty one is sent as empty.
    return value.isNull() ? QStringLiteral("(null)") : value;
}

QString userName()
{
    // A logged-in user with a null name is reported as "(null)", not as a guest.
    return LoginState::isLoggedIn() ? orNull(LoginState::userName()) : QStringLiteral("游客");
}

Button *imageButton(QWidget *parent, const QString &image, QPoint origin)
{
    auto *button = new Button(parent);
    const QPixmap pixmap = Images::named(image);
    button->setImage(pixmap);
    // Sized to its pixmap, so the tap area matches the image.
    button->setGeometry(QRect(origin, pixmap.size()));
    return button;
}

} // namespace

BaseModalView::BaseModalView(const QRect &frame)
    : backGroundView_(new Control)
{
    // The backdrop has no parent until show adds it to the window.
    backGroundView_->setObjectName(QStringLiteral("feedbackBackdrop"));
    backGroundView_->setGeometry(0, 0, Window::kWidth, Window::kHeight);
    View::setBackgroundColor(backGroundView_, kBackdropColor);
    // A press on the panel stays there: only the backdrop around it closes.
    panel_ = new Control(backGroundView_);
    panel_->setObjectName(QStringLiteral("feedbackPanel"));
    panel_->setGeometry(centredAt(frame.size(), applicationFrameCentre()));
    View::setBackgroundColor(panel_, Qt::white);
    // Ties the form's QObject lifetime to the backdrop; finishHiding and endAfterClosing depend on
    // this parent.
    setParent(backGroundView_);
    connect(backGroundView_, &Control::tapped, this, &BaseModalView::hide);
}

BaseModalView::~BaseModalView() = default;

void BaseModalView::show()
{
    Window *window = Window::keyWindow();
    if (!window) {
        qCWarning(lcLibrary, "feedback form without a window");
        return;
    }
    // The panel is white only until shown; from here the artwork drawn in buildContent is its
    // background.
    View::setBackgroundColor(panel_, Qt::transparent);
    buildContent();
    fitToPortrait();
    window->addSubview(backGroundView_);
    popIn();
}

void BaseModalView::buildContent()
{
    // Only an exact kErrorReportTitle gets the error-report artwork.
    const bool errorReport = titleText_ == kErrorReportTitle;
    backGround_ = new platform::ui::ImageView(Images::named(errorReport ? "jiucuopage" : "fankui"), panel_);
    backGround_->setObjectName(QStringLiteral("feedbackArtwork"));
    backGround_->setGeometry(QRect(QPoint(), backGround_->image().size()));

    cancelButton_ = imageButton(panel_, QStringLiteral("jiucuocancel"), {23, 18});
    cancelButton_->setObjectName(QStringLiteral("feedbackCancelButton"));
    connect(cancelButton_, &Control::tapped, this, &BaseModalView::hide);
    platform::ui::EscapeKey::setCloseButton(backGroundView_, cancelButton_);

    // Placed 80 px from the panel's right edge, so it depends on the panel's size from the
    // constructor.
    sendButton_ = imageButton(panel_, QStringLiteral("jiucuosend"), {panel_->width() - 80, 18});
    sendButton_->setObjectName(QStringLiteral("feedbackSendButton"));
    View::setTag(sendButton_, kSendButtonTag);
    sendButton_->setEnabled(false);
    connect(sendButton_, &Control::tapped, this, &BaseModalView::send);

    textView_ = new platform::ui::TextView(panel_);
    textView_->setObjectName(QStringLiteral("feedbackTextView"));
    // Example: a 300 × 400 panel gives a 268 × 321 text view at (14, 60).
    textView_->setGeometry(14, 60, panel_->width() - 32, panel_->height() - 79);
    textView_->setFont(platform::ui::Fonts::fontWithName(getLightFontName(), 16));
    // Unlike the artwork, the placeholder keys on kFeedbackTitle: any title other than it gets the
    // error-report prompt.
    textView_->setPlaceholderText(
        titleText_ == kFeedbackTitle
            ? QStringLiteral("请留下您的宝贵建议...")
            : QStringLiteral("这本途笺有错误？快开动您的火眼金睛给我们指出来吧，我们会尽快核实并更新..."));
    // Makes textViewDidChange run on each edit; it is the only place that enables sending.
    textView_->setDelegate(this);
}

// The window keeps portrait, so the panel is fitted once, never turned.
void BaseModalView::fitToPortrait()
{
    // Recentres the current size with the centre raised 80 px, replacing the constructor's
    // position.
    panel_->setGeometry(centredAt(panel_->size(), applicationFrameCentre() - QPoint(0, kPortraitLift)));
}

void BaseModalView::popIn()
{
    textView_->setFocus();
    Animation::popIn(panel_, {{0, 1.0, 0.3}, {0.2, 0.5, 1.1}, {0.13, 0.8, 1.1 * 0.9}, {0.13, 1.0, 1.1 * 0.9}});
}

void BaseModalView::textViewDidChange(platform::ui::TextView *textView)
{
    // Any non-empty text enables sending, whitespace alone included.
    sendButton_->setEnabled(!textView->text().isEmpty());
}

void BaseModalView::setContentAlpha(qreal alpha)
{
    // The backdrop is not in the list; send and requestFailed set its colour separately.
    for (QWidget *view : {static_cast<QWidget *>(backGround_), static_cast<QWidget *>(cancelButton_),
                          static_cast<QWidget *>(sendButton_), static_cast<QWidget *>(textView_)})
        View::setAlpha(view, alpha);
}

void BaseModalView::showToast(const QString &message)
{
    Toast::replaceToast(panel_, message, kToastSeconds);
}

QString BaseModalView::postedText(const QString &content) const
{
    const QString device = getDeviceModelName();
    // "%f" always prints six decimals; a version of 10 is sent as "10.000000".
    const QString system = QString::asprintf("%f", double(getSystemVersion()));
    const QString version = getBundleVersion();
    // One pass of arg(): a "%1" in what the user wrote stays as it is.
    if (titleText_ == kErrorReportTitle)
        return QStringLiteral(
                   "设备名称：%1|系统版本：%2|应用版本：%3|途笺名称:%4|更新日期:%5|页码:%6|用户：%7|内容：%8")
            .arg(device, system, version, orNull(guideName_), orNull(updateTime_), orNull(pageNum_), userName(),
                 content);
    // A feedback omits the guide fields.
    return QStringLiteral("设备名称：%1|系统版本：%2|应用版本：%3|用户：%4|内容：%5")
        .arg(device, system, version, userName(), content);
}

void BaseModalView::send()
{
    // A null textView_ covers a send before show has built the content.
    if (!textView_ || textView_->text().isEmpty() || sending_)
        return;
    sending_ = true;
    // Only the toast stays visible while the post is pending; requestFailed undoes these steps.
    View::setBackgroundColor(backGroundView_, Qt::transparent);
    setContentAlpha(0);
    textView_->resignFirstResponder();
    showToast(kSending);

    qCDebug(lcLibrary).noquote() << "sending" << titleText_;
    HttpClient::send(LibraryRequest::feedback(postedText(textView_->text())), this,
                     {[this](const platform::net::HttpResponse &response) { requestFinished(response); },
                      [this](const platform::net::TransportError &) { requestFailed(); }});
}

void BaseModalView::requestFinished(const platform::net::HttpResponse &response)
{
    // Cleared first, so that the later hide and finishHiding no longer treat the post as pending.
    sending_ = false;
    const bool sent = LibraryRequest::succeeded(response);
    qCDebug(lcLibrary) << "feedback answered, sent:" << sent;
    // Tracked whether or not the server accepted the text, even when the form is already closing;
    // requestFailed tracks nothing.
    PlaceInterface::addTrack(QStringLiteral("errorcheck"), QString());
    if (closing_) {
        endAfterClosing();
        return;
    }
    showToast(sent ? kSent : kNotSent);
    platform::foundation::after(kToastHideMs, this, [this] {
        // The user may have closed the form before the timer fires.
        if (panel_)
            Toast::hideToast(panel_);
    });
    platform::foundation::after(kCloseMs, this, [this] { hide(); });
}

// The content comes back with the text, so the user can send again.
void BaseModalView::requestFailed()
{
    sending_ = false;
    qCDebug(lcLibrary, "feedback not delivered");
    if (closing_) {
        endAfterClosing();
        return;
    }
    Toast::showNoNetwork(panel_);
    // The text is still in the view, so the user can send again at once.
    View::setBackgroundColor(backGroundView_, kBackdropColor);
    setContentAlpha(1);
    textView_->setFocus();
}

void BaseModalView::hide()
{
    // closing_ is never reset, so a form hides only once, whether the cancel button, Escape or the
    // backdrop asks first.
    if (closing_ || !backGroundView_)
        return;
    closing_ = true;
    // self guards the completion in case the form was deleted during the fade.
    Animation(kFadeSeconds).alpha(backGroundView_, 0).start([self = QPointer(this)] {
        if (self)
            self->finishHiding();
    });
}

void BaseModalView::finishHiding()
{
    // A pending post keeps the form, without views, until its answer.
    if (sending_)
        setParent(nullptr);
    View::removeFromSuperview(backGroundView_);
}

// An answer to a closed form: once the fade is over the form was left alone
// waiting for it; during the fade the backdrop still takes it along.
void BaseModalView::endAfterClosing()
{
    // An answer during the fade still finds the backdrop as parent, so nothing happens here.
    // finishHiding then sees sending_ false and leaves the form with the backdrop.
    if (!parent())
        deleteLater();
}
