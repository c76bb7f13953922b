#pragma once

#include "platform/foundation/PropertyListWriter.h"

#include <QMutex>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform::foundation {

// The program's user defaults: one binary property list, "preferences.plist"
// in the preferences folder. Every change goes to the file at once, on a
// thread of its own (changes made meanwhile go in one writing), so a restart
// sees it; a damaged or torn file reads as empty defaults.
//
// Values are those PropertyList keeps: bool, integers, doubles, QString,
// QDateTime, QByteArray, QVariantList, QVariantMap. Setting a null value
// removes the key. Safe to use from any thread.
class UserDefaults {
public:
    static UserDefaults &standard();

    QVariant object(const QString &key) const;
    bool contains(const QString &key) const;
    void setObject(const QString &key, const QVariant &value);
    // Sets the value only when the key holds none yet: a first-run default.
    void setObjectIfAbsent(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Read with the lenient Value rules; a missing key reads as false/0.
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    // Text as it is, a number as its decimal text, anything else empty.
    QString stringForKey(const QString &key) const;

    // Drops what is in memory and reads the file again from the preferences
    // folder as it is now, as a restart would (after the changes made so far
    // are written).
    void reload();
    // Returns once every change made so far is in the file.
    void synchronize();
    // The program's end: every change made so far is written and the writing
    // thread ends; a change made later is written at once, by its caller.
    void end();

private:
    UserDefaults();
    void writeLocked();

    mutable QMutex mutex_;
    QVariantMap values_;
    std::unique_ptr<PropertyListWriter> writer_;
};

} // namespace platform::foundation
