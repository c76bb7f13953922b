#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace testsupport {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes bytes to path, making its folder first; a file that cannot be opened fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The image as a file's bytes in format ("PNG", "JPG"), at quality (-1: the format's default).
QByteArray imageBytes(const QImage &image, const char *format, int quality = -1);
// The image as a PNG file's bytes.
QByteArray pngBytes(const QImage &image);
// A small JPEG whose header declares size (at most 65,535 a side): what a
// reader learns before decoding, with next to nothing to decode.
QByteArray jpegDeclaring(const QSize &size);

} // namespace testsupport
