/*
 * Defines the five categories declared in Logging.h, each logging warnings and worse by default.
 */
#include "platform/foundation/Logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "tujian.foundation", QtWarningMsg)
Q_LOGGING_CATEGORY(lcServices, "tujian.services", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNet, "tujian.net", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "tujian.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMap, "tujian.map", QtWarningMsg)
