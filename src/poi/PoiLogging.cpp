/*
 * Defines the POI logging category; messages below warning are off by default.
 */
#include "poi/PoiLogging.h"

Q_LOGGING_CATEGORY(lcPoi, "tujian.poi", QtWarningMsg)
