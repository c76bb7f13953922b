#pragma once

#include <memory>

class VKGuide;

// Updating a downloaded guide, shared by the list screens, the update of all
// guides and the detail panel: every file of the old edition and its reader
// state go, and the catalogue's record re-enters the download list waiting
// (state 5), without the download limit's test.
class UpdateRoad {
public:
    // False, with nothing changed, when the catalogue no longer holds the
    // guide: there would be no record to download the new edition from.
    static bool updateGuide(const std::shared_ptr<VKGuide> &guide);
};
