#pragma once

#include "core/RecordFields.h"
#include "core/VKAPIClient.h"

#include <QList>

#include <functional>
#include <memory>

// A callback that takes the records of an open-API answer.
template <class Record>
using RecordsCallback = std::function<void(const QList<std::shared_ptr<Record>> &records)>;

// The client's success callback for a caller that wants records: the records
// are read from the answer's document (see RecordFields::parseReply). An
// empty callback stays empty, so nothing is read for nobody.
template <class Record>
VKAPIClient::Success parsedReply(RecordsCallback<Record> success, QLatin1StringView listMember,
                                 RecordFields::Keep<Record> keep = nullptr)
{
    if (!success)
        return {};
    return [success = std::move(success), listMember, keep](const QByteArray &,
                                                            const platform::foundation::JsonValue &document) {
        success(RecordFields::parseReply<Record>(document, listMember, keep));
    };
}
