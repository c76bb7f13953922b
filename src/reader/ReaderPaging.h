#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVariant>

#include <optional>
#include <utility>

// The reader screen's paging without its widgets. The screen's scroll view
// holds at most three page views side by side; slot k spans k x w of its
// content. This model says which pages are live and in which slot, where the
// content offset stands, which band of the screen a tap falls in and which
// page a turn by tap reaches; the screen moves its widgets accordingly.
class ReaderPaging {
public:
    // One live page after a show; isNew when its view must be made.
    struct Placement {
        int page = 0;
        int slot = 0;
        bool isNew = false;
        bool operator==(const Placement &) const = default;
    };
    // What a show changes: the window in ascending order, the pages whose
    // views go, and the slot the content offset moves to.
    struct Change {
        QList<Placement> placements;
        QList<int> dropped;
        int offsetSlot = 0;
    };
    enum class TapAction { PageTap, ZoomIn, ZoomOut, TurnNext, TurnPrevious, None };

    // Width of the bands at the left and right edges that turn pages (and,
    // for double taps, of the margins around the zoom area).
    static constexpr qreal bandWidth = 48;

    explicit ReaderPaging(int pageCount);

    // The state's page count, or the document's when the state holds none.
    static int pageCountFor(const QVariant &statePageCount, int documentPageCount);
    // The page the first show opens on: a saved page clamped to [1, pageCount].
    static int firstShowPage(qint64 savedPage, int pageCount);
    // Slots of content: min(pageCount, 3).
    static int contentSlots(int pageCount);
    // The first and last live page while page is shown.
    static std::pair<int, int> window(int pageCount, int page);
    static int offsetSlot(int pageCount, int page);
    // What a tap (taps 1 or 2, fingers 1 or 2) at point means in a view of size.
    static TapAction tapAction(QPointF point, QSizeF size, int taps, int fingers);
    // Whether a one-finger double tap at point does what a single tap does
    // (in the side bands), so that a single tap there need not wait for a
    // second one.
    static bool doubleTapActsAsSingle(QPointF point, QSizeF size);

    int pageCount() const { return pageCount_; }
    // 0 before the first show.
    int currentPage() const { return currentPage_; }
    QList<int> livePages() const { return livePages_; }

    // Shows page; nothing for the page shown or one outside [1, pageCount].
    std::optional<Change> show(int page);
    // Starts a turn by tap (step +1 or -1) and answers the page it reaches;
    // nothing while a turn is under way, past either end or before a show.
    std::optional<int> beginTurn(int step);
    bool isTurning() const { return turnTarget_ != 0; }
    // Ends the turn under way and answers the page to show.
    std::optional<int> endTurn();
    // The live page whose slot starts at offsetX in content of slot width;
    // a swipe that stopped between slots gives none.
    std::optional<int> pageAtOffset(qreal offsetX, qreal slotWidth) const;
    // The slot of a live page; 0 when page is not live.
    int slotOf(int page) const;
    // Forgets the live pages, as when the screen's views are rebuilt.
    void reset();

private:
    int pageCount_ = 0;
    int currentPage_ = 0;
    int turnTarget_ = 0;
    QList<int> livePages_;
};
