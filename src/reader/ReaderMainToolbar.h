#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "reader/ReaderMainToolbarDelegate.h"
#include "reader/UIXToolbarView.h"

#include <QPixmap>
#include <limits>

namespace platform::ui {
class Button;
}

// The reader's top bar: back, catalogue, map, the title, bookmark and share
// buttons. It shows whether the current page is bookmarked and fades in and
// out with the page badge. Buttons are found by object name ("doneButton",
// "catlogButton", "mapButton", "markButton", "commentButton"); the map button
// also by its tag and stays transparent, so untappable, until the reader
// shows it.
class ReaderMainToolbar : public UIXToolbarView {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kMapButtonTag = 1111;
    // The bookmark button's tag before a state has been applied.
    static constexpr int kNoBookmarkState = std::numeric_limits<int>::min();

    ReaderMainToolbar(const QRect &frame, const QString &title, QWidget *parent = nullptr);

    void setDelegate(ReaderMainToolbarDelegate *delegate) { delegate_ = delegate; }

    // A change while the bar is hidden is only remembered; adding a bookmark
    // on a shown bar drops the icon in from above.
    void setBookmarkState(bool state);
    void updateBookmarkImage();
    void hideToolbar();
    void showToolbar();

private:
    platform::ui::Button *addButton(const char *name, int x,
                                    void (ReaderMainToolbarDelegate::*operation)(ReaderMainToolbar *, QWidget *));
    void addTitleView(const QString &title);
    QPixmap markImage(bool state) const { return state ? markImageY_ : markImageN_; }

    platform::ui::Button *markButton_ = nullptr;
    QPixmap markImageN_;
    QPixmap markImageY_;
    bool initFlag_ = false;
    platform::foundation::WeakDelegate<ReaderMainToolbarDelegate> delegate_;
};
