/*
 * Defines the reader's logging category, which by default lets through only warnings and worse.
 */
#include "reader/ReaderLogging.h"

Q_LOGGING_CATEGORY(lcReader, "tujian.reader", QtWarningMsg)
