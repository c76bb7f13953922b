/*
 * Wraps MuPDF in a C-style record that holds one open PDF, XPS or CBZ document and a single loaded
 * page. doc_open picks the kind from the path. doc_select_page swaps the loaded page only when the
 * number changes, and the size and render calls both go through it. Drawing the same page again
 * therefore reuses one load and, from its third draw, a recorded display list. MuPDF errors are
 * caught in each public call and become null, 0, a fallback size or a log line.
 */
#include "reader/document.h"

#include "reader/PageTree.h"
#include "reader/ReaderLogging.h"
#include <cstring>

namespace {

// Opens the file as a stream so that the kind is forced by the given name. The stream is dropped
// whether opening succeeds or throws, and any error is passed on to the caller's fz_try.
fz_document *openForcedKind(fz_context *ctx, const char *filename, const char *kind)
{
    fz_stream *stream = fz_open_file(ctx, filename);
    fz_document *opened = nullptr;
    fz_try(ctx) opened = fz_open_document_with_stream(ctx, kind, stream);
    fz_always(ctx) fz_drop_stream(ctx, stream);
    fz_catch(ctx) fz_rethrow(ctx);
    return opened;
}

// A plain substring search over the whole path in the two given cases. "a.Pdf" matches neither,
// and "x.pdf/y.xps" matches ".pdf".
bool pathHas(const char *filename, const char *lower, const char *upper)
{
    return std::strstr(filename, lower) || std::strstr(filename, upper);
}

// A PDF is held as a pdf_document whose super member is the generic fz_document. doc_open sets at
// most one of the three, so the result is that one or null.
fz_document *anyDocument(document *doc)
{
    if (doc->pdf_doc)
        return &doc->pdf_doc->super;
    return doc->xps_doc ? doc->xps_doc : doc->cbz_doc;
}

// The loaded page of whatever kind, or null.
fz_page *cachedPage(document *doc)
{
    if (doc->pdf_cached_page)
        return &doc->pdf_cached_page->super;
    return doc->xps_cached_page ? doc->xps_cached_page : doc->cbz_cached_page;
}

// The PDF page is tested first because taking &->super needs a non-null pointer. The draw count
// and display list are reset with the page, so a newly loaded page counts from zero and never
// replays another page's recording.
void dropCachedPages(document *doc)
{
    fz_context *ctx = doc->engine_context;
    if (doc->pdf_cached_page)
        fz_drop_page(ctx, &doc->pdf_cached_page->super);
    fz_drop_page(ctx, doc->xps_cached_page);
    fz_drop_page(ctx, doc->cbz_cached_page);
    doc->pdf_cached_page = nullptr;
    doc->xps_cached_page = nullptr;
    doc->cbz_cached_page = nullptr;
    fz_drop_display_list(ctx, doc->cached_page_list);
    doc->cached_page_list = nullptr;
    doc->cached_page_draws = 0;
}

void runCachedPage(document *doc, fz_page *page, fz_device *dev, fz_matrix ctm, fz_cookie *cookie)
{
    fz_context *ctx = doc->engine_context;
    // The count only rises while no list exists. Draws 1 and 2 run the page directly, draw 3
    // records the list and replays it, and every later draw replays it without counting.
    if (!doc->cached_page_list && ++doc->cached_page_draws >= 3)
        doc->cached_page_list = fz_new_display_list_from_page(ctx, page);
    if (doc->cached_page_list)
        fz_run_display_list(ctx, doc->cached_page_list, dev, ctm, fz_infinite_rect, cookie);
    else
        fz_run_page(ctx, page, dev, ctm, cookie);
}

// Any throw goes out to the caller's fz_try. On success, the one cached page field matching the
// open kind is set.
void loadPage(document *doc, int number)
{
    fz_context *ctx = doc->engine_context;
    if (doc->pdf_doc) {
        // A leaf of the tree that is not a page would load as a blank one.
        if (!pdf_is_dict(ctx, pdf_lookup_page_obj(ctx, doc->pdf_doc, number)))
            fz_throw(ctx, FZ_ERROR_GENERIC, "no page object");
        doc->pdf_cached_page = pdf_load_page(ctx, doc->pdf_doc, number);
    } else if (doc->xps_doc)
        doc->xps_cached_page = fz_load_page(ctx, doc->xps_doc, number);
    else if (doc->cbz_doc)
        doc->cbz_cached_page = fz_load_page(ctx, doc->cbz_doc, number);
}

} // namespace

document *doc_open(fz_context *ctx, const char *filename)
{
    // fz_calloc zeroes the record, so every document and page pointer starts null and doc_close
    // can be run on a half-opened record.
    auto *doc = static_cast<document *>(fz_calloc(ctx, 1, sizeof(document)));
    doc->engine_context = ctx;
    // -1 matches no page number, so the first doc_select_page always loads.
    doc->cached_page_number = -1;
    fz_try(ctx)
    {
        // The checks run in this order, so a path containing both ".pdf" and ".zip" opens as a
        // PDF.
        if (pathHas(filename, ".pdf", ".PDF"))
            doc->pdf_doc = pdf_open_document(ctx, filename);
        else if (pathHas(filename, ".xps", ".XPS"))
            doc->xps_doc = openForcedKind(ctx, filename, "xps");
        else if (pathHas(filename, ".cbz", ".CBZ") || pathHas(filename, ".zip", ".ZIP"))
            doc->cbz_doc = openForcedKind(ctx, filename, "cbz");
        else
            fz_throw(ctx, FZ_ERROR_GENERIC, "unknown document format");
    }
    fz_catch(ctx)
    {
        // doc_close drops whatever was set and frees the record, so the caller only ever sees
        // null, never a partly opened document.
        doc_close(doc);
        return nullptr;
    }
    return doc;
}

void doc_close(document *doc)
{
    fz_context *ctx = doc->engine_context;
    dropCachedPages(doc);
    if (doc->pdf_doc)
        pdf_drop_document(ctx, doc->pdf_doc);
    fz_drop_document(ctx, doc->xps_doc);
    fz_drop_document(ctx, doc->cbz_doc);
    // Warnings MuPDF has held back are flushed before the record is freed.
    fz_flush_warnings(ctx);
    fz_free(ctx, doc);
}

int doc_is_locked(document *doc)
{
    // Only a PDF can need a password; the other kinds report 0.
    return doc->pdf_doc ? pdf_needs_password(doc->engine_context, doc->pdf_doc) : 0;
}

int doc_unlock(document *doc, const char *password)
{
    // Other kinds count as unlocked and always return 1.
    return doc->pdf_doc ? pdf_authenticate_password(doc->engine_context, doc->pdf_doc, password) : 1;
}

int doc_page_count(document *doc)
{
    fz_context *ctx = doc->engine_context;
    fz_document *any = anyDocument(doc);
    // A record with no document reports one page.
    if (!any)
        return 1;
    int count = 0;
    // count is assigned inside fz_try, which jumps back with longjmp on a throw, so fz_var keeps
    // its value valid in fz_catch.
    fz_var(count);
    fz_try(ctx) count = doc->pdf_doc ? PageTree::repairCounts(ctx, doc->pdf_doc) : fz_count_pages(ctx, any);
    fz_catch(ctx) count = 0;
    return count;
}

int doc_select_page(document *doc, int number)
{
    if (number != doc->cached_page_number) {
        fz_context *ctx = doc->engine_context;
        fz_try(ctx)
        {
            // The number is stored before loading. A page that fails to load is therefore not
            // retried on the next call with the same number: cachedPage stays null and the result
            // is 0.
            doc->cached_page_number = number;
            // The old page and its recording are released before the new page loads, so at most
            // one page is held.
            dropCachedPages(doc);
            loadPage(doc, number);
        }
        fz_catch(ctx) qCWarning(lcReader, "cannot load page %d: %s", number, fz_caught_message(ctx));
    }
    return cachedPage(doc) != nullptr;
}

void doc_page_size(document *doc, int number, float *width, float *height)
{
    doc_select_page(doc, number);
    fz_context *ctx = doc->engine_context;
    *width = *height = 72;
    if (fz_page *page = cachedPage(doc)) {
        fz_rect box = fz_bound_page(ctx, page);
        *width = box.x1 - box.x0;
        *height = box.y1 - box.y0;
    }
    fz_flush_warnings(ctx);
}

void doc_render_page(document *doc, int number, fz_device *dev, fz_matrix ctm, fz_cookie *cookie)
{
    doc_select_page(doc, number);
    fz_context *ctx = doc->engine_context;
    if (fz_page *page = cachedPage(doc)) {
        // A drawing error is logged and swallowed, so a broken page draws nothing rather than
        // failing the caller.
        fz_try(ctx) runCachedPage(doc, page, dev, ctm, cookie);
        fz_catch(ctx) qCWarning(lcReader, "cannot draw page %d: %s", number, fz_caught_message(ctx));
    }
    fz_flush_warnings(ctx);
}
