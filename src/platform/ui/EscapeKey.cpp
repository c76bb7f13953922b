#include "platform/ui/EscapeKey.h"

#include "platform/ui/Control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform::ui {

namespace {

constexpr const char *kActionName = "escapeAction";

// Carries a view's Escape action as its child, so that it lives and dies with the view.
class EscapeAction : public QObject {
public:
    EscapeAction(QWidget *view, std::function<void()> action)
        : QObject(view)
        , action(std::move(action))
    {
        setObjectName(QLatin1String(kActionName));
    }
    std::function<void()> action;
};

QList<EscapeAction *> actionsUnder(QObject *root, Qt::FindChildOptions options)
{
    QList<EscapeAction *> actions;
    for (QObject *child : root->findChildren<QObject *>(QLatin1String(kActionName), options)) {
        if (auto *action = dynamic_cast<EscapeAction *>(child))
            actions.append(action);
    }
    return actions;
}

// The top-level widget a key event is for. Typed keys come to the window's
// handle first, before it passes them on to the focused widget, or to a web
// view's own focus object, which is no widget.
QWidget *windowOf(QObject *receiver)
{
    if (receiver->isWidgetType())
        return static_cast<QWidget *>(receiver)->window();
    if (auto *handle = qobject_cast<QWindow *>(receiver)) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == handle)
                return top;
        }
    }
    return nullptr;
}

// Sees Escape before the focused widget does, wherever focus lies in a window.
class EscapeFilter : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
            return false;
        QWidget *window = windowOf(watched);
        QWidget *view = window ? EscapeKey::topmost(window) : nullptr;
        if (!view)
            return false;
        for (EscapeAction *action : actionsUnder(view, Qt::FindDirectChildrenOnly)) {
            // A copy: the action may take its view, and itself, away.
            if (const std::function<void()> run = action->action)
                run();
        }
        return true;
    }
};

void installFilterOnce()
{
    static QPointer<EscapeFilter> filter;
    if (filter || !qApp)
        return;
    filter = new EscapeFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

// Child indices from window down to view: a later sibling lies above an earlier
// one (raising moves a widget to the end) and a view above its ancestors.
std::vector<qsizetype> stackingPath(QWidget *window, QWidget *view)
{
    std::vector<qsizetype> path;
    for (QWidget *w = view; w && w != window; w = w->parentWidget())
        path.push_back(w->parentWidget() ? w->parentWidget()->children().indexOf(w) : 0);
    std::reverse(path.begin(), path.end());
    return path;
}

bool reachable(const QWidget *button)
{
    return button->isVisible() && button->isEnabled() && !button->testAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

void EscapeKey::setAction(QWidget *view, std::function<void()> action)
{
    installFilterOnce();
    qDeleteAll(actionsUnder(view, Qt::FindDirectChildrenOnly));
    new EscapeAction(view, std::move(action));
}

void EscapeKey::setCloseButton(QWidget *view, Control *button)
{
    setAction(view, [button = QPointer<Control>(button)] {
        if (button && reachable(button))
            emit button->tapped();
    });
}

QWidget *EscapeKey::topmost(QWidget *window)
{
    QWidget *top = nullptr;
    std::vector<qsizetype> topPath;
    for (EscapeAction *action : actionsUnder(window, Qt::FindChildrenRecursively)) {
        auto *view = static_cast<QWidget *>(action->parent());
        if (!view->isVisible())
            continue;
        std::vector<qsizetype> path = stackingPath(window, view);
        if (!top || path > topPath) {
            top = view;
            topPath = std::move(path);
        }
    }
    return top;
}

} // namespace platform::ui
