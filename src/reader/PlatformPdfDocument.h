#pragma once

#include <mupdf/pdf.h>

#include <QString>
#include <QUrl>

#include <memory>

// A PDF opened only to be asked about, such as its number of pages. It has an
// engine context of its own, so it runs on the main thread beside the render
// queue without sharing anything with it. Main thread only.
class PlatformPdfDocument {
public:
    ~PlatformPdfDocument();
    PlatformPdfDocument(const PlatformPdfDocument &) = delete;
    PlatformPdfDocument &operator=(const PlatformPdfDocument &) = delete;

    // The pages the file's page tree really holds, counted on opening.
    int numberOfPages() const;

private:
    friend std::shared_ptr<PlatformPdfDocument> open_cg_document(const QUrl &fileUrl, const QString &password);
    explicit PlatformPdfDocument(pdf_document *doc);

    pdf_document *doc_;
    int pageCount_ = 0;
};

// The document at fileUrl, unlocked with the empty password or else with
// password; null when it cannot be opened or stays locked. The last document
// opened is cached, so asking for the same file again gives it back.
std::shared_ptr<PlatformPdfDocument> open_cg_document(const QUrl &fileUrl, const QString &password = {});
// Forgets the cached document (the remembered address stays).
void release_cg_document_cache();
