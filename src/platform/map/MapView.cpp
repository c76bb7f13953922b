/*
 * Draws a map of square tiles and places annotation views over it. A centre on the unit square (x
 * wrapped, y clamped to [0, 1]) and a fractional zoom decide everything on screen. moveTo changes
 * them at once or through an animation. relayout then moves the annotation views, tells the tile
 * layer which tiles are wanted, and repaints. paintEvent draws whatever images the layer holds and
 * fills gaps from neighbouring levels. Left-button drags pan, taps select, and the wheel,
 * double-click and gestures zoom about a point through setZoom; the delegate hears of region
 * changes, selection, taps and finished tile loads.
 */
#include "platform/map/MapView.h"

#include "platform/map/Annotation.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapProjection.h"
#include "platform/map/TileCache.h"
#include "platform/map/TileLayer.h"
#include "platform/map/TileSource.h"
#include "platform/services/Settings.h"
#include "platform/ui/Animation.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform::map {

namespace {

// Painted under the tiles, so it shows wherever no tile image is held and beyond the world's top
// and bottom edges.
const QColor kGround(242, 239, 233);
// The length of an animated region move, handed to ui::Animation.
constexpr double kRegionSeconds = 0.3;
// Zoom levels per wheel notch (120 eighths of a degree) and per double-click.
constexpr double kWheelZoomStep = 1.0;
constexpr double kDoubleClickZoomStep = 1.0;

// x wrapped into [0, 1).
double wrapped(double x)
{
    // For example, 1.25 gives 0.25 and -0.25 gives 0.75.
    return x - std::floor(x);
}

// The shortest signed way around the world from one x to another.
double wrappedDelta(double from, double to)
{
    // From 0.9 to 0.1: wrapped(-0.8) = 0.2, so the move is 0.2 eastwards across the antimeridian.
    // From 0.1 to 0.9 the result is -0.2. Exactly half a world stays +0.5.
    double delta = wrapped(to - from);
    return delta > 0.5 ? delta - 1.0 : delta;
}

} // namespace

// The tile layer calls the first callback for each loaded tile, which repaints, and the second,
// which is forwarded to the delegate's didFinishLoadingTiles.
MapView::MapView(QWidget *parent)
    : QWidget(parent)
    , tiles_(std::make_unique<TileLayer>(
          TileCache::shared(), [this](const TileKey &) { update(); },
          [this] {
              if (auto *d = delegate())
                  d->didFinishLoadingTiles(this);
          }))
{
    // paintEvent fills the whole rectangle first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without the grab, pinch gestures would never reach event() as QEvent::Gesture.
    grabGesture(Qt::PinchGesture);
}

MapView::~MapView() = default;

double MapView::maxZoom()
{
    // Read through Settings on every call, from MAP_MAX_ZOOM between 0 and kDeepestLevel.
    return double(services::Settings::intValue(QStringLiteral("MAP_MAX_ZOOM"), 0, kDeepestLevel));
}

void MapView::setZoom(double zoom, bool animated)
{
    // Anchoring at the middle keeps the centre coordinate where it is.
    setZoom(zoom, QPointF(width() / 2.0, height() / 2.0), animated);
}

void MapView::setZoom(double zoom, const QPointF &anchor, bool animated)
{
    // A NaN zoom passes through the clamp unchanged, and moveTo then drops it.
    const double newZoom = std::clamp(zoom, 0.0, maxZoom());
    const QPointF fromMiddle = anchor - QPointF(width() / 2.0, height() / 2.0);
    // This finds the unit point under the anchor at the current zoom_, then picks the centre that
    // puts it under the anchor again at the new zoom. For an anchor 100 points right of the
    // middle, zoom 0 to 1 moves the centre east by 100/256 − 100/512 ≈ 0.195.
    const QPointF underAnchor = center_ + fromMiddle / MapProjection::worldSize(zoom_);
    moveTo(underAnchor - fromMiddle / MapProjection::worldSize(newZoom), newZoom, animated);
}

Coordinate MapView::centerCoordinate() const
{
    return MapProjection::coordinate(center_);
}

void MapView::setCenterCoordinate(const Coordinate &center, bool animated)
{
    // Not finite, a latitude would still land on the world's edge.
    if (!center.isFinite())
        return;
    // Passing zoomTarget_ rather than zoom_ means a centre change during an animated zoom still
    // ends at the zoom that was asked for.
    moveTo(MapProjection::unitPoint(center), zoomTarget_, animated);
}

CoordinateRegion MapView::region() const
{
    const Coordinate topLeft = coordinateForPoint({0, 0});
    const Coordinate bottomRight = coordinateForPoint(QPointF(width(), height()));
    // The longitude span comes from the width and is capped at 360, since a wide view at a low
    // zoom shows the world more than once. For example, 512 points at zoom 0 would otherwise give
    // 720.
    const double longitudes = std::min(360.0, width() / MapProjection::worldSize(zoom_) * 360.0);
    // The latitude span is measured between the top and bottom edges, which coordinateForPoint
    // clamps to the world's edge.
    return {centerCoordinate(), {topLeft.latitude - bottomRight.latitude, longitudes}};
}

void MapView::setRegion(const CoordinateRegion &region, bool animated)
{
    if (!region.center.isFinite())
        return;
    // Only the centre is checked here; zoomForSpan absorbs spans that are zero, negative or NaN.
    moveTo(MapProjection::unitPoint(region.center), zoomForSpan(region, size()), animated);
}

double MapView::zoomForSpan(const CoordinateRegion &region, const QSizeF &viewSize)
{
    // Not above 0 (NaN included) counts as no span.
    const auto span = [](double delta, double most) { return delta > 0 ? std::min(delta, most) : 0.0; };
    const double longitudes = span(std::abs(region.span.longitudeDelta), 360.0);
    const double latitudes = span(std::abs(region.span.latitudeDelta), 180.0);
    // The view is centred on the centre, which on the projection need not lie
    // halfway between the edges: the farther edge sets the height.
    const auto y = [&region](double latitude) {
        return MapProjection::unitPoint({region.center.latitude + latitude, 0}).y();
    };
    // With a span of 90 latitudes centred at 60 degrees, the northern half reaches the clamp at
    // kMaxLatitude, so the southern half (farther on the projection) sets halfHeight.
    const double middle = y(0);
    const double halfHeight = std::max(middle - y(latitudes / 2), y(-latitudes / 2) - middle);
    // Starting from maxZoom means a region with no span, or an empty view, zooms fully in.
    double zoom = maxZoom();
    const auto fit = [&zoom](double points, double unitSpan) {
        if (unitSpan > 0 && points > 0)
            zoom = std::min(zoom, std::log2(points / (MapProjection::kTileSize * unitSpan)));
    };
    // A 90-degree span in 512 points: unit span 0.25, log2(512 / (256 · 0.25)) = 3.
    fit(viewSize.width(), longitudes / 360.0);
    fit(viewSize.height(), 2 * halfHeight);
    // A span wider than the view can show at zoom 0 gives a negative log, which is raised to 0
    // here.
    return std::clamp(zoom, 0.0, maxZoom());
}

double MapView::zoomScale() const
{
    // This is 1 at zoom 20 and halves with each level below it; it is the scale handed to the tile
    // source.
    return std::exp2(zoom_ - 20.0);
}

QPointF MapView::pointForCoordinate(const Coordinate &coordinate) const
{
    const QPointF unit = MapProjection::unitPoint(coordinate);
    const double world = MapProjection::worldSize(zoom_);
    // The wrapped x places each annotation on the copy of the world nearest the centre. With the
    // centre at x 0.95 and an annotation at 0.05, the offset is +0.1 world, not -0.9.
    return {wrappedDelta(center_.x(), unit.x()) * world + width() / 2.0,
            (unit.y() - center_.y()) * world + height() / 2.0};
}

Coordinate MapView::coordinateForPoint(const QPointF &point) const
{
    const double world = MapProjection::worldSize(zoom_);
    const double x = wrapped(center_.x() + (point.x() - width() / 2.0) / world);
    // Points above or below the world give the edge latitude rather than an extrapolated one.
    const double y = std::clamp(center_.y() + (point.y() - height() / 2.0) / world, 0.0, 1.0);
    return MapProjection::coordinate({x, y});
}

void MapView::setTileSource(std::shared_ptr<TileSource> source)
{
    // The source is kept here for its level choice and alpha, and given to the layer to load from.
    // relayout then asks for the new source's tiles.
    tileSource_ = source;
    tiles_->setSource(std::move(source));
    relayout();
}

int MapView::tileLevel() const
{
    const int below = MapProjection::wholeNumber(std::floor(zoom_));
    // At zoom 3.4, a source asking for level 7 is held to 4 (floor + 1); without a source the
    // floor, 3, is used.
    const int level = tileSource_ ? tileSource_->levelForZoomScale(zoomScale()) : below;
    // A level far above the zoom would ask for tiles by the thousand.
    return std::clamp(level, 0, std::min(below + 1, static_cast<int>(maxZoom())));
}

int MapView::pendingTileCount() const
{
    return tiles_->pendingCount();
}

QList<MapView::VisibleTile> MapView::visibleTiles() const
{
    QList<VisibleTile> visible;
    // No source or an empty view gives no tiles.
    if (!tileSource_ || width() <= 0 || height() <= 0)
        return visible;
    const int z = tileLevel();
    // At level z there are n tiles along each side; level 3 gives 8.
    const int n = 1 << z;
    const double world = MapProjection::worldSize(zoom_);
    // A tile's on-screen size is 256 only when the level equals the zoom; zoom 3.5 at level 3
    // gives 256 · 2^3.5 / 8 ≈ 362 points.
    const double tile = world / n;
    // The top-left corner in unit coordinates; its x may lie below 0 or the right edge past 1 when
    // the world repeats.
    const QPointF topLeft = center_ - QPointF(width() / 2.0, height() / 2.0) / world;
    // Columns are left unwrapped, so they can be negative or at least n; rows are clamped to the
    // world.
    const int firstX = MapProjection::wholeNumber(std::floor(topLeft.x() * n));
    const int lastX = MapProjection::wholeNumber(std::ceil((topLeft.x() + width() / world) * n)) - 1;
    const int firstY = std::max(0, MapProjection::wholeNumber(std::floor(topLeft.y() * n)));
    const int lastY = std::min(n - 1, MapProjection::wholeNumber(std::ceil((topLeft.y() + height() / world) * n)) - 1);
    for (int y = firstY; y <= lastY; ++y) {
        // At the lowest zooms the world shows more than once side by side.
        for (int x = firstX; x <= lastX; ++x) {
            // The frame uses the unwrapped column, so a repeated world is drawn at its true place
            // on screen.
            const QRectF frame((x / double(n) - topLeft.x()) * world, (y / double(n) - topLeft.y()) * world, tile,
                               tile);
            // The key's column is reduced modulo n, so column -1 with n = 4 loads tile 3.
            visible.append({{((x % n) + n) % n, y, z}, frame});
        }
    }
    return visible;
}

void MapView::moveTo(const QPointF &center, double zoom, bool animated)
{
    // A centre or zoom that is not finite leads nowhere: the map stays.
    if (!std::isfinite(center.x()) || !std::isfinite(center.y()) || !std::isfinite(zoom))
        return;
    // The target is wrapped and clamped, and zoomTarget_ is set before animating, so calls made
    // mid-animation read the destination.
    const QPointF target(wrapped(center.x()), std::clamp(center.y(), 0.0, 1.0));
    zoomTarget_ = zoom;
    // Without animation, or with animations turned off, the map jumps and notifies at once; the
    // caller's animated flag is still passed on.
    if (!animated || !ui::Animation::isEnabled()) {
        center_ = target;
        zoom_ = zoom;
        relayout();
        notifyRegionChange(animated);
        return;
    }
    const QPointF from = center_;
    // The path takes the short way round the antimeridian; each step wraps x again.
    const QPointF way(wrappedDelta(from.x(), target.x()), target.y() - from.y());
    const double fromZoom = zoom_;
    ui::Animation(kRegionSeconds)
        .track(this, "region",
               [this, from, way, fromZoom, zoom](qreal progress) {
                   // Centre and zoom level both move linearly with progress, and every step relays
                   // the views and tiles.
                   center_ = QPointF(wrapped(from.x() + way.x() * progress), from.y() + way.y() * progress);
                   zoom_ = fromZoom + (zoom - fromZoom) * progress;
                   relayout();
               })
        // The pan runs to its end even when the map has gone meanwhile (its panel closed).
        .start([self = QPointer(this)] {
            if (self)
                self->notifyRegionChange(true);
        });
}

void MapView::notifyRegionChange(bool animated)
{
    if (auto *d = delegate())
        d->regionDidChange(this, animated);
}

void MapView::relayout()
{
    // Views are placed before tiles are requested; entries whose view has been deleted elsewhere
    // are skipped.
    for (const Entry &entry : entries_) {
        if (entry.view)
            entry.view->placeAt(pointForCoordinate(entry.annotation->coordinate()));
    }
    QList<TileKey> wanted;
    for (const VisibleTile &tile : visibleTiles())
        wanted.append(tile.key);
    // The list can hold the same key more than once when the world shows repeatedly across the
    // view.
    tiles_->want(wanted);
    update();
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The ground is painted before the opacity is set, so only tiles take the source's alpha.
    painter.fillRect(rect(), kGround);
    if (!tileSource_)
        return;
    painter.setOpacity(tileSource_->alpha());
    const QList<VisibleTile> tiles = visibleTiles();
    // At a whole zoom tiles of the usual size are drawn pixel for pixel, without filtering.
    const bool natural = !tiles.isEmpty() && std::abs(tiles.front().frame.width() - MapProjection::kTileSize) < 1e-6;
    const QSize naturalSize(MapProjection::kTileSize, MapProjection::kTileSize);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !natural);
    for (const VisibleTile &tile : tiles) {
        if (const QImage *image = tiles_->image(tile.key); image && natural && image->size() == naturalSize)
            painter.drawImage(tile.frame.topLeft().toPoint(), *image);
        else if (image)
            painter.drawImage(tile.frame, *image);
        else
            drawStandIn(painter, tile);
    }
}

void MapView::drawStandIn(QPainter &painter, const VisibleTile &tile)
{
    // A held tile of a lower level, its part for this tile scaled up.
    for (int up = 1; up <= tile.key.z; ++up) {
        // For tile (5, 3, 3): up = 1 gives parent (2, 1, 2), whose bottom-right half-by-half part
        // (x & 1 = 1, y & 1 = 1) is drawn. up = 2 gives (1, 0, 1) and the part at column 1, row 3
        // of its quarters.
        const TileKey parent{tile.key.x >> up, tile.key.y >> up, tile.key.z - up};
        if (const QImage *image = tiles_->image(parent)) {
            const double part = double(image->width()) / (1 << up);
            const int mask = (1 << up) - 1;
            const QRectF source((tile.key.x & mask) * part, (tile.key.y & mask) * part, part, part);
            painter.drawImage(tile.frame, *image, source);
            // The nearest held ancestor wins; farther ones are not tried.
            return;
        }
    }
    // Else the held tiles of the next level, each in its quarter.
    const QSizeF quarter = tile.frame.size() / 2;
    for (int i = 0; i < 4; ++i) {
        const TileKey child{tile.key.x * 2 + i % 2, tile.key.y * 2 + i / 2, tile.key.z + 1};
        if (const QImage *image = tiles_->image(child))
            painter.drawImage(
                QRectF(tile.frame.topLeft() + QPointF(i % 2 * quarter.width(), i / 2 * quarter.height()), quarter),
                *image);
    }
}

void MapView::resizeEvent(QResizeEvent *)
{
    // A new size changes both which tiles are visible and where the views stand.
    relayout();
}

void MapView::addAnnotation(const std::shared_ptr<Annotation> &annotation)
{
    // One that stands nowhere (a coordinate not finite) has no place on the map.
    if (!annotation || entryOf(annotation) || !annotation->coordinate().isFinite())
        return;
    // The delegate gets the first chance to supply a view; the map's default view is used when it
    // returns none.
    AnnotationView *view = delegate() ? delegate()->viewForAnnotation(this, annotation) : nullptr;
    if (!view)
        view = defaultView(annotation);
    // A reused view arrives with no annotation, because removeAnnotation clears it.
    view->setAnnotation(annotation);
    view->setParent(this);
    entries_.push_back({annotation, view});
    view->placeAt(pointForCoordinate(annotation->coordinate()));
    view->show();
    // Each new view goes above the earlier ones, and the logo is raised again so it stays on top.
    view->raise();
    if (logo_)
        logo_->raise();
}

AnnotationView *MapView::defaultView(const std::shared_ptr<Annotation> &annotation)
{
    // The empty reuse identifier means removal deletes this view rather than queueing it.
    auto *view = new AnnotationView(annotation, QString(), this);
    if (annotation->isUserLocation()) {
        view->setImage(AnnotationView::userLocationImage());
    } else {
        view->setImage(AnnotationView::markerImage());
        // The marker's tip on the coordinate.
        view->setCenterOffset({0, -view->contentSize().height() / 2.0});
    }
    return view;
}

void MapView::addAnnotations(const QList<std::shared_ptr<Annotation>> &annotations)
{
    for (const auto &annotation : annotations)
        addAnnotation(annotation);
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation> &annotation)
{
    // Annotations match by pointer identity, not by equal contents.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry &entry) { return entry.annotation == annotation; });
    if (it == entries_.end())
        return;
    // The view is copied before erase, which invalidates the iterator.
    QPointer<AnnotationView> view = it->view;
    entries_.erase(it);
    // Removing the selected annotation clears the selection without a didDeselect callback to the
    // delegate.
    if (selected_ == annotation)
        selected_.reset();
    if (!view)
        return;
    view->hide();
    view->setSelected(false);
    view->setAnnotation(nullptr);
    // A view with a reuse identifier stays a hidden child of the map, queued for
    // dequeueReusableAnnotationView.
    if (view->reuseIdentifier().isEmpty())
        view->deleteLater();
    else
        reusable_[view->reuseIdentifier()].append(view);
}

void MapView::removeAnnotations(const QList<std::shared_ptr<Annotation>> &annotations)
{
    for (const auto &annotation : annotations)
        removeAnnotation(annotation);
}

QList<std::shared_ptr<Annotation>> MapView::annotations() const
{
    QList<std::shared_ptr<Annotation>> all;
    for (const Entry &entry : entries_)
        all.append(entry.annotation);
    return all;
}

void MapView::updateAnnotationPosition(const std::shared_ptr<Annotation> &annotation)
{
    // This does nothing when the annotation is not on this map or its view is gone.
    if (AnnotationView *view = viewForAnnotation(annotation))
        view->placeAt(pointForCoordinate(annotation->coordinate()));
}

const MapView::Entry *MapView::entryOf(const std::shared_ptr<Annotation> &annotation) const
{
    for (const Entry &entry : entries_) {
        if (entry.annotation == annotation)
            return &entry;
    }
    return nullptr;
}

AnnotationView *MapView::viewForAnnotation(const std::shared_ptr<Annotation> &annotation) const
{
    const Entry *entry = entryOf(annotation);
    return entry ? entry->view.data() : nullptr;
}

AnnotationView *MapView::dequeueReusableAnnotationView(const QString &reuseIdentifier)
{
    // operator[] creates an empty queue for an unknown identifier. takeLast hands out the most
    // recently queued view, dropping entries whose view was deleted meanwhile.
    QList<QPointer<AnnotationView>> &queue = reusable_[reuseIdentifier];
    while (!queue.isEmpty()) {
        if (AnnotationView *view = queue.takeLast())
            return view;
    }
    return nullptr;
}

void MapView::selectAnnotation(const std::shared_ptr<Annotation> &annotation, bool)
{
    // Only one annotation is selected at a time; selecting it again does nothing, and it must have
    // a view on this map.
    if (!annotation || annotation == selected_)
        return;
    AnnotationView *view = viewForAnnotation(annotation);
    if (!view)
        return;
    if (selected_)
        deselectAnnotation(selected_);
    selected_ = annotation;
    view->setSelected(true);
    if (auto *d = delegate())
        d->didSelectAnnotationView(this, view);
}

void MapView::deselectAnnotation(const std::shared_ptr<Annotation> &given, bool)
{
    // A copy: the caller may pass selected_ itself.
    const std::shared_ptr<Annotation> annotation = given;
    if (!annotation || annotation != selected_)
        return;
    // The selection is cleared before the view lookup, so it ends even when the view is gone,
    // though then without a callback.
    selected_.reset();
    AnnotationView *view = viewForAnnotation(annotation);
    if (!view)
        return;
    view->setSelected(false);
    if (auto *d = delegate())
        d->didDeselectAnnotationView(this, view);
}

QList<std::shared_ptr<Annotation>> MapView::selectedAnnotations() const
{
    if (selected_)
        return {selected_};
    return {};
}

void MapView::setLogoView(QWidget *logo, const QRect &frame)
{
    // Replacing the logo deletes the old one, passing the same widget again only re-places it, and
    // null removes it. The map owns the logo through setParent.
    if (logo_ && logo_ != logo)
        delete logo_;
    logo_ = logo;
    if (!logo)
        return;
    logo->setParent(this);
    logo->setGeometry(frame);
    logo->show();
    logo->raise();
}

AnnotationView *MapView::annotationViewAt(const QPointF &point) const
{
    // Walking up from the deepest child means a press on a view's own content counts as a press on
    // that view, as long as it is a direct child of this map.
    for (QWidget *widget = childAt(point.toPoint()); widget && widget != this; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<AnnotationView *>(widget); view && view->parentWidget() == this)
            return view;
    }
    return nullptr;
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons are ignored, so they pass on to the parent widget.
        event->ignore();
        return;
    }
    pressing_ = true;
    dragging_ = false;
    pressPoint_ = lastDragPoint_ = event->position();
    // The press point is kept for the drag threshold, and the pressed view for selecting on
    // release.
    pressedView_ = annotationViewAt(event->position());
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!pressing_ || !scrollEnabled_)
        return;
    const QPointF point = event->position();
    // The threshold counts from the press point; once past it, every move pans.
    if (!dragging_ && (point - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    // The pointer's movement since the last event is converted to unit distance: 256 points at
    // zoom 0 is one whole world.
    const QPointF moved = (point - lastDragPoint_) / MapProjection::worldSize(zoom_);
    lastDragPoint_ = point;
    center_ = QPointF(wrapped(center_.x() - moved.x()), std::clamp(center_.y() - moved.y(), 0.0, 1.0));
    // No region notice is sent while dragging; it comes once, at release.
    relayout();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!pressing_ || event->button() != Qt::LeftButton)
        return;
    pressing_ = false;
    // A drag ends with one region notice and never counts as a tap.
    if (dragging_) {
        dragging_ = false;
        notifyRegionChange(false);
        return;
    }
    // A tap on a view selects its annotation, and a tap elsewhere deselects. Either way the
    // delegate then hears of the tap.
    if (pressedView_ && pressedView_->annotation())
        selectAnnotation(pressedView_->annotation());
    else if (selected_)
        deselectAnnotation(selected_);
    if (auto *d = delegate())
        d->didTapMap(this, event->position());
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click starts no tap of its own.
    pressing_ = false;
    // The floor lands on the next whole level: 3.4 gives 4, and 3.0 gives 4.
    if (event->button() == Qt::LeftButton && zoomEnabled_)
        setZoom(std::floor(zoom_ + kDoubleClickZoomStep), event->position(), true);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!zoomEnabled_) {
        event->ignore();
        return;
    }
    // angleDelta is preferred. pixelDelta is used with the same scale, so 120 of either is one
    // level and -60 is half a level out. Wheel zooms are not animated.
    const QPoint delta = event->angleDelta().isNull() ? event->pixelDelta() : event->angleDelta();
    if (delta.y() != 0)
        setZoom(zoom_ + delta.y() / 120.0 * kWheelZoomStep, event->position());
}

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture && zoomEnabled_) {
            // The value is a relative magnification: 1 doubles the scale for +1 level, and -0.5
            // halves it for -1.
            setZoom(zoom_ + std::log2(1.0 + gesture->value()), gesture->position());
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture)); pinch && zoomEnabled_) {
            const double factor = pinch->scaleFactor();
            // The factor is turned into levels by log2, so 2 adds one. A factor that is not
            // positive is skipped but still accepted, and the centre is mapped from global
            // coordinates.
            if (factor > 0)
                setZoom(zoom_ + std::log2(factor), mapFromGlobal(pinch->centerPoint()));
            gestures->accept(pinch);
            return true;
        }
    }
    // Every other event, including gestures while zooming is off, goes to QWidget.
    return QWidget::event(event);
}

} // namespace platform::map
