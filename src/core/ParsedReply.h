#pragma once

#include "core/RecordFields.h"
#include "core/VKAPIClient.h"
#include "platform/foundation/Queues.h"

#include <QList>

#include <functional>
#include <memory>

// A callback that takes the records of an open-API answer.
template <class Record>
using RecordsCallback = std::function<void(const QList<std::shared_ptr<Record>> &records)>;

// The client's reading of a successful answer for a caller that wants what
// read makes of its document: read runs on the client's answer thread, off
// the main thread, and success takes its value on the main thread. An empty
// success stays empty, so nothing is read for nobody.
template <class Value>
VKAPIClient::Answered readAnswer(std::function<void(const Value &)> success,
                                 std::function<Value(const platform::foundation::JsonValue &document)> read)
{
    if (!success)
        return {};
    return VKAPIClient::Reading([success = std::move(success), read = std::move(read)](
                                    const platform::foundation::JsonValue &document) -> std::function<void()> {
        return [success, value = read(document)]() mutable {
            success(value);
            // Freed on the pool: its memory is the answer thread's, and
            // freeing a catalogue's here held the main thread as long
            // again as the merge.
            platform::foundation::onGlobal([gone = std::move(value)] {});
        };
    });
}

// The same for a caller that wants records (see RecordFields::parseReply).
template <class Record>
VKAPIClient::Answered parsedReply(RecordsCallback<Record> success, QLatin1StringView listMember,
                                  RecordFields::Keep<Record> keep = nullptr)
{
    return readAnswer<QList<std::shared_ptr<Record>>>(
        std::move(success), [listMember, keep](const platform::foundation::JsonValue &document) {
            return RecordFields::parseReply<Record>(document, listMember, keep);
        });
}
