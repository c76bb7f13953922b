#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <plist/plist.h>

#include <memory>
#include <vector>

namespace platform::foundation {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
// Owns a libplist node tree.
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Property lists as QVariants, on libplist.
//
// Mapping: QVariantMap/QVariantHash <-> dictionary, QVariantList/QStringList
// <-> array, QString <-> string, bool <-> boolean, any integer <-> integer
// (read back as qint64; unsigned values above its range are not kept), double
// <-> real, QDateTime <-> date (UTC, millisecond precision), QByteArray <-> data.
// A null value has no property-list form: it is left out of containers.
class PropertyList {
public:
    enum class Format { Binary, Xml };

    // Property-list and archive dates count from 2001-01-01 UTC.
    static constexpr qint64 referenceDateMs = 978307200000;

    // nullptr for a value with no property-list form.
    static PlistPtr toNode(const QVariant &value);
    // An invalid QVariant for a node with no QVariant form (a UID, a key).
    static QVariant fromNode(plist_t node);

    // An array's items in order. libplist finds an item by its index only by
    // walking the array from its start, so a loop over indexes is quadratic.
    static std::vector<plist_t> items(plist_t array);

    // Either form; nullptr when the bytes are not a property list.
    static PlistPtr parse(const QByteArray &bytes);
    static QByteArray serialize(plist_t node, Format format = Format::Binary);

    // Reads a file in either form; nullptr when it is missing or damaged.
    static PlistPtr readNode(const QString &path);
    // Replaces the file atomically: readers see the old file or the new one.
    static bool writeNode(const QString &path, plist_t node, Format format = Format::Binary);

    // Invalid QVariant when the file is missing or damaged.
    static QVariant read(const QString &path);
    static bool write(const QString &path, const QVariant &value, Format format = Format::Binary);
};

} // namespace platform::foundation
