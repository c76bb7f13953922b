/*
 * Saves and reads the record that ties a partial download to its address, edition, total size and
 * validators, kept as compact JSON in a file named after the partial file with ".json" appended.
 * read gives nothing unless the file opens and holds a JSON object; write passes on the result of
 * foundation::AtomicFile::write.
 */
#include "platform/net/ResumeRecord.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonValue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::net {

using foundation::JsonValue;
using namespace Qt::StringLiterals;

namespace {

QString recordPath(const QString &partialPath)
{
    return partialPath + QStringLiteral(".json");
}

} // namespace

QByteArray ResumeRecord::validator() const
{
    // The entity tag wins; the modification date is used only when there is no entity tag.
    return etag.isEmpty() ? lastModified : etag;
}

std::optional<ResumeRecord> ResumeRecord::read(const QString &partialPath)
{
    QFile file(recordPath(partialPath));
    // A missing or unreadable record gives no record, just as text that is not a JSON object does.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const JsonValue object = JsonValue::parse(file.readAll());
    if (!object.isObject())
        return std::nullopt;
    // total is kept only when the stored scalar is a LongLong; any other type, a missing member
    // included, gives -1.
    const QVariant total = object.member("total"_L1).toScalar();
    return ResumeRecord{object.member("address"_L1).toString(), object.member("edition"_L1).toString(),
                        total.typeId() == QMetaType::LongLong ? total.toLongLong() : -1,
                        object.member("etag"_L1).toString().toLatin1(),
                        object.member("lastModified"_L1).toString().toLatin1()};
}

bool ResumeRecord::write(const QString &partialPath) const
{
    const QJsonObject object{{QStringLiteral("address"), address},
                             {QStringLiteral("edition"), edition},
                             {QStringLiteral("total"), total},
                             {QStringLiteral("etag"), QString::fromLatin1(etag)},
                             {QStringLiteral("lastModified"), QString::fromLatin1(lastModified)}};
    return foundation::AtomicFile::write(recordPath(partialPath), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void ResumeRecord::remove(const QString &partialPath)
{
    // Only the record goes; the partial file it describes is left in place.
    QFile::remove(recordPath(partialPath));
}

} // namespace platform::net
