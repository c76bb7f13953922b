#include "library/UpdateRoad.h"

#include "core/GuideFiles.h"
#include "core/ReaderDocument.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "core/VKGuideData.h"
#include "library/LibraryLogging.h"
#include "platform/foundation/Value.h"

#include <QDir>
#include <QFile>

bool UpdateRoad::updateGuide(const std::shared_ptr<VKGuide> &guide)
{
    const auto catalogued =
        VKGuideData::sharedInstance().getGuideById(qint32(platform::foundation::intValue(guide->guideId)));
    if (!catalogued) {
        qCWarning(lcLibrary) << "no catalogue record to update guide" << guide->guideId << "from";
        return false;
    }
    guide->state = GuideDownloadStateWaiting;
    VKDownloadData &downloads = VKDownloadData::sharedInstance();
    downloads.removeGuideFromData(*guide);
    removeOldEdition(*guide);
    downloads.addDownloadGuide(catalogued);
    downloads.setGuideState(GuideDownloadStateWaiting, guide->guideName);
    return true;
}

void UpdateRoad::removeOldEdition(const VKGuide &guide)
{
    // Empty when the pinyin name could reach outside the book folder.
    const QString legacy = GuideFiles::legacyPdf(guide);
    if (!legacy.isEmpty() && QFile::exists(legacy)) {
        ReaderDocument::removeReaderDocument(legacy);
        QFile::remove(legacy);
    }
    ReaderDocument::removeReaderDocument(GuideFiles::unpackedPdf(guide));
    QFile::remove(GuideFiles::archive(guide));
    QFile::remove(GuideFiles::partialDownload(guide));
    QDir(GuideFiles::unpackedPdfFolder(guide)).removeRecursively();
    QDir(GuideFiles::unpackedFolder(guide)).removeRecursively();
}
