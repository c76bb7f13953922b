#pragma once

#include "core/VKGuide.h"
#include "core/VKGuideData.h"
#include "platform/net/DiskCache.h"

#include <QByteArray>

#include <functional>
#include <memory>

// Guides 1 to count, each with its tile cover (cover(id)'s bytes) in the image
// cache on disk, at an address no server answers, listed as the catalogue.
inline VKGuideList listCoveredGuides(int count, const std::function<QByteArray(int id)> &cover)
{
    const platform::net::DiskCache images(QStringLiteral("images"));
    VKGuideList guides;
    for (int id = 1; id <= count; ++id) {
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = id;
        guide->guideName = QStringLiteral("途笺城市%1").arg(id);
        guide->guideCoverImage = QStringLiteral("http://127.0.0.1:9/covers/%1").arg(id);
        guide->guideCoverUpdateTime = 3;
        guide->guideSize = 12.5;
        guide->guideUpdateTime = 1370000000;
        images.write(guide->tileCoverUrl(), cover(id));
        guides << guide;
    }
    VKGuideData::sharedInstance().refreshDataWithArray(guides);
    return guides;
}
