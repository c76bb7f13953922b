#pragma once

#include "content/Catalog.h"

namespace guideserver {

// The catalogue the server publishes: a dozen city guides in four
// categories, with their POIs, page plans, promoted topics and other apps.
Catalog sampleCatalog();

} // namespace guideserver
