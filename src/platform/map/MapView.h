#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/map/Coordinate.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/TileLayer.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::map {

class Annotation;
class AnnotationView;
class TileSource;

// A slippy map of our own: Web Mercator, continuous zoom, tiles of level
// floor(zoom) (the tile source may choose) drawn scaled, annotations as child
// views above the tiles and a logo above them. Drag pans; the wheel (with or
// without Ctrl), a pinch or a double-click zoom about the pointer.
class MapView : public QWidget {
    Q_OBJECT
public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    void setDelegate(MapViewDelegate *delegate) { delegate_ = delegate; }
    MapViewDelegate *delegate() const { return delegate_.get(); }

    // The deepest level the map can draw: there the world is 2^30 points a
    // side, so every point of it still has a widget position (a 32-bit
    // integer) wherever the view stands.
    static constexpr int kDeepestLevel = 22;
    // Region and zoom. The largest zoom is the setting MAP_MAX_ZOOM, from 0
    // to kDeepestLevel.
    static double maxZoom();
    double zoom() const { return zoom_; }
    // Keeps the point under anchor (map coordinates; the centre by default) in place.
    void setZoom(double zoom, bool animated = false);
    void setZoom(double zoom, const QPointF &anchor, bool animated = false);
    Coordinate centerCoordinate() const;
    // A centre (or region centre, or zoom) that is not finite is ignored.
    void setCenterCoordinate(const Coordinate &center, bool animated = false);
    // The visible region: the centre and the span of the view's edges.
    CoordinateRegion region() const;
    // Centres on the region's centre at the largest zoom at which its span
    // fits the view, at most maxZoom() (a zero span: maxZoom()). Spans over
    // 180 degrees of latitude or 360 of longitude count as those.
    void setRegion(const CoordinateRegion &region, bool animated = false);
    static double zoomForSpan(const CoordinateRegion &region, const QSizeF &viewSize);
    // Screen points per map point (the world being 2^28 map points wide).
    double zoomScale() const;

    QPointF pointForCoordinate(const Coordinate &coordinate) const;
    Coordinate coordinateForPoint(const QPointF &point) const;

    // Input: scrolling (drag) and zooming (wheel, pinch, double-click); both
    // on by default. Taps still select and reach the delegate.
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    bool isZoomEnabled() const { return zoomEnabled_; }

    // Tiles; none: plain ground.
    void setTileSource(std::shared_ptr<TileSource> source);
    const std::shared_ptr<TileSource> &tileSource() const { return tileSource_; }
    // The level of the tiles drawn now.
    int tileLevel() const;
    // Visible tiles still on their way.
    int pendingTileCount() const;

    // Annotations, compared by identity; adding one twice does nothing, nor
    // adding one whose coordinate is not finite.
    void addAnnotation(const std::shared_ptr<Annotation> &annotation);
    void addAnnotations(const QList<std::shared_ptr<Annotation>> &annotations);
    void removeAnnotation(const std::shared_ptr<Annotation> &annotation);
    void removeAnnotations(const QList<std::shared_ptr<Annotation>> &annotations);
    QList<std::shared_ptr<Annotation>> annotations() const;
    // Places the annotation's view again after its coordinate changed.
    void updateAnnotationPosition(const std::shared_ptr<Annotation> &annotation);
    // The view of an annotation on the map; nullptr for one not on it.
    AnnotationView *viewForAnnotation(const std::shared_ptr<Annotation> &annotation) const;
    // A view of a removed annotation, kept under its reuse identifier.
    AnnotationView *dequeueReusableAnnotationView(const QString &reuseIdentifier);

    // At most one annotation is selected. Selecting another deselects the
    // old one first; both tell the delegate.
    void selectAnnotation(const std::shared_ptr<Annotation> &annotation, bool animated = false);
    void deselectAnnotation(const std::shared_ptr<Annotation> &annotation, bool animated = false);
    QList<std::shared_ptr<Annotation>> selectedAnnotations() const;

    // A widget of the caller's kept above tiles and annotations at frame; the
    // map owns it from then on. A new logo replaces the old one.
    void setLogoView(QWidget *logo, const QRect &frame);
    QWidget *logoView() const { return logo_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Entry {
        std::shared_ptr<Annotation> annotation;
        QPointer<AnnotationView> view;
    };
    struct VisibleTile {
        TileKey key;
        // Where it is drawn, in the map's coordinates.
        QRectF frame;
    };

    // Every change of centre (unit point) and zoom goes through here.
    void moveTo(const QPointF &center, double zoom, bool animated);
    void notifyRegionChange(bool animated);
    // Places the views, asks for the tiles in view and draws again.
    void relayout();
    QList<VisibleTile> visibleTiles() const;
    void drawStandIn(QPainter &painter, const VisibleTile &tile);
    AnnotationView *defaultView(const std::shared_ptr<Annotation> &annotation);
    const Entry *entryOf(const std::shared_ptr<Annotation> &annotation) const;
    AnnotationView *annotationViewAt(const QPointF &point) const;

    foundation::WeakDelegate<MapViewDelegate> delegate_;
    QPointF center_{0.5, 0.5};
    double zoom_ = 2;
    // Where the last move ends: a recentring during a zoom's animation keeps that zoom.
    double zoomTarget_ = 2;
    bool scrollEnabled_ = true;
    bool zoomEnabled_ = true;
    std::shared_ptr<TileSource> tileSource_;
    std::unique_ptr<TileLayer> tiles_;
    std::vector<Entry> entries_;
    QHash<QString, QList<QPointer<AnnotationView>>> reusable_;
    std::shared_ptr<Annotation> selected_;
    QPointer<QWidget> logo_;
    // The press being followed: where it began and whether it became a drag.
    QPointF pressPoint_;
    QPointF lastDragPoint_;
    QPointer<AnnotationView> pressedView_;
    bool pressing_ = false;
    bool dragging_ = false;
};

} // namespace platform::map
