#pragma once

#include <QByteArray>
#include <QString>

namespace testsupport {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes bytes to path, making its folder first; a file that cannot be opened fails the test.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace testsupport
