#include "platform/ui/PanelStack.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace platform::ui {

namespace {

// Picks out the entries that hold panel.
auto holding(const QObject *panel)
{
    return [panel](const std::shared_ptr<ViewController> &entry) { return entry.get() == panel; };
}

} // namespace

// The deleter of a panel's entry, which also keeps what the stack knows of
// it: the record lives exactly as long as the entry, however the list is edited.
struct PanelStack::Hold {
    QPointer<ViewController> panel;
    QPointer<QWidget> backdrop;
    // What had the keyboard when the panel came, so that keys reach it again once the panel goes.
    QPointer<QWidget> focusBefore;
    QMetaObject::Connection watch;

    void operator()(ViewController *) const
    {
        QObject::disconnect(watch);
        // Deleted later: a panel often takes itself off the stack from its own handler.
        if (panel)
            panel->deleteLater();
    }
};

PanelStack &PanelStack::shared()
{
    static PanelStack stack;
    return stack;
}

bool PanelStack::contains(const QObject *panel) const
{
    return std::any_of(entries_.cbegin(), entries_.cend(), holding(panel));
}

void PanelStack::add(QObject *controller, QWidget *backdrop)
{
    auto *panel = qobject_cast<ViewController *>(controller);
    if (!panel)
        return;
    const auto held = std::find_if(entries_.cbegin(), entries_.cend(), holding(panel));
    if (held != entries_.cend()) {
        entries_.append(*held);
        return;
    }
    const QMetaObject::Connection watch =
        connect(panel, &QObject::destroyed, this, [this, panel] { entries_.removeIf(holding(panel)); });
    entries_.append(std::shared_ptr<ViewController>(panel, Hold{panel, backdrop, QApplication::focusWidget(), watch}));
}

void PanelStack::push(ViewController *panel, int x, QWidget *backdrop, std::function<void()> slid, qreal backdropAlpha)
{
    Window *window = Window::keyWindow();
    if (!window) {
        delete panel;
        if (slid)
            slid();
        return;
    }
    QWidget *view = panel->view();
    view->move(Window::kWidth, view->y());
    window->addSubview(panel);
    add(panel, backdrop);
    Animation animation(kSlideSeconds);
    if (backdrop)
        animation.alpha(backdrop, backdropAlpha);
    animation.frame(view, view->geometry().translated(x - view->x(), 0)).start(std::move(slid));
}

void PanelStack::slideOut(ViewController *panel, QWidget *backdrop)
{
    std::shared_ptr<ViewController> holder = takeOff(panel);
    if (keyboardIn({holder}))
        giveFocusBack({holder});
    QPointer<QWidget> fading = backdrop ? backdrop : backdropOf(holder);
    if (sharedByOthers(fading))
        fading = nullptr;
    QWidget *view = panel->view();
    QPointer<ViewController> guard = panel;
    Animation animation(kSlideSeconds);
    if (fading)
        animation.alpha(fading, 0);
    animation.frame(view, view->geometry().translated(Window::kWidth - view->x(), 0));
    animation.start([fading, guard, holder]() mutable {
        if (fading)
            View::removeFromSuperview(fading);
        if (guard)
            View::removeFromSuperview(guard->view());
        // A panel nobody stacked is its own owner.
        if (!holder && guard)
            guard->deleteLater();
        holder.reset();
    });
}

void PanelStack::closeAll(const std::function<bool(ViewController *)> &which)
{
    // Kept until their views are off the window.
    Entries closing;
    for (const auto &entry : std::as_const(entries_)) {
        if (!which || which(entry.get()))
            closing.append(entry);
    }
    entries_.removeIf([&closing](const auto &entry) { return closing.contains(entry); });
    const bool hadKeyboard = keyboardIn(closing);
    for (const auto &entry : std::as_const(closing)) {
        View::removeFromSuperview(backdropOf(entry));
        View::removeFromSuperview(entry->view());
    }
    if (hadKeyboard)
        giveFocusBack(closing);
}

bool PanelStack::keyboardIn(const Entries &leaving)
{
    // The keyboard nowhere counts too: a form on a panel may have taken it and gone.
    const QWidget *focus = QApplication::focusWidget();
    return !focus || std::any_of(leaving.cbegin(), leaving.cend(), [focus](const auto &entry) {
        return entry && entry->isViewLoaded() && entry->view()->isAncestorOf(focus);
    });
}

void PanelStack::giveFocusBack(const Entries &leaving)
{
    // The oldest leaving panel's opener, when it is still on screen.
    for (const auto &entry : leaving) {
        const Hold *hold = std::get_deleter<Hold>(entry);
        if (hold && hold->focusBefore && hold->focusBefore->isVisible()) {
            hold->focusBefore->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QWidget *PanelStack::backdropOf(const std::shared_ptr<ViewController> &entry)
{
    const Hold *hold = std::get_deleter<Hold>(entry);
    return hold ? hold->backdrop.data() : nullptr;
}

std::shared_ptr<ViewController> PanelStack::takeOff(const ViewController *panel)
{
    const auto held = std::find_if(entries_.cbegin(), entries_.cend(), holding(panel));
    std::shared_ptr<ViewController> holder = held != entries_.cend() ? *held : nullptr;
    entries_.removeIf(holding(panel));
    return holder;
}

bool PanelStack::sharedByOthers(const QWidget *backdrop) const
{
    return backdrop && std::any_of(entries_.cbegin(), entries_.cend(), [backdrop](const auto &entry) {
               return backdropOf(entry) == backdrop;
           });
}

} // namespace platform::ui
