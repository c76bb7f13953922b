/*
 * Gives the count's decimal digits when isShown accepts it, otherwise a null string.
 */
#include "core/ShownCount.h"

QString ShownCount::text(qint64 count, qint64 most)
{
    return isShown(count, most) ? QString::number(count) : QString();
}
