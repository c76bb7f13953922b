#pragma once

#include <QLoggingCategory>

// Warnings only until QT_LOGGING_RULES turns on "tujian.account.debug".
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
