#pragma once

#include <QByteArray>

namespace testsupport {

// Sets TUJIAN_<name> for the lifetime of the object, then unsets it.
class ScopedSetting {
public:
    ScopedSetting(const char *name, const QByteArray &value);
    ~ScopedSetting();
    ScopedSetting(const ScopedSetting &) = delete;
    ScopedSetting &operator=(const ScopedSetting &) = delete;

private:
    QByteArray variable_;
};

} // namespace testsupport
