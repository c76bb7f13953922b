/*
 * Reads a Content-Length value as a comma-separated list of counts, and keeps it only when every
 * part is a count and all the counts agree.
 */
#include "platform/net/ContentLength.h"

#include <QList>

#include <algorithm>

namespace platform::net {

namespace {

std::optional<qint64> readCount(const QByteArray &text)
{
    const QByteArray digits = text.trimmed();
    // Each character must be a digit before toLongLong runs, so a sign, an inner space or a point
    // is refused rather than read.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 count = digits.toLongLong(&ok);
    // ok is false past qint64's range, so an overflowing count gives nothing.
    return ok ? std::optional(count) : std::nullopt;
}

} // namespace

std::optional<qint64> readContentLength(const QByteArray &value)
{
    std::optional<qint64> length;
    for (const QByteArray &part : value.split(',')) {
        const std::optional<qint64> count = readCount(part);
        // "5, 5" gives 5; "5, 6" gives nothing, and so does "5," or an empty value, whose empty
        // part is no count.
        if (!count || (length && *length != *count))
            return std::nullopt;
        length = count;
    }
    return length;
}

} // namespace platform::net
