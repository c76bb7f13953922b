#pragma once

#include "platform/foundation/KeyedCoding.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

// The reading state of one guide PDF: the page the user is on, the
// bookmarked pages, when the guide was last shown, and facts about the file.
// Kept per guide as a keyed archive "<pdf name without extension>.plist"
// directly in Application Support.
class ReaderDocument : public platform::foundation::KeyedCoding {
public:
    // For the unarchiver; a usable state comes from withDocumentFilePath.
    ReaderDocument() = default;

    // The state loaded from its archive, else a new state (saved at once),
    // else null when the file is no PDF.
    static std::shared_ptr<ReaderDocument> withDocumentFilePath(const QString &filePath, const QString &password = {});
    // The state read from the archive named after the path's last component;
    // null when there is none or it cannot be read.
    static std::shared_ptr<ReaderDocument> unarchiveFromFileName(const QString &filePath, const QString &password = {});
    // Application Support/<name without extension>.plist; empty when the
    // name is not one plain path component (names can come from the server).
    static QString archiveFilePath(const QString &fileName);
    // Removes the state of the PDF (making it first when only the PDF
    // exists) and its thumbnail folder.
    static void removeReaderDocument(const QString &filePath);
    static bool isPDF(const QString &filePath);
    static QString GUID();
    // The folder archived paths are relative to: the parent of Application Support.
    static QString applicationPath();
    static QString applicationSupportPath();
    static QString relativeFilePath(const QString &fullFilePath);

    // Writes the state atomically; a failed write is ignored. A state whose
    // PDF does not open is never written.
    void saveReaderDocument() const;
    // Whether the PDF opens: a new state whose pages could not be counted
    // starts as not opening, and the reader says what its own opening found.
    // A state whose PDF does not open lives in memory only.
    void setFileOpens(bool opens) { fileOpens_ = opens; }
    bool archiveWithFileName(const QString &fileName) const;

    QString guid() const { return guid_; }
    // The PDF's last path component.
    QString fileName() const;
    QDateTime fileDate() const { return fileDate_; }
    // Invalid when the pages could not be counted.
    QVariant pageCount() const { return pageCount_; }
    qint64 pageNumber() const { return pageNumber_.toLongLong(); }
    void setPageNumber(qint64 pageNumber) { pageNumber_ = pageNumber; }
    // One-based page numbers.
    platform::foundation::IndexSet &bookmarks() { return bookmarks_; }
    const platform::foundation::IndexSet &bookmarks() const { return bookmarks_; }
    qint64 fileSize() const { return fileSize_.toLongLong(); }
    QDateTime lastOpen() const { return lastOpen_; }
    void setLastOpen(const QDateTime &lastOpen) { lastOpen_ = lastOpen; }
    QString guideName() const { return guideName_; }
    void setGuideName(const QString &guideName) { guideName_ = guideName; }
    QString password() const { return password_; }
    QString filePath() const { return filePath_; }
    void setFilePath(const QString &filePath) { filePath_ = filePath; }

    QString className() const override;
    void encode(platform::foundation::KeyedArchiver &archiver) const override;
    void decode(platform::foundation::KeyedUnarchiver &unarchiver) override;

private:
    static std::shared_ptr<ReaderDocument> initWithFilePath(const QString &filePath, const QString &password);

    QString guid_;
    QString relativePath_;
    QDateTime fileDate_;
    void clampPageNumber();

    QVariant pageCount_;
    QVariant pageNumber_;
    platform::foundation::IndexSet bookmarks_;
    QVariant fileSize_;
    QDateTime lastOpen_;
    QString guideName_;
    QString password_;
    QString filePath_;
    bool fileOpens_ = true;
};
