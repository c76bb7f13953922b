#pragma once

#include "core/VKGuide.h"

#include <QVariant>

#include <memory>
#include <vector>

// Guides as they are when their archive is asked for, to be archived on
// another thread without copying every record on this one. Once a guide is in
// a list, only its state and delete mode change, and a guide without a zip
// address may be given one, all on the main thread (the tiles and the download
// list): the states are taken now, a guide without a zip address is copied
// now, the other fields are read from the shared records when the archive is
// made, and the delete mode is never archived.
class GuideArchiveSnapshot {
public:
    // On the main thread.
    explicit GuideArchiveSnapshot(const VKGuideList &guides);
    // The graph KeyedArchiver::objects made of the guides when the snapshot
    // was taken (a record listed twice is one object); on any thread.
    QVariant graph() const;

private:
    class StatedGuide;
    struct Entry {
        std::shared_ptr<const VKGuide> guide;
        qint32 state;
    };

    std::vector<Entry> entries_;
};
