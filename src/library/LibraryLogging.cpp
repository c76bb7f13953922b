/*
 * Defines the library's logging category; only warnings and worse are shown by default.
 */
#include "library/LibraryLogging.h"

Q_LOGGING_CATEGORY(lcLibrary, "tujian.library", QtWarningMsg)
