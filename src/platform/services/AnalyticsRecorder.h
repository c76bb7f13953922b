#pragma once

#include <QString>

namespace platform::services {

// The usage-analytics stand-in: events and page times are appended as JSON
// lines to analytics.jsonl in the Caches folder. Nothing is sent anywhere.
class AnalyticsRecorder {
public:
    static void start(const QString &appKey, int policy, const QString &channel);
    static void event(const QString &name);
    static void event(const QString &name, const QString &label);
    // The end of a timed event whose start the caller left to the service:
    // recorded as it comes, with its label.
    static void endEvent(const QString &name, const QString &label);
    static void beginPage(const QString &name);
    // Records the time since the matching beginPage; an unmatched end is dropped.
    static void endPage(const QString &name);
    // The analytics service's own update check: only recorded.
    static void checkUpdate();
};

} // namespace platform::services
