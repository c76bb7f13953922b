#pragma once

#include "core/VKAPIClient.h"

#include <QList>

#include <functional>
#include <memory>

// A callback that takes the records of an open-API answer.
template <class Record>
using RecordsCallback = std::function<void(const QList<std::shared_ptr<Record>> &records)>;

// The client's success callback for a caller that wants records: the raw
// answer goes through the record's parser first. An empty callback stays
// empty, so nothing is parsed for nobody.
template <class Record>
VKAPIClient::Success parsedReply(RecordsCallback<Record> success,
                                 QList<std::shared_ptr<Record>> (*parse)(const QByteArray &reply))
{
    if (!success)
        return {};
    return [success = std::move(success), parse](const QByteArray &answer) { success(parse(answer)); };
}
