#pragma once

#include "poi/PoiListEntry.h"

#include <QObject>
#include <QPointer>

#include <optional>

class VKMapViewController;

// The map and POI panels the reader slides in over itself from its map
// button and its pages' links, each on a backdrop of its own, onto the panel
// stack, which owns them.
class ReaderPanels : public QObject {
    Q_OBJECT
public:
    // Every POI of the guide, titled with the guide's name.
    void openMap(const PoiList &entries, const QString &guideName);
    void openMapOnPoi(const PoiInfo &poiInfo);
    void openPoiPanel(qint32 poiId, const std::optional<PoiInfo> &poiInfo);
    // The map's backdrop tapped.
    void removeMap();

private:
    VKMapViewController *makeMapPanel();

    QPointer<VKMapViewController> vkMapVC_;
};
