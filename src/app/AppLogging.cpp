/*
 * Defines the "tujian.app" category, which passes warnings and above by default.
 */
#include "app/AppLogging.h"

Q_LOGGING_CATEGORY(lcApp, "tujian.app", QtWarningMsg)
