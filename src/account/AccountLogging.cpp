/*
 * Defines the account logging category with Warning as its default threshold.
 */
#include "account/AccountLogging.h"

Q_LOGGING_CATEGORY(lcAccount, "tujian.account", QtWarningMsg)
