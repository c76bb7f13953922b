#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform::foundation {
class JsonValue;
}

struct PoiListEntry;

// A guide's POIs in the order of its "poi_list.json". Every copy of a list
// shares the entries themselves.
using PoiList = QList<std::shared_ptr<const PoiListEntry>>;

// The string-keyed record by which the reader, the map and the POI panel hand
// one POI to each other: "poiId", "cateid", "lat", "lng", and "_chineseTitle"
// and "_englishTitle" when the POI has those names.
using PoiInfo = QMap<QString, QString>;

// One point of interest of a guide's POI list.
struct PoiListEntry {
    qint32 poiId = 0;
    qint32 cateId = 0;
    std::optional<QString> chineseName;
    std::optional<QString> englishName;
    std::optional<QString> categoryName;
    // Single precision, as the file's coordinates are kept everywhere; widened
    // only where a map coordinate is made.
    float lat = 0;
    float lng = 0;

    bool operator==(const PoiListEntry &) const = default;

    // An element of the file's array. Numbers may come as numbers or as texts
    // with a leading number; anything else, or nothing, reads as 0 (numbers) or
    // as no name.
    static PoiListEntry fromJson(const platform::foundation::JsonValue &element);

    PoiInfo poiInfoDictionary() const;

    // A POI id or category as the POI records read one: a number, or the
    // leading integer of a text, held to 32 bits; anything else gives 0.
    static qint32 integerOf(const QVariant &value);
    // A latitude or longitude as the POI records read one: a number, or the
    // leading number of a text, as a float. Past the float's range, and a text
    // "nan" or "inf" as the info dictionary writes such a value, it reads as
    // NaN, which no map takes.
    static float floatOf(const QVariant &value);

    // The first entry of list whose id is poiId; null when there is none.
    static std::shared_ptr<const PoiListEntry> firstWithId(const PoiList &list, qint32 poiId);
};
