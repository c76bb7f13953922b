#pragma once

#include "core/VKAPIClient.h"
#include "platform/foundation/JsonValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class VKPoiComment;

// One POI's detail answer: names, texts, practical facts, cover, grade,
// counts and the first comments. Numbers are QVariants, invalid when the
// answer gave none (or a value of another kind); texts are null then. The
// answer's coordinates are not kept: a POI's position comes from its POI info
// dictionary.
class VKPoiDetail {
public:
    using Success = std::function<void(const std::shared_ptr<VKPoiDetail> &detail)>;
    // A basic-facts row: the icon's image name, the label and the value.
    using BaseInfoRow = QStringList;

    VKPoiDetail() = default;
    // From an object, or from its "poiDetail" member when it has one; anything
    // else gives an empty record.
    explicit VKPoiDetail(const platform::foundation::JsonValue &attribute);

    // The record of an answer body: "data" when present, else the whole
    // document; null when that is not an object or sets no field at all.
    static std::shared_ptr<VKPoiDetail> parseFromeData(const QByteArray &data);
    static std::shared_ptr<VKPoiDetail> parseFromeDocument(const platform::foundation::JsonValue &document);

    // Asks for a POI's detail with its first count comments; the success
    // callback gets the record, or null when the answer holds none. Either
    // callback may be empty.
    static void getPoiInfoWithComment(qint32 poiId, qint32 count, Success success, VKAPIClient::Failure failure,
                                      QObject *context = nullptr);

    // The rows of the address, way, opening hours, price and site, in that
    // order, each only when present and not empty.
    QList<BaseInfoRow> getBaseInfoList() const;
    QString getPoiName() const { return chinesename; }
    QString getPoiEnName() const { return englishname; }
    QString getPoiTips() const { return tips; }
    QString getPoiSummary() const { return introduction; }
    QList<std::shared_ptr<VKPoiComment>> getPoiCommentList() const { return comment_list; }
    int getPoiCommentCount() const { return commentcounts.toInt(); }
    QString getPoiImage() const { return img; }
    float getPoiCommentGrade() const { return grade.toFloat(); }
    int getPoiImageCount() const { return img_count.toInt(); }

    bool operator==(const VKPoiDetail &other) const = default;

    qint32 poiId = 0;
    QString chinesename;
    QString englishname;
    QVariant catid;
    QString localname;
    // Whole stars in half-star units, truncated toward zero.
    QVariant grade;
    QString introduction;
    QString address;
    QString site;
    QString phone;
    QString wayto;
    QString opentime;
    QString price;
    QString tips;
    QString updatetime;
    QVariant commentcounts;
    QString img;
    QString veskurl;
    QVariant duration;
    QList<std::shared_ptr<VKPoiComment>> comment_list;
    QVariant img_count;
};
