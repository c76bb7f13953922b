#pragma once

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace readertest {

// The reader's documents, drawn afresh into a folder of their own: guide.pdf,
// the same guide locked as 1234.pdf, the comic book pack.zip, damaged.pdf and
// overstated.pdf.
class GuideFolder {
public:
    static constexpr const char *password = "secret";

    GuideFolder();
    QString path(const QString &name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Lets the render queue finish its work and delivers the results to the main
// thread, until nothing more follows.
void settle();
// Runs the event loop until done() holds or the hang deadline has passed.
bool waitUntil(const std::function<bool()> &done);

// The engine's own command-line drawing of a one-based page at exactly
// width x height pixels.
QImage mutoolDraw(const QString &file, int page, int width, int height);
// Pixels of a rendered page in the reference's format.
QImage asRgb(const QImage &image);

} // namespace readertest
