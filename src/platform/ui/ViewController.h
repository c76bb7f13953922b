#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::ui {

class NavigationController;

// Owns one root view, made on first access of view(). The appear and disappear
// hooks are called by whatever puts the view on screen or takes it off: the
// navigation controller, modal presentation, Window::addSubview and
// View::removeFromSuperview. Each hook pair runs once per transition.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class TransitionStyle { CoverVertical, CrossDissolve };

    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    QWidget *view();
    bool isViewLoaded() const { return !view_.isNull(); }
    // The controller whose view this is, or nullptr.
    static ViewController *owning(const QWidget *view);

    NavigationController *navigationController() const;

    // Lays controller's view over the whole window, on top. The presented
    // controller belongs to this one until it is dismissed, then it is deleted.
    void presentViewController(ViewController *controller, bool animated, std::function<void()> completion = {});
    // Sent to the presenter or to the presented controller alike.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return presented_; }
    void setModalTransitionStyle(TransitionStyle style) { transitionStyle_ = style; }

    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isOnScreen() const { return state_ == State::Appeared || state_ == State::Appearing; }
    // Both hooks of an unanimated transition, when the state differs.
    void setOnScreen(bool onScreen);

protected:
    // Makes the root view with setView(); the default is a plain window-sized view.
    virtual void loadView();
    void setView(QWidget *view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Controllers whose hooks follow this one's (a navigation controller's top).
    virtual QList<ViewController *> appearanceChildren() const { return {}; }
    // The name the analytics record this screen's time on screen under, from
    // its will-appear to its will-disappear hook; none records nothing.
    virtual QString pageName() const { return {}; }

private:
    friend class NavigationController;
    enum class State { Disappeared, Appearing, Appeared, Disappearing };

    ViewController *fullScreenController();
    QWidget *hostWindow();
    void recordPageTime(bool appearing) const;

    QPointer<QWidget> view_;
    QPointer<NavigationController> navigationController_;
    QPointer<ViewController> presented_;
    QPointer<ViewController> presenting_;
    // The full-screen controller that went off screen under presented_.
    QPointer<ViewController> covered_;
    TransitionStyle transitionStyle_ = TransitionStyle::CoverVertical;
    State state_ = State::Disappeared;
    bool transitionAnimated_ = false;
};

} // namespace platform::ui
