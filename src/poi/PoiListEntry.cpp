/*
 * Reads a POI list element into a PoiListEntry and writes it back as the PoiInfo dictionary. Each
 * field goes through scalarOf, so only numbers and texts count; integerOf then clamps to 32 bits,
 * and floatOf turns non-finite or oversized values into NaN. Names must be JSON strings or they
 * stay empty.
 */
#include "poi/PoiListEntry.h"

#include "platform/foundation/JsonValue.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using platform::foundation::JsonValue;

namespace {

// A number or a text; booleans, arrays, objects and null read as nothing.
QVariant scalarOf(const JsonValue &value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Integer:
    case JsonValue::Kind::Real:
    case JsonValue::Kind::String:
        return value.toScalar();
    default:
        return {};
    }
}

// "nan" or "inf" (any case, signed or not): how an info dictionary writes a
// coordinate that is not a finite number.
bool namesNoNumber(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return false;
    const QString whole = value.toString();
    // Prefix match after trimming and one sign: " -inf" and "Infinity" both count.
    QStringView text = QStringView(whole).trimmed();
    if (text.startsWith(u'-') || text.startsWith(u'+'))
        text = text.sliced(1);
    return text.startsWith(u"nan", Qt::CaseInsensitive) || text.startsWith(u"inf", Qt::CaseInsensitive);
}

std::optional<QString> nameOf(const JsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

PoiListEntry PoiListEntry::fromJson(const JsonValue &element)
{
    PoiListEntry entry;
    entry.poiId = integerOf(scalarOf(element.member("id"_L1)));
    entry.cateId = integerOf(scalarOf(element.member("category_id"_L1)));
    entry.chineseName = nameOf(element.member("cn_name"_L1));
    entry.englishName = nameOf(element.member("en_name"_L1));
    entry.categoryName = nameOf(element.member("category_name"_L1));
    entry.lat = floatOf(scalarOf(element.member("lat"_L1)));
    entry.lng = floatOf(scalarOf(element.member("lng"_L1)));
    return entry;
}

PoiInfo PoiListEntry::poiInfoDictionary() const
{
    PoiInfo info;
    if (chineseName)
        info.insert(QStringLiteral("_chineseTitle"), *chineseName);
    if (englishName)
        info.insert(QStringLiteral("_englishTitle"), *englishName);
    // %f writes six decimals, so 12.5 gives "12.500000". A NaN writes "nan" or "-nan", which
    // floatOf reads back as NaN.
    info.insert(QStringLiteral("lat"), QString::asprintf("%f", double(lat)));
    info.insert(QStringLiteral("lng"), QString::asprintf("%f", double(lng)));
    info.insert(QStringLiteral("cateid"), QString::number(cateId));
    info.insert(QStringLiteral("poiId"), QString::number(poiId));
    return info;
}

qint32 PoiListEntry::integerOf(const QVariant &value)
{
    // Out-of-range values are pinned rather than wrapped: 5000000000 gives 2147483647.
    return static_cast<qint32>(std::clamp<qint64>(
        platform::foundation::intValue(value), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

float PoiListEntry::floatOf(const QVariant &value)
{
    if (namesNoNumber(value))
        return std::numeric_limits<float>::quiet_NaN();
    // Written as a negated <= so that NaN and infinities fail too: 1e39, inf and NaN all give NaN.
    const double real = platform::foundation::doubleValue(value);
    // Converting a double past the float's range is undefined.
    if (!(std::abs(real) <= std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(real);
}

std::shared_ptr<const PoiListEntry> PoiListEntry::firstWithId(const PoiList &list, qint32 poiId)
{
    // Linear scan; with duplicate ids, later entries are never found.
    const auto found =
        std::find_if(list.begin(), list.end(), [poiId](const auto &entry) { return entry->poiId == poiId; });
    return found == list.end() ? nullptr : *found;
}
