/*
 * Reads and writes one date under key_ in the standard user defaults: setNow stores the clock's
 * current time, setNever stores the epoch in UTC, and msSinceEpoch then answers 0 for never.
 */
#include "core/UpdateStamp.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>

using platform::foundation::UserDefaults;

std::optional<qint64> UpdateStamp::msSinceEpoch() const
{
    const QVariant value = UserDefaults::standard().object(key_);
    if (value.metaType().id() != QMetaType::QDateTime)
        return std::nullopt;
    return value.toDateTime().toMSecsSinceEpoch();
}

void UpdateStamp::setNow() const
{
    UserDefaults::standard().setObject(key_, platform::foundation::Clock::now());
}

void UpdateStamp::setNever() const
{
    UserDefaults::standard().setObject(key_, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}
