#pragma once

#include <QString>

#include <optional>

// The time of a store's last refresh, kept as a date in the user defaults.
// The epoch stands for "never".
class UpdateStamp {
public:
    explicit UpdateStamp(QString key)
        : key_(std::move(key))
    {
    }

    // Milliseconds since the epoch; nothing when the default is not a date.
    std::optional<qint64> msSinceEpoch() const;
    void setNow() const;
    void setNever() const;

private:
    QString key_;
};
