/*
 * File and image helpers for tests: reading and writing whole files, and encoding a QImage to
 * bytes through a QBuffer.
 */
#include "support/Files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace testsupport {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file's folder is created first, so writes into new nested paths succeed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // ASSERT in a void function returns at once, so nothing is written to a file that failed to
    // open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QByteArray imageBytes(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

QByteArray pngBytes(const QImage &image)
{
    return imageBytes(image, "PNG");
}

QByteArray jpegDeclaring(const QSize &size)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg = imageBytes(image, "JPG");
    // The frame header (SOF0): marker, length, precision, then height and width.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    EXPECT_GT(frame, 0);
    const auto put16 = [&jpeg](qsizetype at, int value) {
        jpeg[at] = char(value >> 8);
        jpeg[at + 1] = char(value & 0xff);
    };
    // With the marker at f, the length sits at f+2, the precision at f+4, the height at f+5 and
    // the width at f+7, each big-endian: a height of 1000 becomes the bytes 0x03 and 0xE8.
    put16(frame + 5, size.height());
    put16(frame + 7, size.width());
    return jpeg;
}

} // namespace testsupport
