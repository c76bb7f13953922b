/*
 * Turns a POI detail answer into a VKPoiDetail, asks the API client for one, and lists its
 * basic-fact rows. A document is unwrapped to its "data" member, then to its "poiDetail" member,
 * and each field is read by its kind; comments pass PoiCommentFields::isComment before they are
 * kept. A parsed record equal to a default one counts as no record. getBaseInfoList walks a fixed
 * table of member pointers, so the rows follow that table's order.
 */
#include "poi/VKPoiDetail.h"

#include "core/ParsedReply.h"
#include "core/RecordFields.h"
#include "platform/foundation/Value.h"
#include "poi/PoiCommentFields.h"
#include "poi/VKPoiComment.h"

#include <cmath>
#include <limits>

using platform::foundation::JsonValue;
using namespace Qt::StringLiterals;

namespace {

// A number or a text, as its 32-bit integer; absent for anything else.
QVariant integerField(const JsonValue &json, QLatin1StringView key)
{
    const QVariant value = json.member(key).toScalar();
    // Booleans are turned away here even when isNumberOrText lets them through, so true never
    // becomes 1.
    if (!RecordFields::isNumberOrText(value) || value.metaType().id() == QMetaType::Bool)
        return {};
    return RecordFields::integer32(json, key);
}

// A number or a text read as a decimal number, kept whole (toward zero).
QVariant wholeField(const JsonValue &json, QLatin1StringView key)
{
    const QVariant value = json.member(key).toScalar();
    if (!RecordFields::isNumberOrText(value) || value.metaType().id() == QMetaType::Bool)
        return {};
    // Truncated toward zero and clamped to the qint32 range: 7.9 gives 7, -2.5 gives -2, 3e10
    // gives 2147483647.
    const double whole = std::trunc(platform::foundation::doubleValue(value));
    // A NaN or infinity gives 0 rather than an absent value.
    if (!std::isfinite(whole))
        return 0;
    return qint32(qBound<double>(std::numeric_limits<qint32>::min(), whole, std::numeric_limits<qint32>::max()));
}

QString textField(const JsonValue &json, QLatin1StringView key)
{
    return json.member(key).toString();
}

struct BaseInfoField {
    // A pointer to the QString member, read through this->*field in getBaseInfoList.
    QString VKPoiDetail::*field;
    const char *icon;
    const char *label;
};

const BaseInfoField kBaseInfoFields[] = {
    {&VKPoiDetail::address, "poi_baseinfo_address.png", "地址:"},
    {&VKPoiDetail::wayto, "poi_baseinfo_travletype.png", "到达方式:"},
    {&VKPoiDetail::opentime, "poi_badeinfo_opentime.png", "开放时间:"},
    {&VKPoiDetail::price, "poi_baseinfo_ticket.png", "门票:"},
    {&VKPoiDetail::site, "poi_baseinfo_poiurl.png", "网址:"},
};

} // namespace

VKPoiDetail::VKPoiDetail(const JsonValue &attribute)
{
    if (!attribute.isObject())
        return;
    // When "poiDetail" is present but is not an object, the check below leaves the whole record
    // empty.
    const JsonValue json = attribute.contains("poiDetail"_L1) ? attribute.member("poiDetail"_L1) : attribute;
    if (!json.isObject())
        return;
    // Unlike the other numbers, the id is read without a kind check.
    poiId = RecordFields::integer32(json, "id"_L1);
    chinesename = textField(json, "chinesename"_L1);
    englishname = textField(json, "englishname"_L1);
    catid = integerField(json, "cateid"_L1);
    localname = textField(json, "localname"_L1);
    grade = wholeField(json, "grade"_L1);
    img_count = integerField(json, "img_count"_L1);
    introduction = textField(json, "introduction"_L1);
    address = textField(json, "address"_L1);
    site = textField(json, "site"_L1);
    phone = textField(json, "phone"_L1);
    wayto = textField(json, "wayto"_L1);
    opentime = textField(json, "opentime"_L1);
    price = textField(json, "price"_L1);
    tips = textField(json, "tips"_L1);
    updatetime = textField(json, "updatetime"_L1);
    commentcounts = integerField(json, "commentcounts"_L1);
    img = textField(json, "img"_L1);
    veskurl = textField(json, "veskurl"_L1);
    duration = integerField(json, "duration"_L1);
    // A missing or non-array list leaves comment_list empty; nothing follows, so returning early
    // skips no field.
    const JsonValue comments = json.member("comment_list"_L1);
    if (!comments.isArray())
        return;
    for (const JsonValue &element : comments.elements())
        if (PoiCommentFields::isComment(element))
            comment_list.append(std::make_shared<VKPoiComment>(element));
}

std::shared_ptr<VKPoiDetail> VKPoiDetail::parseFromeData(const QByteArray &data)
{
    return parseFromeDocument(VKAPIClient::sharedAPIClient().responseDocument(data));
}

std::shared_ptr<VKPoiDetail> VKPoiDetail::parseFromeDocument(const JsonValue &document)
{
    // When "data" is present, only "data" is read, even if it is not an object; in that case the
    // result is null.
    const JsonValue taken = document.contains("data"_L1) ? document.member("data"_L1) : document;
    if (!taken.isObject())
        return nullptr;
    auto record = std::make_shared<VKPoiDetail>(taken);
    // An empty object, or one of other keys only, is no detail.
    if (*record == VKPoiDetail())
        return nullptr;
    return record;
}

void VKPoiDetail::getPoiInfoWithComment(qint32 poiId, qint32 count, Success success, VKAPIClient::Failure failure,
                                        QObject *context)
{
    VKAPIClient::sharedAPIClient().getPoiInfoWithComment(
        poiId, unsigned(qMax(count, 0)),
        readAnswer<std::shared_ptr<VKPoiDetail>>(std::move(success), &VKPoiDetail::parseFromeDocument),
        std::move(failure), context);
}

QList<VKPoiDetail::BaseInfoRow> VKPoiDetail::getBaseInfoList() const
{
    QList<BaseInfoRow> rows;
    for (const BaseInfoField &field : kBaseInfoFields) {
        const QString &value = this->*field.field;
        // Fields that are null or empty give no row, so an answer without a price has no ticket
        // row.
        if (!value.isEmpty())
            rows.append({QLatin1String(field.icon), QString::fromUtf8(field.label), value});
    }
    return rows;
}
