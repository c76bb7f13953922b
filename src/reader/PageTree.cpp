#include "reader/PageTree.h"

int PageTree::repairCounts(fz_context *ctx, pdf_document *doc)
{
    pdf_obj *root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages");
    return pdf_is_dict(ctx, root) ? countBelow(ctx, root, nullptr) : 0;
}

// The same test the engine's look-up makes, so both walk the same tree.
bool PageTree::isNode(fz_context *ctx, pdf_obj *kid)
{
    if (pdf_obj *type = pdf_dict_get(ctx, kid, PDF_NAME(Type)))
        return pdf_name_eq(ctx, type, PDF_NAME(Pages));
    return pdf_dict_get(ctx, kid, PDF_NAME(Kids)) && !pdf_dict_get(ctx, kid, PDF_NAME(MediaBox));
}

int PageTree::countBelow(fz_context *ctx, pdf_obj *node, pdf_cycle_list *path)
{
    pdf_cycle_list here;
    // A node that contains itself holds nothing more than it held before.
    if (pdf_cycle(ctx, &here, path, node))
        return 0;
    pdf_obj *kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    const int length = pdf_array_len(ctx, kids);
    int count = 0;
    for (int i = 0; i < length; ++i) {
        pdf_obj *kid = pdf_array_get(ctx, kids, i);
        count += isNode(ctx, kid) ? countBelow(ctx, kid, &here) : 1;
    }
    if (pdf_dict_get_int(ctx, node, PDF_NAME(Count)) != count)
        pdf_dict_put_int(ctx, node, PDF_NAME(Count), count);
    return count;
}
