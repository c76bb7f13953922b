/*
 * Shows a modal alert as a dimmed overlay over the key window, with a centred box of labels, an
 * optional password field and buttons, faded in and out. The constructor only records titles.
 * show() builds the widgets, parents the alert to the window and wires Escape. A tap first tells
 * the delegate, then dismissWithClickedButtonIndex fades the overlay out, removes it, tells the
 * delegate again and schedules the alert's own deletion. The dismissed_ flag makes every later tap
 * or dismissal do nothing.
 */
#include "platform/ui/AlertView.h"

#include "platform/foundation/Logging.h"
#include "platform/ui/Animation.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {

namespace {
constexpr int kBoxWidth = 284;
constexpr double kFadeSeconds = 0.2;

QLabel *makeLabel(const QString &text, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
} // namespace

AlertView::AlertView(const QString &title, const QString &message, AlertViewDelegate *delegate,
                     const QString &cancelButtonTitle, const QStringList &otherButtonTitles)
    : title_(title)
    , message_(message)
    , delegate_(delegate)
    , hasCancelButton_(!cancelButtonTitle.isEmpty())
{
    // Only a non-empty cancel title adds a button, and it then takes index 0, which is the index
    // Escape's buttonTapped(0) relies on.
    if (hasCancelButton_)
        buttonTitles_.append(cancelButtonTitle);
    buttonTitles_.append(otherButtonTitles);
}

AlertView::~AlertView()
{
    // The QPointer reads null once the overlay is gone, and deleting null does nothing.
    delete overlay_.data();
}

QLineEdit *AlertView::textFieldAtIndex(int index) const
{
    return index == 0 ? textField_.data() : nullptr;
}

void AlertView::show()
{
    Window *window = Window::keyWindow();
    // Without a key window nothing is shown and the alert deletes itself, so the delegate hears
    // nothing at all.
    if (!window) {
        qCWarning(lcUi) << "AlertView: no window to show" << title_;
        deleteLater();
        return;
    }
    // From here the window, as QObject parent, also holds the alert until deleteLater runs.
    setParent(window);
    auto *overlay = new QWidget;
    overlay->setGeometry(window->rect());
    View::setBackgroundColor(overlay, QColor(0, 0, 0, 100));
    QWidget *box = makeBox(overlay);
    box->adjustSize();
    // The box is centred once, from its preferred size: a 1024x768 overlay and a 284x150 box put
    // it at (370, 309).
    box->move((overlay->width() - box->width()) / 2, (overlay->height() - box->height()) / 2);
    overlay_ = overlay;
    // Escape is the cancel button; an alert without one keeps Escape from what lies beneath.
    EscapeKey::setAction(overlay, hasCancelButton_ ? std::function<void()>([this] { buttonTapped(0); })
                                                   : std::function<void()>());
    // The overlay starts fully transparent so that the animation below fades it in from 0 to 1.
    View::setAlpha(overlay, 0);
    window->addSubview(overlay);
    // Focus is given before the fade, so typing can start at once.
    if (textField_)
        textField_->setFocus();
    Animation(kFadeSeconds).alpha(overlay, 1).start();
}

QWidget *AlertView::makeBox(QWidget *overlay)
{
    auto *box = new QWidget(overlay);
    box->setObjectName("alertView");
    box->setFixedWidth(kBoxWidth);
    box->setStyleSheet("#alertView { background: rgb(240, 240, 240); border-radius: 8px; }");
    box->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 12);
    if (!title_.isEmpty())
        layout->addWidget(makeLabel(title_, Fonts::boldSystemFont(17)));
    if (!message_.isEmpty())
        layout->addWidget(makeLabel(message_, Fonts::systemFont(15)));
    if (style_ == Style::SecureTextInput) {
        textField_ = new QLineEdit;
        textField_->setEchoMode(QLineEdit::Password);
        layout->addWidget(textField_);
    }
    // Exactly two buttons sit side by side. One button, or three or more, are stacked.
    QBoxLayout *buttons = numberOfButtons() == 2 ? static_cast<QBoxLayout *>(new QHBoxLayout)
                                                 : static_cast<QBoxLayout *>(new QVBoxLayout);
    for (int index = 0; index < numberOfButtons(); ++index) {
        auto *button = new QPushButton(buttonTitles_[index]);
        button->setObjectName(QStringLiteral("alertButton%1").arg(index));
        button->setFont(Fonts::systemFont(16));
        connect(button, &QPushButton::clicked, this, [this, index] { buttonTapped(index); });
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    return box;
}

void AlertView::buttonTapped(int index)
{
    // A tap arriving during the fade-out is ignored, so the delegate hears each alert once.
    if (dismissed_)
        return;
    if (auto *delegate = delegate_.get())
        delegate->clickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    // The flag is set before the fade, so repeated calls cannot start a second fade. With animated
    // false the zero duration makes the completion run inside start().
    if (dismissed_ || !overlay_)
        return;
    dismissed_ = true;
    Animation(animated ? kFadeSeconds : 0).alpha(overlay_, 0).start([this, buttonIndex] {
        View::removeFromSuperview(overlay_);
        if (auto *delegate = delegate_.get())
            delegate->didDismissWithButtonIndex(this, buttonIndex);
        deleteLater();
    });
}

} // namespace platform::ui
