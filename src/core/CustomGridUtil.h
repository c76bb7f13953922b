#pragma once

#include <QVariantMap>

#include <optional>

// Reads the older edition's download list, "downLoad.plist" in the catlog
// folder, for the one-time migration.
class CustomGridUtil {
public:
    static CustomGridUtil &sharedInstance();

    // The legacy dictionary (entry dictionaries under keys that mean
    // nothing); nothing while the file is missing or unreadable. Once read,
    // it is kept.
    std::optional<QVariantMap> getMutableArray();

private:
    CustomGridUtil() = default;

    std::optional<QVariantMap> legacyList_;
};
