/*
 * Declares the core logging category, which shows warnings and above by default.
 */
#include "core/CoreLogging.h"

Q_LOGGING_CATEGORY(lcCore, "tujian.core", QtWarningMsg)
