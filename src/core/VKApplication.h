#pragma once

#include "core/ParsedReply.h"
#include "platform/foundation/JsonValue.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class VKApplication;
using VKApplicationList = QList<std::shared_ptr<VKApplication>>;

// One of the maker's other applications, as the more panel lists them.
// Texts are null when absent.
class VKApplication {
public:
    VKApplication() = default;
    // A record from the open API's JSON (or its {"application": {...}} wrapper).
    explicit VKApplication(const platform::foundation::JsonValue &attribute);

    // The records of an answer; never fails, possibly empty.
    static VKApplicationList parserFromData(const QByteArray &reply);

    // Asks the open API for the other applications ("app/out_relations").
    static void getAppListWithSuccess(RecordsCallback<VKApplication> success, VKAPIClient::Failure failure,
                                      QObject *context = nullptr);

    QString applicationTitle;
    QString externalAppLink;
    QString applicationThumb;
    QString description;
};
