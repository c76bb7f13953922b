/*
 * Keeps the user defaults as one map in memory, guarded by a single mutex, and hands the whole map
 * to a PropertyListWriter after every change. Reads go through object and contains, and the typed
 * getters pass the stored value on to the Value conversions. reload replaces the writer with one
 * on the preferences file as the folder names it now, then reads the map back from that file.
 * synchronize and end wait on, or close, whatever writer is current, under the same lock.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"

#include <QCoreApplication>

namespace platform::foundation {

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults()
{
    // reload runs first because writeLocked, synchronize and end all dereference writer_, which is
    // empty until reload creates it.
    reload();
    // The last changes are written while the application's objects still
    // live, not while the process's statics are being torn down.
    qAddPostRoutine([] { standard().synchronize(); });
}

QVariant UserDefaults::object(const QString &key) const
{
    QMutexLocker lock(&mutex_);
    return values_.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&mutex_);
    return values_.contains(key);
}

void UserDefaults::setObjectIfAbsent(const QString &key, const QVariant &value)
{
    // setObject removes a key for a null or invalid value, so such a key never counts as present
    // here.
    if (!contains(key))
        setObject(key, value);
}

void UserDefaults::setObject(const QString &key, const QVariant &value)
{
    // An invalid or null value removes the key rather than being stored, so the map never holds
    // one.
    if (!value.isValid() || value.isNull()) {
        remove(key);
        return;
    }
    QMutexLocker lock(&mutex_);
    values_.insert(key, value);
    writeLocked();
}

void UserDefaults::remove(const QString &key)
{
    QMutexLocker lock(&mutex_);
    // The file is rewritten only when a key was actually there, so removing an absent key writes
    // nothing.
    if (values_.remove(key) > 0)
        writeLocked();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    return boolValue(object(key));
}

qint64 UserDefaults::integerForKey(const QString &key) const
{
    return intValue(object(key));
}

double UserDefaults::doubleForKey(const QString &key) const
{
    return doubleValue(object(key));
}

QString UserDefaults::stringForKey(const QString &key) const
{
    const QVariant value = object(key);
    // Only a stored QString comes back as text. A number such as 3 comes back as "3" through
    // description, a boolean as "1" or "0", and a list, map or byte array comes back empty.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    return isNumber(value) ? description(value) : QString();
}

void UserDefaults::reload()
{
    QMutexLocker lock(&mutex_);
    // The changes made so far go to the file they were made for.
    writer_.reset();
    writer_ = std::make_unique<PropertyListWriter>(Folders::preferences() + QStringLiteral("/preferences.plist"));
    const QVariant stored = PropertyList::read(writer_->path());
    // Anything read that is not a dictionary at the top gives empty defaults.
    values_ = stored.metaType().id() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
}

void UserDefaults::synchronize()
{
    QMutexLocker lock(&mutex_);
    // Holding the lock while waiting stops any new change from being queued until the file has
    // caught up.
    writer_->waitUntilWritten();
}

void UserDefaults::end()
{
    QMutexLocker lock(&mutex_);
    writer_->end();
}

void UserDefaults::writeLocked()
{
    // The caller holds mutex_. The whole map is handed over each time, not only the key that
    // changed.
    writer_->write(values_);
}

} // namespace platform::foundation
