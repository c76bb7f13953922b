/*
 * Shared helpers for the reader tests: a folder of fixture documents, loops that let queued
 * rendering and events run to completion, and a reference render by the mutool command for pixel
 * comparisons.
 */
#include "ReaderTestSupport.h"

#include "ReaderFixtures.h"
#include "reader/MuPdfEngine.h"
#include "support/DeferredDeletes.h"
#include "support/HangDeadline.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

namespace readertest {

GuideFolder::GuideFolder()
{
    // Writes a plain guide, an encrypted one under the folder's password, a zipped comic book, and
    // the damaged and overstated fixtures.
    readerfixtures::writeGuide(path("guide.pdf"));
    readerfixtures::writeEncryptedGuide(path("1234.pdf"), password);
    readerfixtures::writeComicBook(path("pack.zip"));
    readerfixtures::writeDamagedPdf(path("damaged.pdf"));
    readerfixtures::writeOverstatedPdf(path("overstated.pdf"));
}

void settle()
{
    // A delivery may queue more work (a re-render after a resize), so go round
    // a few times.
    for (int round = 0; round < 4; ++round) {
        MuPdfEngine::renderQueue().drain();
        QCoreApplication::processEvents();
        // Deferred deletes run last, so objects released by this round's deliveries are gone
        // before the next round.
        testsupport::runDeferredDeletes();
    }
}

bool waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(testsupport::kHangDeadlineMs);
    // Returns true as soon as done holds, or false once the hang deadline passes; each pass
    // settles the queues so the condition can change.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        settle();
    }
    return true;
}

QImage mutoolDraw(const QString &file, int page, int width, int height)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("page.ppm");
    QProcess mutool;
    // Renders one page at the given pixel size, as RGB, to a PNM file in a temporary folder.
    mutool.start("mutool", {"draw", "-q", "-c", "rgb", "-F", "pnm", "-o", out, "-w", QString::number(width), "-h",
                            QString::number(height), "-f", file, QString::number(page)});
    mutool.waitForFinished(testsupport::kHangDeadlineMs);
    // If mutool fails, no file is written, and the null image loaded from it converts to a null
    // image.
    return QImage(out).convertToFormat(QImage::Format_RGB888);
}

QImage asRgb(const QImage &image)
{
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The pixel ratio is reset to 1 so the result matches images loaded from files, such as
    // mutoolDraw's.
    rgb.setDevicePixelRatio(1);
    return rgb;
}

} // namespace readertest
