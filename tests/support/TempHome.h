#pragma once

#include <QTemporaryDir>

namespace testsupport {

// Points TUJIAN_HOME at a fresh folder for the lifetime of the object, so
// every stored file a test writes is its own.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

} // namespace testsupport
