#pragma once

#include <QPointF>

#include <memory>

namespace platform::map {

class Annotation;
class AnnotationView;
class MapView;

// What a map tells its holder. Every operation does nothing by default.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;

    // The view for an annotation, made or taken from
    // MapView::dequeueReusableAnnotationView; nullptr: the map's own (a plain
    // marker, or the location dot for the user's position).
    virtual AnnotationView *viewForAnnotation(MapView *, const std::shared_ptr<Annotation> &) { return nullptr; }
    virtual void didSelectAnnotationView(MapView *, AnnotationView *) {}
    virtual void didDeselectAnnotationView(MapView *, AnnotationView *) {}
    // A tap on the map that no control took: on empty map or on an annotation
    // view (after its selection), in the map's coordinates.
    virtual void didTapMap(MapView *, const QPointF &) {}
    // The visible region changed: at the end of each change (an animated one
    // at its end, a drag at its release, each wheel step).
    virtual void regionDidChange(MapView *, bool /*animated*/) {}
    // Every tile in view has been drawn or has failed.
    virtual void didFinishLoadingTiles(MapView *) {}
};

} // namespace platform::map
