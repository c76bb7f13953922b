#pragma once

#include "platform/net/ImageCache.h"

#include <QPixmap>
#include <QString>

class QLabel;

// The POI screens name their pictures as files ("poi_add_comment.png"); our
// images go by their base names. Users' photos show over one placeholder.
class PoiImages {
public:
    static QString baseName(const QString &fileName);
    static QPixmap named(const QString &fileName);
    // A user's photo over the POI placeholder: only a web address is fetched,
    // any other keeps the placeholder, also against a fetch the view began
    // for an earlier address.
    static void showPhoto(QLabel *view, const QString &address,
                          platform::net::ImageCache::Decode decode = platform::net::ImageCache::Decode::Whole);
};
