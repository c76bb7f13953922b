#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::net {

// What a partial download belongs to, kept beside it as "<partial>.json", so
// that a resume never joins the head of one file to the tail of another.
struct ResumeRecord {
    QString address;
    // The owner's word for the file's version (a guide's update time).
    QString edition;
    qint64 total = -1;
    QByteArray etag;
    QByteArray lastModified;

    // For If-Range: the entity tag, else the modification date; empty when
    // the server gave neither, and then there is nothing to resume against.
    QByteArray validator() const;

    static std::optional<ResumeRecord> read(const QString &partialPath);
    bool write(const QString &partialPath) const;
    static void remove(const QString &partialPath);
};

} // namespace platform::net
