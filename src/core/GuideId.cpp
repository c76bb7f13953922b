/*
 * Builds guide ids from QVariant values, turning non-numbers read from archives into a default id,
 * and writes ids to debug output as GuideId(<text>), or as GuideId((null)) when the id is not
 * valid.
 */
#include "core/GuideId.h"

#include "platform/foundation/Value.h"

GuideId GuideId::fromValue(const QVariant &value)
{
    return GuideId(platform::foundation::intValue(value));
}

GuideId GuideId::fromArchived(const QVariant &value)
{
    return platform::foundation::isNumber(value) ? fromValue(value) : GuideId();
}

QString GuideId::description() const
{
    return valid_ ? text() : QStringLiteral("(null)");
}

QDebug operator<<(QDebug debug, GuideId id)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "GuideId(" << id.description() << ')';
    return debug;
}
