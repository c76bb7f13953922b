/*
 * Reduces guides and categories to their numeric ids, so tests can compare record lists by id and
 * order.
 */
#pragma once

#include "core/VKGuide.h"
#include "core/VKGuideCategory.h"
#include "platform/foundation/Value.h"

#include <QList>

#include <memory>

inline qint64 idOf(const VKGuide &guide)
{
    return guide.guideId.value();
}
inline qint64 idOf(const VKGuideCategory &category)
{
    // The category id is held as a generic value and read as an integer through intValue.
    return platform::foundation::intValue(category.categoryId);
}

// The ids of a list of records, in order.
template <class Record>
QList<qint64> idsOf(const QList<std::shared_ptr<Record>> &records)
{
    QList<qint64> ids;
    for (const auto &record : records)
        ids.append(idOf(*record));
    return ids;
}
