/*
 * Loads, creates, saves and removes a guide's reading state. A state is read from its archive when
 * one exists; otherwise it is built from the PDF itself, with its pages counted through a
 * short-lived platform document. A loaded state's page number is kept inside its page count.
 * Encoding and decoding map the fields to fixed archive keys, and a state is written only while
 * its PDF is known to open.
 */
#include "reader/ReaderDocument.h"

#include "core/GuideFiles.h"
#include "core/ReaderThumbCache.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"
#include "reader/PlatformPdfDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <optional>

using platform::foundation::Folders;
using platform::foundation::IndexSet;
using platform::foundation::KeyedArchiver;
using platform::foundation::KeyedObject;
using platform::foundation::KeyedUnarchiver;
using platform::foundation::PropertyList;

namespace {

// The pages the PDF's page tree holds; nullopt when it cannot be opened
// (a locked PDF without its password included).
std::optional<int> countPages(const QString &path, const QString &password)
{
    std::optional<int> count;
    if (auto doc = open_cg_document(QUrl::fromLocalFile(path), password))
        count = doc->numberOfPages();
    // The cached document is released at once, so the file is not held open after counting.
    release_cg_document_cache();
    return count;
}

// Absent values stay out of the archive.
template <class T>
QVariant present(const T &value)
{
    // A null string or date encodes as an invalid variant.
    return value.isNull() ? QVariant() : QVariant(value);
}

} // namespace

std::shared_ptr<ReaderDocument> ReaderDocument::withDocumentFilePath(const QString &filePath, const QString &password)
{
    // An existing archive wins; only without one is the PDF opened and counted.
    if (auto document = unarchiveFromFileName(filePath, password))
        return document;
    return initWithFilePath(filePath, password);
}

std::shared_ptr<ReaderDocument> ReaderDocument::unarchiveFromFileName(const QString &filePath, const QString &password)
{
    const QString path = archiveFilePath(QFileInfo(filePath).fileName());
    // An empty archive path means the name cannot name an archive.
    if (path.isEmpty())
        return nullptr;
    const QVariant root = KeyedUnarchiver::unarchiveObjectWithFile(path, KeyedUnarchiver::classesOf<ReaderDocument>());
    auto document = KeyedUnarchiver::record<ReaderDocument>(root);
    if (!document)
        return nullptr;
    // The path and password are not archived, so they come from the caller; a null password leaves
    // the password unset.
    document->filePath_ = filePath;
    if (!password.isNull())
        document->password_ = password;
    document->clampPageNumber();
    return document;
}

void ReaderDocument::clampPageNumber()
{
    // A saved page past the end (or before the start) would open on nothing.
    qint64 page = std::max<qint64>(pageNumber(), 1);
    if (pageCount_.isValid() && pageCount_.toLongLong() > 0)
        page = std::min(page, pageCount_.toLongLong());
    pageNumber_ = page;
}

std::shared_ptr<ReaderDocument> ReaderDocument::initWithFilePath(const QString &filePath, const QString &password)
{
    if (!isPDF(filePath))
        return nullptr;
    auto document = std::make_shared<ReaderDocument>();
    document->filePath_ = filePath;
    document->guid_ = GUID();
    document->password_ = password;
    document->pageNumber_ = 1;
    document->relativePath_ = relativeFilePath(filePath);
    // When counting fails, the count stays invalid and the state is marked as not opening, so the
    // save below writes nothing.
    if (const std::optional<int> pages = countPages(filePath, password))
        document->pageCount_ = *pages;
    else
        document->setFileOpens(false);
    // Last opened is set to the property list reference date rather than to now.
    document->lastOpen_ = QDateTime::fromMSecsSinceEpoch(PropertyList::referenceDateMs, Qt::UTC);
    const QFileInfo info(filePath);
    document->fileDate_ = info.lastModified();
    document->fileSize_ = info.size();
    document->saveReaderDocument();
    return document;
}

QString ReaderDocument::archiveFilePath(const QString &fileName)
{
    return GuideFiles::readerStateArchive(fileName);
}

void ReaderDocument::removeReaderDocument(const QString &filePath)
{
    // A guide without a readable state gets none made only to be removed;
    // a damaged state beside a PDF goes all the same.
    QString archive;
    // Read without a password; the archive removed is the one named by the archived file name.
    if (const auto document = unarchiveFromFileName(filePath)) {
        ReaderThumbCache::removeThumbCacheWithGUID(document->guid());
        archive = archiveFilePath(document->fileName());
    } else if (isPDF(filePath)) {
        archive = archiveFilePath(QFileInfo(filePath).fileName());
    }
    if (!archive.isEmpty())
        QFile::remove(archive);
}

bool ReaderDocument::isPDF(const QString &filePath)
{
    QFile file(filePath);
    // The empty path fails before any open; otherwise the first four bytes must be "%PDF".
    return !filePath.isEmpty() && file.open(QIODevice::ReadOnly) && file.read(4) == "%PDF";
}

QString ReaderDocument::GUID()
{
    // Upper-case and without braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ReaderDocument::applicationPath()
{
    return QFileInfo(applicationSupportPath()).path();
}

QString ReaderDocument::applicationSupportPath()
{
    return Folders::applicationSupport();
}

QString ReaderDocument::relativeFilePath(const QString &fullFilePath)
{
    const QString home = applicationPath();
    // The slash keeps a sibling folder that shares the prefix from matching. The result keeps its
    // leading slash: with home /a/b, /a/b/Docs/g.pdf gives /Docs/g.pdf.
    return fullFilePath.startsWith(home + u'/') ? fullFilePath.mid(home.size()) : fullFilePath;
}

void ReaderDocument::saveReaderDocument() const
{
    if (!fileOpens_)
        return;
    // The archive is named after the relative path's last component, not after the file path.
    archiveWithFileName(fileName());
}

bool ReaderDocument::archiveWithFileName(const QString &fileName) const
{
    const QString path = archiveFilePath(fileName);
    // Not owning: the archive is written before this call returns.
    const KeyedObject self(KeyedObject(), const_cast<ReaderDocument *>(this));
    // An empty archive path fails without writing.
    return !path.isEmpty() && KeyedArchiver::archiveRootObject(QVariant::fromValue(self), path);
}

QString ReaderDocument::fileName() const
{
    return QFileInfo(relativePath_).fileName();
}

QString ReaderDocument::className() const
{
    return QStringLiteral("ReaderDocument");
}

void ReaderDocument::encode(KeyedArchiver &archiver) const
{
    archiver.encodeObject(present(guid_), QStringLiteral("FileGUID"));
    archiver.encodeObject(present(relativePath_), QStringLiteral("FileName"));
    archiver.encodeObject(present(fileDate_), QStringLiteral("FileDate"));
    // Count, page, bookmarks and size are written as held, without the present filter, even when
    // invalid.
    archiver.encodeObject(pageCount_, QStringLiteral("PageCount"));
    archiver.encodeObject(pageNumber_, QStringLiteral("PageNumber"));
    archiver.encodeObject(QVariant::fromValue(bookmarks_), QStringLiteral("Bookmarks"));
    archiver.encodeObject(fileSize_, QStringLiteral("FileSize"));
    archiver.encodeObject(present(lastOpen_), QStringLiteral("LastOpen"));
    archiver.encodeObject(present(guideName_), QStringLiteral("GuideName"));
}

void ReaderDocument::decode(KeyedUnarchiver &unarchiver)
{
    guid_ = unarchiver.decodeObject(QStringLiteral("FileGUID")).toString();
    // An archive without a GUID gets a fresh one in memory; it is stored only on the next save.
    if (guid_.isEmpty())
        guid_ = GUID();
    relativePath_ = unarchiver.decodeObject(QStringLiteral("FileName")).toString();
    fileDate_ = unarchiver.decodeObject(QStringLiteral("FileDate")).toDateTime();
    pageCount_ = unarchiver.decodeObject(QStringLiteral("PageCount"));
    // Taken as stored; unarchiveFromFileName clamps it afterwards.
    pageNumber_ = unarchiver.decodeObject(QStringLiteral("PageNumber"));
    bookmarks_ = unarchiver.decodeObject(QStringLiteral("Bookmarks")).value<IndexSet>();
    fileSize_ = unarchiver.decodeObject(QStringLiteral("FileSize"));
    lastOpen_ = unarchiver.decodeObject(QStringLiteral("LastOpen")).toDateTime();
    guideName_ = unarchiver.decodeObject(QStringLiteral("GuideName")).toString();
}
