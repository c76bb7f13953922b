#include "core/CommentDate.h"

#include <QDateTime>

namespace {

// 2000-01-01 and 2100-01-01, UTC.
constexpr double kEarliest = 946684800;
constexpr double kLatest = 4102444800;

} // namespace

QString CommentDate::text(std::optional<double> secondsSince1970)
{
    // Written so that a NaN is outside too.
    if (!secondsSince1970 || !(*secondsSince1970 >= kEarliest && *secondsSince1970 < kLatest))
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(*secondsSince1970)).toString(QStringLiteral("yyyy-MM-dd"));
}
