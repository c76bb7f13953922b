#pragma once

#include <QLoggingCategory>

// Warnings only until QT_LOGGING_RULES turns on "tujian.weibo.debug". Lines
// name paths and outcomes, never a code, a token or a secret.
Q_DECLARE_LOGGING_CATEGORY(lcWeibo)
