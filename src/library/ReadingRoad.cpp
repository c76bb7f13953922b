#include "library/ReadingRoad.h"

#include "core/FilePathAttr.h"
#include "core/GuideFiles.h"
#include "core/Toast.h"
#include "core/VKGuide.h"
#include "library/LibraryLogging.h"
#include "platform/net/ImageCache.h"
#include "reader/ReaderDocument.h"
#include "reader/ReaderViewController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

std::shared_ptr<ReaderDocument> ReadingRoad::openGuide(const std::shared_ptr<VKGuide> &guide,
                                                       platform::ui::ViewController *presenter, QWidget *toastHost,
                                                       ReaderViewControllerDelegate *delegate,
                                                       const ReadingRoadOptions &options)
{
    const std::optional<QString> path = documentPath(*guide);
    if (!path) {
        Toast::replaceToast(toastHost, QStringLiteral("文件已经损坏，需要重新下载。"), 1.0);
        return nullptr;
    }
    auto document = path->isEmpty() ? nullptr : ReaderDocument::withDocumentFilePath(*path);
    if (!document) {
        qCDebug(lcLibrary) << "no PDF to read for guide" << guide->guideId;
        return nullptr;
    }
    document->setGuideName(guide->guideName);
    if (options.pageNumber)
        document->setPageNumber(*options.pageNumber);
    presentReader(document, guide, presenter, delegate, options);
    return document;
}

std::optional<QString> ReadingRoad::documentPath(const VKGuide &guide)
{
    const QString unpacked = GuideFiles::unpackedPdfFolder(guide);
    const QString archive = GuideFiles::archive(guide);
    if (QFile::exists(archive)) {
        // The archive goes only once its guide is unpacked whole. A folder found
        // beside it was left by an opening ended before that: whole, or cut
        // short by an older unpacking that wrote in place. It is unpacked anew.
        if (QFileInfo::exists(unpacked)) {
            ReaderDocument::removeReaderDocument(GuideFiles::unpackedPdf(guide));
            QDir(unpacked).removeRecursively();
        }
        if (!FilePathAttr::unCompressZipFile(GuideFiles::idText(guide)))
            return std::nullopt;
        QFile::remove(archive);
    }
    if (!QFileInfo::exists(unpacked))
        return GuideFiles::legacyPdf(guide);
    const QString document = GuideFiles::unpackedPdf(guide);
    // Only the first opening finds the index PDF; later ones find it renamed.
    QFile::rename(unpacked + QStringLiteral("/index.pdf"), document);
    return document;
}

void ReadingRoad::presentReader(const std::shared_ptr<ReaderDocument> &document, const std::shared_ptr<VKGuide> &guide,
                                platform::ui::ViewController *presenter, ReaderViewControllerDelegate *delegate,
                                const ReadingRoadOptions &options)
{
    ReaderViewController *reader = presenter ? ReaderViewController::initWithReaderMuDocument(document) : nullptr;
    if (!reader) {
        qCWarning(lcLibrary) << "no reader for guide" << guide->guideId;
        return;
    }
    reader->setDelegate(delegate);
    reader->setGuide(guide);
    reader->setGuideName(guide->guideName);
    reader->setGuideID(guide->guideId);
    reader->setBookmark(options.fromBookmark);
    reader->setFirstTime(true);
    // Every road names the edition open, so that an error report says which.
    reader->setUpdateDate(
        QDateTime::fromSecsSinceEpoch(guide->guideUpdateTime.toLongLong()).toString(QStringLiteral("yyyy-MM-dd")));
    auto &images = platform::net::ImageCache::shared();
    const QString coverUrl = guide->readerFullCoverUrl();
    // Read at once: the reader shows its opening cover only when the cover is
    // at hand as it appears. The bookmark list takes it only when it is cached.
    const QImage kept = images.imageFromKey(coverUrl);
    reader->setGuideCover(kept);
    if (!options.fromBookmark && kept.isNull())
        images.fetch(coverUrl, reader, [reader](const QImage &image) { reader->setGuideCover(image); });
    reader->setModalTransitionStyle(platform::ui::ViewController::TransitionStyle::CrossDissolve);
    presenter->presentViewController(reader, true);
}
