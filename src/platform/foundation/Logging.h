#pragma once

#include <QLoggingCategory>

// One category per platform folder; each shows warnings only until QT_LOGGING_RULES
// turns its debug lines on (e.g. QT_LOGGING_RULES="tujian.net.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcServices)
Q_DECLARE_LOGGING_CATEGORY(lcNet)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcMap)
