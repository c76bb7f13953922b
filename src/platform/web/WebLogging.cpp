/*
 * Defines the web views' logging category, which shows warnings and worse by default.
 */
#include "platform/web/WebLogging.h"

Q_LOGGING_CATEGORY(lcWeb, "tujian.web", QtWarningMsg)
