#include "library/ReadingRoad.h"

#include "core/FilePathAttr.h"
#include "core/ReaderDocument.h"
#include "core/Toast.h"
#include "core/VKGuide.h"
#include "library/LibraryLogging.h"
#include "platform/foundation/Value.h"
#include "platform/net/ImageCache.h"
#include "reader/ReaderViewController.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A name from the server names one file in the book folder, nothing else.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar::Null);
}

} // namespace

std::shared_ptr<ReaderDocument> ReadingRoad::openGuide(const std::shared_ptr<VKGuide> &guide,
                                                       platform::ui::ViewController *presenter, QWidget *toastHost,
                                                       ReaderViewControllerDelegate *delegate,
                                                       const ReadingRoadOptions &options)
{
    const std::optional<QString> path = documentPath(*guide);
    if (!path) {
        Toast::hideToast(toastHost);
        Toast::makeToast(toastHost, QStringLiteral("文件已经损坏，需要重新下载。"), 1.0, QStringLiteral("center"),
                         false);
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
    const QString book = FilePathAttr::getBookPath();
    // Ids are integers; whatever else the server sent never reaches a path.
    const QString id = QString::number(guide.guideId.toLongLong());
    const QString unpacked = QStringLiteral("%1/%2/pdf").arg(book, id);
    const QString archive = QStringLiteral("%1/%2.zip").arg(book, id);
    if (QFile::exists(archive) && !QFileInfo::exists(unpacked)) {
        if (!FilePathAttr::unCompressZipFile(id))
            return std::nullopt;
        QFile::remove(archive);
    }
    if (!QFileInfo::exists(unpacked))
        return legacyPdfPath(guide);
    const QString document = QStringLiteral("%1/%2.pdf").arg(unpacked, id);
    // Only the first opening finds the index PDF; later ones find it renamed.
    QFile::rename(QStringLiteral("%1/index.pdf").arg(unpacked), document);
    return document;
}

QString ReadingRoad::legacyPdfPath(const VKGuide &guide)
{
    const QString book = FilePathAttr::getBookPath();
    if (guide.guideName == QStringLiteral("巴厘岛") && guide.guideNamePy == QLatin1String("bali"))
        return book + QStringLiteral("/balidao.pdf");
    if (!isPlainFileName(guide.guideNamePy)) {
        qCWarning(lcLibrary) << "a guide's pinyin name is no file name; guide" << guide.guideId;
        return {};
    }
    return QStringLiteral("%1/%2.pdf").arg(book, guide.guideNamePy);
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
    reader->setGuideID(platform::foundation::description(guide->guideId));
    reader->setBookmark(options.fromBookmark);
    reader->setFirstTime(true);
    auto &images = platform::net::ImageCache::shared();
    const QString coverUrl = guide->readerFullCoverUrl();
    if (options.fromBookmark) {
        // The bookmark list takes the full cover only when it is cached.
        reader->setGuideCover(images.imageFromKey(coverUrl));
    } else {
        reader->setUpdateDate(
            QDateTime::fromSecsSinceEpoch(guide->guideUpdateTime.toLongLong()).toString(QStringLiteral("yyyy-MM-dd")));
        images.fetch(coverUrl, reader, [reader](const QImage &image) { reader->setGuideCover(image); });
    }
    reader->setModalTransitionStyle(platform::ui::ViewController::TransitionStyle::CrossDissolve);
    presenter->presentViewController(reader, true);
}
