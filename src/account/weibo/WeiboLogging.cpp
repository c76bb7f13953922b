/*
 * Defines lcWeibo, which shows warnings and above unless logging rules enable more.
 */
#include "account/weibo/WeiboLogging.h"

Q_LOGGING_CATEGORY(lcWeibo, "tujian.weibo", QtWarningMsg)
