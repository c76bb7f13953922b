#pragma once

#include "core/ParsedReply.h"
#include "platform/foundation/JsonValue.h"
#include "platform/foundation/KeyedCoding.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class VKGuide;
class VKOperation;
using VKOperationList = QList<std::shared_ptr<VKOperation>>;

// One promoted topic. Texts are null when absent; operationIds is empty when
// absent.
class VKOperation : public platform::foundation::KeyedCoding {
public:
    // What opening the topic does (openType).
    enum OpenType : int {
        OpenGuideDetail = 1, // the detail panel of its first guide
        OpenTopicScreen = 2,
        OpenInAppBrowser = 3, // operationUrl in the in-app browser
        OpenOutside = 4,      // operationUrl handed to the desktop
    };

    VKOperation() = default;
    // A record from the open API's JSON (or its {"operation": {...}} wrapper).
    explicit VKOperation(const platform::foundation::JsonValue &attribute);

    // The records of an answer; never fails, possibly empty.
    static VKOperationList parseFromeData(const QByteArray &reply);

    // Asks the open API for the promoted topics ("operation/get_top"); either
    // callback may be empty.
    static void getOperationWithCount(unsigned count, RecordsCallback<VKOperation> success,
                                      VKAPIClient::Failure failure, QObject *context = nullptr);
    // Asks the open API for a pushed topic ("app/get_push_extend"); either
    // callback may be empty.
    static void getPushExtendInfoWithId(unsigned id, RecordsCallback<VKOperation> success, VKAPIClient::Failure failure,
                                        QObject *context = nullptr);

    // A guide id of operationIds by its integer value; none when that value
    // does not fit a guide id (32 bits), rather than a cut one naming another guide.
    static std::optional<qint32> guideId(const QString &id);
    // The catalogue guide of the first id; null (logged) when there is no id,
    // it names no guide or the catalogue lacks that guide.
    std::shared_ptr<VKGuide> firstGuide() const;

    // A topic sharing this one's values.
    std::shared_ptr<VKOperation> copy() const;

    QString className() const override;
    void encode(platform::foundation::KeyedArchiver &archiver) const override;
    void decode(platform::foundation::KeyedUnarchiver &unarchiver) override;

    QVariant openType;
    QString operationTitle;
    QString operationContent;
    QStringList operationIds; // guide ids as texts; empty pieces are kept
    QString operationUrl;
    QString operationPic;
    QString operationBigPic;
};
