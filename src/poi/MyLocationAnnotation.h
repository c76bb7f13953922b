#pragma once

#include "platform/map/UserLocationAnnotation.h"

// The user's position on the map panel: made at the first fix, moved by later ones.
using MyLocationAnnotation = platform::map::UserLocationAnnotation;
