#pragma once

#include "platform/foundation/JsonValue.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace testsupport {

// A record read from one JSON object, as an answer would hand it over.
template <class Record>
std::shared_ptr<Record> recordFromJson(const QByteArray &text)
{
    return std::make_shared<Record>(platform::foundation::JsonValue::parse(text));
}

template <class Record>
std::shared_ptr<Record> recordFromJson(const QJsonObject &object)
{
    return recordFromJson<Record>(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace testsupport
