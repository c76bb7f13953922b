/*
 * Opens PDFs on a context of its own, unlocks them and counts their pages by repairing the page
 * tree. The last one opened is kept in a one-entry cache keyed by its address.
 */
#include "reader/PlatformPdfDocument.h"

#include "reader/PageTree.h"

namespace {

fz_context *counterContext()
{
    static fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    return ctx;
}

struct Cache {
    QString url;
    std::shared_ptr<PlatformPdfDocument> document;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

PlatformPdfDocument::PlatformPdfDocument(pdf_document *doc)
    : doc_(doc)
{
    fz_context *ctx = counterContext();
    // Any engine error while counting leaves the count at 0.
    fz_try(ctx) pageCount_ = PageTree::repairCounts(ctx, doc_);
    fz_catch(ctx) pageCount_ = 0;
}

PlatformPdfDocument::~PlatformPdfDocument()
{
    pdf_drop_document(counterContext(), doc_);
}

int PlatformPdfDocument::numberOfPages() const
{
    return pageCount_;
}

namespace {

bool unlocks(fz_context *ctx, pdf_document *doc, const QString &password)
{
    // Unlocked when no password is needed or the empty one works; a given password is tried only
    // when it is non-empty.
    if (!pdf_needs_password(ctx, doc) || pdf_authenticate_password(ctx, doc, ""))
        return true;
    return !password.isEmpty() && pdf_authenticate_password(ctx, doc, password.toUtf8().constData());
}

pdf_document *openUnlocked(const QString &path, const QString &password)
{
    fz_context *ctx = counterContext();
    const QByteArray utf8 = path.toUtf8();
    pdf_document *doc = nullptr;
    fz_var(doc);
    fz_try(ctx) doc = pdf_open_document(ctx, utf8.constData());
    fz_catch(ctx) return nullptr;
    if (unlocks(ctx, doc, password))
        return doc;
    pdf_drop_document(ctx, doc);
    return nullptr;
}

} // namespace

std::shared_ptr<PlatformPdfDocument> open_cg_document(const QUrl &fileUrl, const QString &password)
{
    Cache &c = cache();
    const QString url = fileUrl.toString();
    // The password is not part of the key: a cached document comes back whatever password is
    // passed.
    if (url == c.url && c.document)
        return c.document;
    c.url = url;
    // The previous document is dropped before opening, so a failed open leaves the address
    // remembered with no document, and the next call tries again.
    c.document.reset();
    if (fileUrl.isLocalFile())
        if (pdf_document *doc = openUnlocked(fileUrl.toLocalFile(), password))
            c.document.reset(new PlatformPdfDocument(doc));
    return c.document;
}

void release_cg_document_cache()
{
    cache().document.reset();
}
