#pragma once

#include <mupdf/pdf.h>

// The pages a PDF's page tree really holds. A file may claim far more pages
// (its /Count) than its tree holds, and the engine believes the claim; so
// the tree is walked once and the real number of pages below each node is
// written back over what the node claims, in memory only. Looking a page up
// by number then agrees with the count, and numbers past it find nothing.
class PageTree {
public:
    // Every leaf of the tree takes a page number, as the engine's look-up
    // gives it one, even when it is not a page a reader can load. Throws
    // engine errors; the document must be unlocked.
    static int repairCounts(fz_context *ctx, pdf_document *doc);

private:
    static int countBelow(fz_context *ctx, pdf_obj *node, pdf_cycle_list *path);
    static bool isNode(fz_context *ctx, pdf_obj *kid);
};
