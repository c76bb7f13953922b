/*
 * Test helpers for the map. NamedPin is a pin with a fixed coordinate and a title. MapEventLog is
 * a delegate that writes each callback it gets as a short string, in arrival order, so a test can
 * compare the whole sequence or count one kind. It makes annotation views only through the
 * optional viewFor function.
 */
#pragma once

#include "platform/map/Annotation.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapView.h"

#include <functional>
#include <string>
#include <vector>

// A pin with a name, for the map's tests.
class NamedPin : public platform::map::Annotation {
public:
    NamedPin(const platform::map::Coordinate &coordinate, QString name)
        : coordinate_(coordinate)
        , name_(std::move(name))
    {
    }
    platform::map::Coordinate coordinate() const override { return coordinate_; }
    QString title() const override { return name_; }

private:
    platform::map::Coordinate coordinate_;
    QString name_;
};

// A map delegate that writes what it hears to a log ("select A",
// "deselect A", "tap", "region", "tiles") and makes the views viewFor makes.
class MapEventLog : public platform::map::MapViewDelegate {
public:
    // Callbacks are appended in arrival order, and tests clear this between phases so setup moves
    // are not counted.
    std::vector<std::string> events;
    std::function<platform::map::AnnotationView *(platform::map::MapView *,
                                                  const std::shared_ptr<platform::map::Annotation> &)>
        viewFor;

    int count(const std::string &event) const
    {
        // Only exact matches count, so count("select") does not count "select A".
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    platform::map::AnnotationView *
    viewForAnnotation(platform::map::MapView *map,
                      const std::shared_ptr<platform::map::Annotation> &annotation) override
    {
        // With no viewFor set the map gets null, which leaves it to use its own default view.
        return viewFor ? viewFor(map, annotation) : nullptr;
    }
    void didSelectAnnotationView(platform::map::MapView *, platform::map::AnnotationView *view) override
    {
        // Reads the title through the view's annotation, so the view must hold a non-null
        // annotation. Pins in one test need distinct titles for their events to be told apart.
        events.push_back("select " + view->annotation()->title().toStdString());
    }
    void didDeselectAnnotationView(platform::map::MapView *, platform::map::AnnotationView *view) override
    {
        events.push_back("deselect " + view->annotation()->title().toStdString());
    }
    void didTapMap(platform::map::MapView *, const QPointF &) override { events.push_back("tap"); }
    void regionDidChange(platform::map::MapView *, bool) override { events.push_back("region"); }
    void didFinishLoadingTiles(platform::map::MapView *) override { events.push_back("tiles"); }
};
