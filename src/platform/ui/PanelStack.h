#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {

class ViewController;

// The panels laid over the window that slide in from its right edge (guide
// details, map, POI), oldest first. The stack holds each panel: one that
// leaves it is deleted later, once nothing holds it; one deleted elsewhere
// leaves it at once. A panel may be pushed with a backdrop, which it shares
// with every panel pushed with the same one.
class PanelStack : public QObject {
    Q_OBJECT
public:
    using Entries = QList<std::shared_ptr<ViewController>>;

    static constexpr double kSlideSeconds = 0.3;
    // How dark a backdrop is once its panel is in.
    static constexpr qreal kBackdropAlpha = 0.8;

    // The program's one stack.
    static PanelStack &shared();

    // The stack itself, for callers that edit it directly.
    Entries &entries() { return entries_; }
    bool contains(const QObject *panel) const;
    // Holds a view controller on the stack without showing it, and with the
    // backdrop it lies on (none for a null one); any other object, and none,
    // is ignored. Pushed twice, a controller is still held once.
    void add(QObject *controller, QWidget *backdrop = nullptr);

    // Lays panel's view just past the window's right edge (its y kept) as a
    // controller, so its appear hooks run, holds it, and slides it to x while
    // the backdrop darkens to backdropAlpha; slid runs once it is in. Without
    // a window the panel is deleted and slid runs at once.
    void push(ViewController *panel, int x, QWidget *backdrop, std::function<void()> slid = {},
              qreal backdropAlpha = kBackdropAlpha);
    // Takes panel off the stack at once and slides it out to the right edge
    // while its backdrop (the one given, else the one it was pushed with)
    // fades out; then both leave the window and the panel is deleted. The
    // backdrop stays while another stacked panel shares it.
    void slideOut(ViewController *panel, QWidget *backdrop = nullptr);
    // Takes every panel that which accepts (every one without it) off the
    // stack; their views and backdrops leave the window at once.
    void closeAll(const std::function<bool(ViewController *)> &which = {});

private:
    struct Hold;

    static QWidget *backdropOf(const std::shared_ptr<ViewController> &entry);
    // Whether the keyboard is in one of the leaving panels, or nowhere.
    static bool keyboardIn(const Entries &leaving);
    // Gives the keyboard back to what had it when the oldest leaving panel came.
    static void giveFocusBack(const Entries &leaving);
    std::shared_ptr<ViewController> takeOff(const ViewController *panel);
    bool sharedByOthers(const QWidget *backdrop) const;

    Entries entries_;
};

} // namespace platform::ui
