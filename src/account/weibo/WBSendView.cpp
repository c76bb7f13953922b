/*
 * Builds the compose panel's widgets and keeps Send enabled only while the text fits the weight
 * limit. Send hands the text and picture to the view's own WBEngine and makes the view
 * transparent. The engine's outcomes then go through report to the delegate, or hide the view when
 * no delegate is left. show adds the view to the key window with a dim and a pop-in; hide fades it
 * out once and notifies the delegate before and after.
 */
#include "account/weibo/WBSendView.h"

#include "account/weibo/WBEngine.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerEffect.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLabel>

#include <cmath>

using platform::ui::Animation;
using platform::ui::Button;
using platform::ui::Fonts;
using platform::ui::Images;
using platform::ui::StretchableImage;
using platform::ui::View;

namespace {

const QColor kDarkGray(85, 85, 85);
const QColor kGray(128, 128, 128);
// Black at alpha 153 of 255, the backdrop reached at the end of show.
const QColor kDim(0, 0, 0, 153);
constexpr int kPictureBorder = 5;

} // namespace

// The engine is a child of the view, so it is deleted with the view.
WBSendView::WBSendView(const QString &appKey, const QString &appSecret, const QString &text, const QImage &image)
    : engine_(new WBEngine(appKey, appSecret, this))
    , contentImage_(image)
{
    setObjectName(QStringLiteral("WBSendView"));
    setGeometry(0, 0, platform::ui::Window::kWidth, platform::ui::Window::kHeight);
    engine_->setDelegate(this);
    build(text);
    // Must run after build, because it reads the text view and updates the label and Send button.
    calculateTextLength();
}

WBSendView::~WBSendView()
{
    // The engine is deleted by QWidget's destructor after this body has run, so clearing the
    // delegate keeps it from calling into a half-destroyed view.
    engine_->setDelegate(nullptr);
}

void WBSendView::build(const QString &text)
{
    panelView_ = new QWidget(this);
    panelView_->setObjectName(QStringLiteral("panelView"));
    panelView_->setGeometry(kPanelFrame);
    const int w = kPanelFrame.width();
    const int h = kPanelFrame.height();
    auto *background = new platform::ui::ImageView(
        StretchableImage(Images::named(QStringLiteral("bg_land")), QMargins(18, 55, 18, 55)), panelView_);
    background->setObjectName(QStringLiteral("panelImageView"));
    background->setGeometry(0, 0, w, h);

    // With a panel width of 448, Send sits at 385; its 48-pixel width ends 15 from the right edge,
    // mirroring Close at 15.
    Button *close = addBarButton("closeButton", QStringLiteral("关闭"), 15);
    connect(close, &Button::tapped, this, [this] { hide(true); });
    platform::ui::EscapeKey::setCloseButton(this, close);
    // Centred by a 140-wide frame starting 70 left of the middle: 224 - 70 = 154.
    QLabel *title = platform::ui::Label::add(panelView_, "titleLabel", QRect(w / 2 - 70, 12, 140, 30),
                                             Fonts::systemFont(19), Qt::black);
    title->setText(QStringLiteral("新浪微博"));
    title->setAlignment(Qt::AlignCenter);
    platform::ui::LayerEffect::setShadow(title, {Qt::white, 1, 0, QPointF(0, 1)});
    sendButton_ = addBarButton("sendButton", QStringLiteral("发送"), w - 63);
    connect(sendButton_, &Button::tapped, this, &WBSendView::onSendButtonTouched);

    contentTextView_ = new platform::ui::TextView(panelView_);
    contentTextView_->setObjectName(QStringLiteral("contentTextView"));
    contentTextView_->setGeometry(13, 60, w - 26, h - 185);
    contentTextView_->setFont(Fonts::systemFont(16));
    contentTextView_->setText(text);
    contentTextView_->setDelegate(this);

    wordCountLabel_ = platform::ui::Label::add(panelView_, "wordCountLabel", QRect(w - 78, h - 145, 30, 30),
                                               Fonts::systemFont(16), kDarkGray);
    wordCountLabel_->setAlignment(Qt::AlignCenter);
    auto *clear = new Button(panelView_);
    clear->setObjectName(QStringLiteral("clearTextButton"));
    clear->setGeometry(w - 44, h - 144, 30, 30);
    clear->setImage(Images::named(QStringLiteral("delete")));
    connect(clear, &Button::tapped, this, &WBSendView::onClearTextButtonTouched);

    // The picture, and with it the switch-account button, exists only when an image was given.
    if (!contentImage_.isNull())
        addPicture();
}

Button *WBSendView::addBarButton(const char *name, const QString &title, int x)
{
    auto *button = new Button(panelView_);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 13, 48, 30);
    button->setBackgroundImage(StretchableImage(Images::named(QStringLiteral("btn")), QMargins(6, 6, 6, 6)));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setTitleFont(Fonts::boldSystemFont(13));
    return button;
}

void WBSendView::addPicture()
{
    const QSize size = pictureSize(contentImage_.size());
    // Centred horizontally and vertically on y = 448 - 75 = 373. A 1200×900 image gives 120×90, so
    // the frame is at (164, 328).
    const QRect frame(QPoint(kPanelFrame.width() / 2 - size.width() / 2, kPanelFrame.height() - 75 - size.height() / 2),
                      size);
    // The border lies over the picture's edge, inside its frame.
    auto *picture = new QWidget(panelView_);
    picture->setObjectName(QStringLiteral("contentImageView"));
    picture->setGeometry(frame);
    View::setBackgroundColor(picture, Qt::white);
    auto *image = new platform::ui::ImageView(StretchableImage(QPixmap::fromImage(contentImage_)), picture);
    // The image is inset by kPictureBorder on every side, so the white background of the picture
    // widget shows as a 5-pixel frame.
    image->setGeometry(picture->rect().adjusted(kPictureBorder, kPictureBorder, -kPictureBorder, -kPictureBorder));
    platform::ui::LayerEffect::setShadow(picture, {Qt::black, 0.5, 3, QPointF(0, 0)});

    auto *logout = new Button(panelView_);
    logout->setObjectName(QStringLiteral("logout"));
    // The button's top is 30 above the picture's bottom edge. With the frame at y 328 and height
    // 90, that gives y = 388.
    logout->setGeometry(10, frame.bottom() + 1 - 30, 100, 50);
    logout->setTitle(QStringLiteral("切换微博账号"));
    logout->setTitleColor(kGray);
    QFont light = Fonts::systemFont(13);
    light.setWeight(QFont::Light);
    logout->setTitleFont(light);
    logout->setImage(Images::named(QStringLiteral("loginout")));
    connect(logout, &Button::tapped, this, &WBSendView::onLogOutTouched);
}

QSize WBSendView::pictureSize(const QSize &imageSize)
{
    // A zero or negative dimension returns a null size and avoids dividing by zero.
    if (imageSize.isEmpty())
        return {};
    // 1200×900 becomes 120×90, and 600×900 becomes lround(53.3) = 53 wide by 80 high. A square
    // counts as not wider, so it becomes 80×80.
    if (imageSize.width() > imageSize.height())
        return {120, int(std::lround(120.0 * imageSize.height() / imageSize.width()))};
    return {int(std::lround(80.0 * imageSize.width() / imageSize.height())), 80};
}

int WBSendView::roomLeft(const QString &text)
{
    double weight = 0;
    for (const QChar unit : text)
        weight += unit.unicode() >= 0x0800 && !unit.isSurrogate() ? 1.0 : 0.5;
    return kMaxWeight - int(std::ceil(weight));
}

void WBSendView::calculateTextLength()
{
    const int room = roomLeft(contentTextView_->text());
    wordCountLabel_->setText(QString::number(room));
    // A room of exactly 0 still allows sending; only a negative room disables Send and turns the
    // count red.
    const bool fits = room >= 0;
    sendButton_->setEnabled(fits);
    sendButton_->setTitleColor(fits ? Qt::white : kGray);
    QPalette colors = wordCountLabel_->palette();
    colors.setColor(QPalette::WindowText, fits ? kDarkGray : Qt::red);
    wordCountLabel_->setPalette(colors);
}

void WBSendView::textViewDidChange(platform::ui::TextView *)
{
    calculateTextLength();
}

void WBSendView::onClearTextButtonTouched()
{
    contentTextView_->setText(QString());
    calculateTextLength();
}

void WBSendView::onSendButtonTouched()
{
    const QString text = contentTextView_->text();
    // Only a truly empty text is refused; whitespace alone is sent.
    if (text.isEmpty()) {
        (new platform::ui::AlertView(QStringLiteral("新浪微博"), QStringLiteral("请输入微博内容"), nullptr,
                                     QStringLiteral("确定")))
            ->show();
        return;
    }
    engine_->sendWeiBoWithText(text, contentImage_);
    contentTextView_->resignFirstResponder();
    // The view goes transparent rather than being hidden, so it stays in the window until the
    // delegate or report hides it.
    View::setAlpha(this, 0);
}

void WBSendView::onLogOutTouched()
{
    engine_->logOut();
    // The delegate is told at once, while the panel hides 800 ms later.
    platform::foundation::after(800, this, [this] { hide(true); });
    if (WBSendViewDelegate *delegate = delegate_.get())
        delegate->toWeiBo();
}

void WBSendView::show(bool animated)
{
    platform::ui::Window *window = platform::ui::Window::keyWindow();
    // Without a key window nothing is shown and the delegate is not told.
    if (!window)
        return;
    window->addSubview(this);
    contentTextView_->setFocus(Qt::OtherFocusReason);
    if (WBSendViewDelegate *delegate = delegate_.get())
        delegate->sendViewWillAppear(this);
    // The completion may run after the view is gone, so it checks a QPointer before touching it.
    const auto appeared = [self = QPointer<WBSendView>(this)] {
        if (!self)
            return;
        View::setBackgroundColor(self, kDim);
        if (WBSendViewDelegate *delegate = self->delegate_.get())
            delegate->sendViewDidAppear(self);
    };
    if (!animated)
        return appeared();
    // Over 0.2 s, the backdrop alpha rises from 0 to 153 in step with the pop-in.
    Animation(0.2)
        .track(
            this, "dim",
            [this](qreal progress) { View::setBackgroundColor(this, QColor(0, 0, 0, int(kDim.alpha() * progress))); })
        .start();
    Animation::popIn(panelView_, {{0, 0.0, 0.3}, {0.2, 0.5, 1.1}, {0.13, 0.8, 0.9}, {0.13, 1.0, 1.0}}, appeared);
}

void WBSendView::hide(bool animated)
{
    // hiding_ is never reset, so a later Close or the delayed hide after logout cannot notify the
    // delegate twice.
    if (hiding_)
        return;
    hiding_ = true;
    if (WBSendViewDelegate *delegate = delegate_.get())
        delegate->sendViewWillDisappear(this);
    const auto cleanUp = [this] {
        View::removeFromSuperview(this);
        if (WBSendViewDelegate *delegate = delegate_.get())
            delegate->sendViewDidDisappear(this);
    };
    if (!animated)
        return cleanUp();
    Animation(0.3).alpha(this, 0).start(cleanUp);
}

void WBSendView::report(const std::function<void(WBSendViewDelegate *)> &tell)
{
    // The view is invisible after Send, so without a delegate to hide it, it hides itself instead
    // of staying over the window.
    if (WBSendViewDelegate *delegate = delegate_.get())
        tell(delegate);
    else
        hide(true);
}

void WBSendView::requestDidSucceedWithResult(WBEngine *, const QVariant &)
{
    report([this](WBSendViewDelegate *delegate) { delegate->sendViewDidFinishSending(this); });
}

void WBSendView::requestDidFailWithError(WBEngine *, const WBError &error)
{
    // Capturing error by reference is enough because report calls tell before returning.
    report([this, &error](WBSendViewDelegate *delegate) { delegate->didFailWithError(this, error); });
}

void WBSendView::engineNotAuthorized(WBEngine *)
{
    report([this](WBSendViewDelegate *delegate) { delegate->sendViewNotAuthorized(this); });
}

void WBSendView::engineAuthorizeExpired(WBEngine *)
{
    report([this](WBSendViewDelegate *delegate) { delegate->sendViewAuthorizeExpired(this); });
}
