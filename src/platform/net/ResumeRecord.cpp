#include "platform/net/ResumeRecord.h"

#include "platform/foundation/AtomicFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform::net {

namespace {

QString recordPath(const QString &partialPath)
{
    return partialPath + QStringLiteral(".json");
}

} // namespace

QByteArray ResumeRecord::validator() const
{
    return etag.isEmpty() ? lastModified : etag;
}

std::optional<ResumeRecord> ResumeRecord::read(const QString &partialPath)
{
    QFile file(recordPath(partialPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (object.isEmpty())
        return std::nullopt;
    return ResumeRecord{object.value(QStringLiteral("address")).toString(),
                        object.value(QStringLiteral("edition")).toString(),
                        object.value(QStringLiteral("total")).toInteger(-1),
                        object.value(QStringLiteral("etag")).toString().toLatin1(),
                        object.value(QStringLiteral("lastModified")).toString().toLatin1()};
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
    QFile::remove(recordPath(partialPath));
}

} // namespace platform::net
