/*
 * Builds the forced-update screen. It has a title bar, a rounded panel showing the notice's HTML
 * in a web view, and an update button placed under the panel. While the screen is shown, an event
 * filter and a focusChanged connection keep the keyboard focus on it. Both are added in
 * viewDidAppear and removed in viewDidDisappear. The notice is read only when loadView builds the
 * panel.
 */
#include "app/UpdateViewController.h"

#include "platform/services/ExternalOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/EscapeKey.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Images.h"
#include "platform/ui/StretchableImage.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"

#include <QApplication>
#include <QFrame>
#include <QPainterPath>
#include <QRegion>
#include <QUrl>

using platform::ui::Button;
using platform::ui::ImageView;
using platform::ui::StretchableImage;
using platform::ui::View;
using platform::ui::Window;

namespace {

// Shared by the toolbar image and the logo's vertical centring.
constexpr int kTitleBarHeight = 44;

} // namespace

UpdateViewController::UpdateViewController(QObject *parent)
    : ViewController(parent)
{
}

void UpdateViewController::loadView()
{
    ViewController::loadView();
    QWidget *view = this->view();
    view->setObjectName(QStringLiteral("updateView"));
    View::setBackgroundColor(view, QColor(240, 240, 240));
    view->setFocusPolicy(Qt::StrongFocus);
    // Nothing closes it, and nothing it covers closes by Escape either.
    platform::ui::EscapeKey::setAction(view, {});

    ImageView::add(view, "toolbarimage", QStringLiteral("toolbarimage"), QRect(0, 0, Window::kWidth, kTitleBarHeight));
    const QSize logo = platform::ui::Images::named(QStringLiteral("titlelogo")).size();
    // Centred in the bar: (kWidth - logo width) / 2 across and (44 - logo height) / 2 down.
    ImageView::add(view, "titlelogo", QStringLiteral("titlelogo"),
                   QRect(QPoint((Window::kWidth - logo.width()) / 2, (kTitleBarHeight - logo.height()) / 2), logo));

    const QWidget *panel = addNoticePanel(view);
    auto *button = new Button(view);
    button->setObjectName(QStringLiteral("updateButton"));
    button->setBackgroundImage(platform::ui::Images::named(QStringLiteral("update_button")));
    button->setTitle(QStringLiteral("立即更新"));
    button->setTitleFont(platform::ui::Fonts::systemFont(18));
    button->setTitleColor(Qt::white);
    // geometry().bottom() is y + height - 1. With the panel at 64 and 308 high, bottom() is 371
    // and the button's top is 392. The button's right edge sits 18 from the view's right edge.
    button->setGeometry(view->width() - 138, panel->geometry().bottom() + 1 + 20, 120, 43);
    connect(button, &Button::tapped, this, &UpdateViewController::clickUpdateButton);
}

QWidget *UpdateViewController::addNoticePanel(QWidget *view)
{
    // The picture stretches from its 6-point caps over a black ground; the border lies over it and the notice.
    auto *panel = new ImageView(
        StretchableImage::withLeftAndTopCaps(platform::ui::Images::named(QStringLiteral("update_bg")), 6, 6), view);
    panel->setObjectName(QStringLiteral("updatePanel"));
    // 19-point margins on both sides, so the width is the view's width less 38.
    panel->setGeometry(19, 64, view->width() - 38, 308);
    panel->setUserInteractionEnabled(true);
    View::setBackgroundColor(panel, Qt::black);
    QPainterPath corners;
    corners.addRoundedRect(panel->rect(), 8, 8);
    // The mask clips the panel and its children to corners of radius 8, matching the border drawn
    // below.
    panel->setMask(QRegion(corners.toFillPolygon().toPolygon()));

    notice_ = new platform::web::WebView(panel);
    notice_->setObjectName(QStringLiteral("updateNotice"));
    // Inset 11 across and 10 down on each side within the panel.
    notice_->setGeometry(11, 10, panel->width() - 22, panel->height() - 20);
    notice_->loadHTMLString(updateContent_);

    auto *border = new QFrame(panel);
    // Mouse events pass through the border, so the web view beneath still takes clicks and
    // scrolling.
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->setGeometry(panel->rect());
    border->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(214, 214, 210); border-radius: 8px; "
                                         "background: transparent; }"));
    return panel;
}

// The screen covers the window: keys must not reach what lies beneath, even
// while its pop-in hides it or when a screen beneath takes the focus.
void UpdateViewController::viewDidAppear(bool animated)
{
    Q_UNUSED(animated);
    view()->installEventFilter(this);
    takeFocus();
    // Focus that moves to another widget in the same window, outside this view, is taken back.
    // Focus in another window is left alone.
    focusGuard_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->window() == view()->window() && now != view() && !view()->isAncestorOf(now))
            takeFocus();
    });
}

void UpdateViewController::viewDidDisappear(bool animated)
{
    Q_UNUSED(animated);
    view()->removeEventFilter(this);
    // Dropping the guard here lets the covered screens take the focus again once this one is gone.
    disconnect(focusGuard_);
}

bool UpdateViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Show)
        takeFocus();
    // Always returns false, so the Show event still reaches the view.
    return false;
}

// A hidden view takes no focus: while its pop-in hides it, the window holds
// the focus, which hands typing to nobody.
void UpdateViewController::takeFocus()
{
    QWidget *holder = view()->isVisible() ? view() : view()->window();
    holder->setFocus(Qt::OtherFocusReason);
}

void UpdateViewController::clickUpdateButton()
{
    // The address set by showUpdateScreen; this screen does not check it.
    platform::services::ExternalOpener::openURL(QUrl(updateURL_));
}
