#pragma once

#include <QString>

class QObject;

// A one-time picture laid over the whole window; a tap takes it away and
// records hideKey in the user defaults so it never shows again. Coach marks
// share one tag, so one shows at a time.
class CoachMark {
public:
    static constexpr int kTag = 10010;

    // Shows the picture named imageName over the key window unless hideKey is
    // recorded or a coach mark already shows. Taps count while context lives.
    static void showOnce(const QString &imageName, const QString &hideKey, const QObject *context,
                         const QString &objectName = {});
};
