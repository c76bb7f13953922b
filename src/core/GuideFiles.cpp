/*
 * Builds the paths of one guide's files from its id text, or, for the older edition, from its
 * pinyin name. Names that come from outside are checked first, so that none can reach another
 * folder.
 */
#include "core/GuideFiles.h"

#include "core/CoreLogging.h"
#include "core/DataManager.h"
#include "core/FilePathAttr.h"
#include "core/VKGuide.h"
#include "platform/foundation/Folders.h"

namespace {

// A name from the server names one file in the book folder, nothing else.
bool isPlainFileName(const QString &name)
{
    // A separator, "." or ".." could point outside the book folder, and a NUL could cut the path
    // short; an empty name would name the folder itself.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar::Null);
}

} // namespace

QString GuideFiles::idText(const VKGuide &guide)
{
    return guide.guideId.text();
}

QString GuideFiles::archive(const VKGuide &guide)
{
    return QStringLiteral("%1/%2.zip").arg(FilePathAttr::getBookPath(), idText(guide));
}

QString GuideFiles::partialDownload(const VKGuide &guide)
{
    return QStringLiteral("%1/%2.zip.tmp").arg(FilePathAttr::getTempPath(), idText(guide));
}

QString GuideFiles::unpackedFolder(const VKGuide &guide)
{
    return QStringLiteral("%1/%2").arg(FilePathAttr::getBookPath(), idText(guide));
}

QString GuideFiles::unpackedPdfFolder(const VKGuide &guide)
{
    return unpackedFolder(guide) + QStringLiteral("/pdf");
}

QString GuideFiles::unpackedPdf(const VKGuide &guide)
{
    return QStringLiteral("%1/%2.pdf").arg(unpackedPdfFolder(guide), idText(guide));
}

QString GuideFiles::legacyPdf(const VKGuide &guide)
{
    const QString book = FilePathAttr::getBookPath();
    // This one guide's older file is named "balidao.pdf", not after its pinyin.
    if (guide.guideName == QStringLiteral("巴厘岛") && guide.guideNamePy == QLatin1String("bali"))
        return book + QStringLiteral("/balidao.pdf");
    if (!isPlainFileName(guide.guideNamePy)) {
        qCWarning(lcCore) << "a guide's pinyin name is no file name; guide" << guide.guideId;
        return {};
    }
    return QStringLiteral("%1/%2.pdf").arg(book, guide.guideNamePy);
}

QString GuideFiles::readerStateArchive(const QString &fileName)
{
    if (!DataManager::isPlainFileName(fileName))
        return {};
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Only the last extension is dropped: "guide.v2.pdf" gives "guide.v2.plist". Because the test
    // is dot > 0, a name that starts with its only dot, such as ".pdf", keeps it whole and gives
    // ".pdf.plist".
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    return platform::foundation::Folders::applicationSupport() + u'/' + base + QStringLiteral(".plist");
}
