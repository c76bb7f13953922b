/*
 * Reads the advertisement strip of an "app/get_ad" answer. Each element of "data" becomes one
 * page: an AdRecord when the element holds an "ad_data" object, empty otherwise. The page count
 * therefore always equals the element count.
 */
#include "library/AdRecord.h"

#include "platform/foundation/Value.h"

using platform::foundation::JsonValue;

std::optional<AdRecord> AdRecord::fromElement(const JsonValue &element)
{
    const JsonValue data = element.member(QLatin1StringView("ad_data"));
    if (!data.isObject())
        return std::nullopt;
    const auto scalar = [&data](const char *key) { return data.member(QLatin1StringView(key)).toScalar(); };
    AdRecord record;
    record.image = data.member(QLatin1StringView("ad_img")).toString();
    record.startTime = platform::foundation::doubleValue(scalar("start_time"));
    record.endTime = platform::foundation::doubleValue(scalar("end_time"));
    record.link = data.member(QLatin1StringView("ad_link")).toString();
    record.openMode = platform::foundation::intValue(scalar("ad_open_mode"));
    return record;
}

QList<std::optional<AdRecord>> AdRecord::pagesFromAnswer(const JsonValue &answer)
{
    QList<std::optional<AdRecord>> pages;
    const JsonValue data = answer.member(QLatin1StringView("data"));
    // A missing or non-array "data" gives an empty list, the same as an empty array.
    if (!data.isArray())
        return pages;
    for (const JsonValue &element : data.elements())
        pages.append(fromElement(element));
    return pages;
}
