#pragma once

namespace platform::map {

// Hands directions to a point over to the web map page: "<MAP_PAGE_URL>/?q=LAT,LNG"
// opened outside the program. False when it could not be opened.
bool openDirections(double latitude, double longitude);

} // namespace platform::map
