#pragma once

#include <QString>

// Requests to the legacy place interface. Their answers are not read; while
// the device id cannot be read nothing is sent.
class PlaceInterface {
public:
    // Registers this device's push token (its text form).
    static void submitDevice(const QString &deviceToken);
    // Records a user action ("mailshare", "sinashare", "errorcheck") about a
    // guide; aboutId may be empty.
    static void addTrack(const QString &type, const QString &aboutId);
};
