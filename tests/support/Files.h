#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace testsupport {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes bytes to path, making its folder first; a file that cannot be opened fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The image as a PNG file's bytes.
QByteArray pngBytes(const QImage &image);

} // namespace testsupport
