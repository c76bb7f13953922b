#pragma once

#include "core/FlatJson.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace testsupport {

// A record read from one JSON object, as an answer would hand it over.
template <class Record>
std::shared_ptr<Record> recordFromJson(const QByteArray &text)
{
    const FlatJson document = FlatJson::parse(text);
    return std::make_shared<Record>(document.root());
}

template <class Record>
std::shared_ptr<Record> recordFromJson(const QJsonObject &object)
{
    return recordFromJson<Record>(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace testsupport
