/*
 * Builds and runs the POI comment composer. The constructor lays a dim layer and the composer on
 * the key window, builds the header buttons, the star row and the text view, and slides the
 * composer up from below. Typing updates the placeholder and the send button through
 * sinaCountWord, and a star change stores a whole-star rating in myRate_. doSend checks the stars
 * and the length. postMyComment sends the post and raises a sending notice on its own toast host,
 * which endSending removes on an answer or a failure. answered closes only on success, and close
 * animates both layers away and removes them, running at most once.
 */
#include "poi/PoiRateView.h"

#include "account/AccountViews.h"
#include "core/ServerAnswer.h"
#include "core/Toast.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/RoundedImageLabel.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "poi/PoiLogging.h"
#include "poi/PoiRequest.h"

#include <QLabel>

using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::View;
using platform::ui::Window;

namespace {

// The composer comes up from, and goes back to, this far below its place.
constexpr int kOffscreenDrop = 1024;
constexpr double kShowSeconds = 0.3;
constexpr double kHideSeconds = 0.2;
constexpr qreal kDimAlpha = 0.7;
constexpr qreal kDisabledAlpha = 0.6;
constexpr double kToastSeconds = 1.0;
// The earlier-comment toast comes half a second after setTextViewText and stays two seconds.
constexpr int kEarlierCommentDelayMs = 500;
constexpr double kEarlierCommentSeconds = 2.0;

} // namespace

PoiRateView::PoiRateView(const QRect &frame, const QString &leftButTitle, const QString &rightButTitle,
                         const QString &rate, platform::ui::ViewController *opener)
    : opener_(opener)
    , srcFrame_(frame)
    , myRate_(int(platform::foundation::intValue(rate) / 2))
{
    setObjectName(QStringLiteral("poiRateView"));
    Window *window = Window::keyWindow();
    // The dim layer is added to the window before the composer.
    bgView_ = window->addDimView(0, 0);
    bgView_->setObjectName(QStringLiteral("poiRateDimLayer"));
    // The composer starts kOffscreenDrop below its frame; the animation below raises it into
    // place.
    setGeometry(frame.translated(0, kOffscreenDrop));
    buildContents(leftButTitle, rightButTitle);
    // Made after the contents, the messages host is the later sibling and lies over them.
    messages_ = addToastHost("poiRateMessages");
    window->addSubview(this);
    platform::ui::Animation(kShowSeconds).alpha(bgView_, kDimAlpha).frame(this, srcFrame_).start();
    // Focus goes to the text so typing can start at once.
    textView_->setFocus();
}

void PoiRateView::buildContents(const QString &leftButTitle, const QString &rightButTitle)
{
    platform::ui::ImageView::add(this, "poiRateBackground", QStringLiteral("loginimage@2x"), {0, 0, 584, 661});
    QWidget *bar = AccountViews::header(this, {21, 20, 540, 47}, {100, 14, 340, 30}, QStringLiteral("添加点评"),
                                        Fonts::fontWithName(QStringLiteral("HiraKakuProN-W3"), 22));
    leftBut_ = AccountViews::headerButton(bar, "poiRateCancelButton", {10, 6}, leftButTitle);
    connect(leftBut_, &platform::ui::Button::tapped, this, &PoiRateView::doQuit);
    platform::ui::EscapeKey::setCloseButton(this, leftBut_);
    rightBut_ = AccountViews::headerButton(bar, "poiRateSendButton", {bar->width() - 53 - 10, 6}, rightButTitle);
    connect(rightBut_, &platform::ui::Button::tapped, this, &PoiRateView::doSend);

    rateView_ = new PelaRateView({142, 66, 300, 35}, Images::named(QStringLiteral("绿星@2x")),
                                 Images::named(QStringLiteral("灰星@2x")), this);
    rateView_->setObjectName(QStringLiteral("poiRateStars"));
    rateView_->setIsShowRateView(false);
    // The star view starts at the earlier rating in whole stars.
    rateView_->setRate(float(myRate_));
    rateView_->setDelegate(this);
    rateView_->setPadding(26);
    rateView_->setAlignment(PelaRateView::Alignment::Centre);
    rateView_->setEditable(true);

    // QRect::bottom() is the last row inside the stars, so the text starts 4 points below them: 66
    // + 35 + 4 = 105.
    const QRect textFrame(29, rateView_->geometry().bottom() + 1 + 4, 526, 400);
    // The text view is clear: a white box with a faint border lies under it.
    auto *box = new platform::ui::RoundedImageLabel(0, this);
    box->setObjectName(QStringLiteral("poiRateTextBox"));
    box->setGeometry(textFrame);
    box->setFillColor(Qt::white);
    box->setBorder(1, QColor(150, 150, 150, 153));
    textView_ = new platform::ui::TextView(this);
    textView_->setObjectName(QStringLiteral("poiRateTextView"));
    textView_->setGeometry(textFrame);
    textView_->setFont(Fonts::fontWithName(QStringLiteral("Arial"), 15));
    textView_->setTextColor(QColor(51, 51, 51));
    textView_->setDelegate(this);

    // Shown by setTextViewText when there is no earlier text, and while the text is empty.
    placeHoderLabel_ = platform::ui::Label::add(textView_, "poiRatePlaceholder", {10, 8, 490, 20},
                                                Fonts::systemFont(14), QColor(128, 128, 128));
    placeHoderLabel_->setText(QStringLiteral(" 一个瞬间，一个贴士，大家期待你的分享（最少10个字、最多500字）"));
    // Clicks pass through the placeholder to the text view beneath it.
    placeHoderLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The placeholder stays hidden until setTextViewText decides whether to show it.
    View::setAlpha(placeHoderLabel_, 0);
}

void PoiRateView::setTextViewText(const QString &text)
{
    // Any earlier text turns send on here, whatever its length; doSend still checks the count.
    hasCommented_ = !text.isEmpty();
    View::setAlpha(placeHoderLabel_, hasCommented_ ? 0 : 1);
    setSendEnabled(hasCommented_);
    if (!hasCommented_)
        return;
    textView_->setText(text);
    // If the opener is gone when the delay ends, no toast shows.
    platform::foundation::after(kEarlierCommentDelayMs, this, [this] {
        if (!opener_)
            return;
        Toast::replaceToast(opener_->view(), QStringLiteral("您之前对此地点发表过点评\n可以更新后重新发送。"),
                            kEarlierCommentSeconds);
    });
}

void PoiRateView::setSendEnabled(bool enabled)
{
    sendEnabled_ = enabled;
    updateSendButton();
}

void PoiRateView::updateSendButton()
{
    // While a post runs the button stays off, even when the text allows sending.
    const bool enabled = sendEnabled_ && !isSending();
    rightBut_->setEnabled(enabled);
    View::setAlpha(rightBut_, enabled ? 1 : kDisabledAlpha);
}

int PoiRateView::sinaCountWord(const QString &text)
{
    int wide = 0;
    int narrow = 0;
    bool onlyBlanks = true;
    for (const QChar unit : text) {
        // Only spaces and tabs count as blanks, so a newline makes the text count.
        const bool blank = unit == u' ' || unit == u'\t';
        onlyBlanks = onlyBlanks && blank;
        // The count runs over UTF-16 units, so a character outside the BMP counts as two wide
        // units.
        if (unit.unicode() > 0x7F)
            ++wide;
        else
            ++narrow;
    }
    // Empty or all-blank text counts 0. "abc" counts (3+1)/2 = 2, and "ab" plus one Chinese
    // character counts 1 + 3/2 = 2.
    return onlyBlanks ? 0 : wide + (narrow + 1) / 2;
}

void PoiRateView::textViewDidChange(platform::ui::TextView *textView)
{
    const QString text = textView->text();
    View::setAlpha(placeHoderLabel_, text.isEmpty() ? 1 : 0);
    const int count = sinaCountWord(text);
    // For example, 20 ASCII letters count 10, which is enough to enable sending.
    setSendEnabled(count >= kMinimumCount && count <= kMaximumCount);
}

void PoiRateView::changedToNewRate(PelaRateView *rateView, float rate)
{
    Q_UNUSED(rateView);
    // The float is truncated to whole stars.
    myRate_ = int(rate);
}

// A toast's timer hides whatever toast its host holds by then, its host's
// layers included: the messages and each sending notice lie on clear layers of
// their own, so that no message's timer takes a later notice away.
QWidget *PoiRateView::addToastHost(const char *name)
{
    auto *host = new QWidget(this);
    host->setObjectName(QLatin1String(name));
    host->setGeometry(rect());
    // The host lets mouse events through to the composer below it.
    host->setAttribute(Qt::WA_TransparentForMouseEvents);
    host->show();
    return host;
}

void PoiRateView::showToast(const QString &message, double seconds)
{
    // Only the messages host's toast is replaced; the sending notice lives on its own host.
    Toast::replaceToast(messages_, message, seconds);
}

void PoiRateView::doSend()
{
    // A second send while a post runs is ignored.
    if (isSending())
        return;
    const int count = sinaCountWord(textView_->text());
    // The star view's own rate is checked rather than myRate_.
    if (rateView_->rate() == 0)
        showToast(QStringLiteral("评星不能为空"), kToastSeconds);
    else if (count < kMinimumCount)
        showToast(QStringLiteral("点评内容最少10个字"), kToastSeconds);
    else if (count > kMaximumCount)
        showToast(QStringLiteral("点评内容最多500字"), kToastSeconds);
    else
        postMyComment();
}

void PoiRateView::postMyComment()
{
    // The rating goes back in half stars, so 4 stars are sent as 8.
    platform::net::HttpClient::send(PoiRequest::commentPost(poiId_, textView_->text(), myRate_ * 2), this,
                                    {[this](const platform::net::HttpResponse &response) {
                                         // endSending runs first, so the button's state is settled
                                         // before answered may close the composer.
                                         endSending();
                                         answered(response);
                                     },
                                     [this](const platform::net::TransportError &) {
                                         endSending();
                                         // The body holds the token: only the path is logged.
                                         qCDebug(lcPoi) << "comment post failed: /poi_comment/post";
                                         showToast(QStringLiteral("评论失败"), kToastSeconds);
                                     }});
    // The notice stays until the answer or the time-out, when its layer goes.
    Toast::hideToast(messages_);
    // A fresh host for each post means that deleting it in endSending removes only the notice.
    sendingNotice_ = addToastHost("poiRateSendingNotice");
    // The notice lasts for the post's time-out, converted to seconds.
    Toast::makeToast(sendingNotice_, QStringLiteral("正在发送..."), PoiRequest::kCommentPostTimeoutMs / 1000.0,
                     QStringLiteral("center"), false);
    // sendingNotice_ is now set, so isSending holds and the send button turns off.
    updateSendButton();
}

void PoiRateView::endSending()
{
    // Deleting the host clears the QPointer, so isSending turns false; deleting a null pointer
    // does nothing.
    delete sendingNotice_;
    updateSendButton();
}

void PoiRateView::answered(const platform::net::HttpResponse &response)
{
    // Only status 1 is a stored comment: an error status, an error page or a
    // server failure leaves the text to send again.
    if (!ServerAnswer::succeeded(response, platform::foundation::JsonValue::parse(response.body))) {
        qCDebug(lcPoi) << "comment post refused, HTTP" << response.statusCode;
        showToast(QStringLiteral("评论失败"), kToastSeconds);
        return;
    }
    showToast(QStringLiteral("评论成功"), kToastSeconds);
    platform::services::AnalyticsRecorder::event(QStringLiteral("poiReviewAddSuccess"));
    // The success notification is posted only when the opener has not set getDataFlag.
    if (!getDataFlag_)
        platform::foundation::NotificationCenter::defaultCenter().post(kCommentSuccessNotification);
    close();
}

void PoiRateView::doQuit()
{
    close();
}

void PoiRateView::close()
{
    // The flag turns away a second close, such as a cancel during the hide animation.
    if (closing_)
        return;
    closing_ = true;
    // Any earlier-comment toast still on the opener's view is hidden.
    if (opener_ && opener_->isViewLoaded())
        Toast::hideToast(opener_->view());
    textView_->resignFirstResponder();
    // Through the QPointer, the completion does nothing if the composer has been destroyed before
    // the animation ends.
    QPointer<PoiRateView> self(this);
    platform::ui::Animation(kHideSeconds)
        .alpha(bgView_, 0)
        .frame(this, srcFrame_.translated(0, kOffscreenDrop))
        .start([self] {
            if (!self)
                return;
            // The dim layer leaves together with the composer.
            View::removeFromSuperview(self->bgView_);
            View::removeFromSuperview(self);
        });
}
