#pragma once

#include "content/Catalog.h"

namespace guideserver {

// The catalogue the server publishes: a dozen city guides in four
// categories, with their POIs, page plans, promoted topics, other apps and the
// advertisement strip.
Catalog sampleCatalog();

} // namespace guideserver
