#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

// The engine's view of one open guide file: a thin record over MuPDF that
// keeps exactly one page loaded. Every call on a record is made from the
// render queue (see MuPdfDocument), never from two threads at once.
struct document {
    fz_context *engine_context;
    pdf_document *pdf_doc;
    fz_document *xps_doc;
    fz_document *cbz_doc;
    int cached_page_number;
    pdf_page *pdf_cached_page;
    fz_page *xps_cached_page;
    fz_page *cbz_cached_page;
    // How often the loaded page has been drawn, and, from its third draw,
    // its drawing recorded once so that every later one replays the record
    // (a revisit, a resize, the tiles of a zoom) instead of reading the page
    // again. Recording costs a little more than a draw, so a page drawn once
    // or twice, as in turning through a guide, is never recorded.
    int cached_page_draws;
    fz_display_list *cached_page_list;
};

// The kind is chosen by searching the whole path for ".pdf", then ".xps",
// then ".cbz" or ".zip"; null when the file cannot be opened.
document *doc_open(fz_context *ctx, const char *filename);
void doc_close(document *doc);
int doc_is_locked(document *doc);
int doc_unlock(document *doc, const char *password);
// For a PDF the pages its page tree really holds, whatever the file claims;
// walks the tree, so it is asked once when the document becomes readable.
int doc_page_count(document *doc);
// Loads the page unless it is the loaded one; 0 when it cannot be loaded.
int doc_select_page(document *doc, int number);
void doc_page_size(document *doc, int number, float *width, float *height);
void doc_render_page(document *doc, int number, fz_device *dev, fz_matrix ctm, fz_cookie *cookie);
