#pragma once

#include <QMetaType>
#include <QString>

#include <memory>
#include <set>

namespace platform::foundation {

class KeyedArchiver;
class KeyedUnarchiver;

// A record that can be kept in a keyed archive. Inside an object graph (a
// QVariant) a record travels as a QVariant holding std::shared_ptr<KeyedCoding>;
// the same pointer reached twice is stored once and read back as one object.
class KeyedCoding {
public:
    virtual ~KeyedCoding() = default;
    // The class name stored in the archive; reading looks it up in the
    // caller's table of expected classes.
    virtual QString className() const = 0;
    virtual void encode(KeyedArchiver &archiver) const = 0;
    virtual void decode(KeyedUnarchiver &unarchiver) = 0;
};

using KeyedObject = std::shared_ptr<KeyedCoding>;

// A set of indexes (page numbers, for instance), archived as an index set.
using IndexSet = std::set<qint64>;

} // namespace platform::foundation

Q_DECLARE_METATYPE(platform::foundation::KeyedObject)
Q_DECLARE_METATYPE(platform::foundation::IndexSet)
