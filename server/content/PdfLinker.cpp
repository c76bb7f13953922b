/*
 * Opens a finished PDF from memory with MuPDF, adds each page's link annotations and writes the
 * document back out compressed. MuPDF's errors are kept as text and thrown as one runtime_error,
 * but only after every MuPDF object and the context are released.
 */
#include "content/PdfLinker.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <stdexcept>

namespace guideserver {

namespace {

void linkPage(fz_context *ctx, pdf_document *doc, int number, const std::vector<PdfLink> &links)
{
    pdf_page *page = pdf_load_page(ctx, doc, number);
    fz_try(ctx)
    {
        for (const PdfLink &link : links)
            pdf_create_link(ctx, page, fz_make_rect(link.x0, link.y0, link.x1, link.y1), link.uri.c_str());
    }
    // The page is dropped whether or not a link fails; the error then passes on to addLinks.
    fz_always(ctx) fz_drop_page(ctx, &page->super);
    fz_catch(ctx) fz_rethrow(ctx);
}

} // namespace

std::string PdfLinker::addLinks(const std::string &pdf, const std::vector<std::vector<PdfLink>> &linksByPage)
{
    fz_context *ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx)
        throw std::runtime_error("pdf: cannot make a MuPDF context");
    std::string result;
    std::string error;
    fz_stream *stream = nullptr;
    pdf_document *doc = nullptr;
    fz_buffer *buffer = nullptr;
    fz_output *output = nullptr;
    // Marked because these change inside fz_try, which jumps back on error; unmarked locals could
    // hold stale values in fz_always.
    fz_var(stream);
    fz_var(doc);
    fz_var(buffer);
    fz_var(output);
    fz_try(ctx)
    {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char *>(pdf.data()), pdf.size());
        doc = pdf_open_document_with_stream(ctx, stream);
        for (std::size_t i = 0; i < linksByPage.size(); ++i)
            linkPage(ctx, doc, static_cast<int>(i), linksByPage[i]);
        buffer = fz_new_buffer(ctx, pdf.size() + 4096);
        output = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_options options = pdf_default_write_options;
        options.do_compress = 1;
        options.do_garbage = 1;
        pdf_write_document(ctx, doc, output, &options);
        // Flushes the output into buffer before its bytes are read.
        fz_close_output(ctx, output);
        unsigned char *data = nullptr;
        const std::size_t size = fz_buffer_storage(ctx, buffer, &data);
        result.assign(reinterpret_cast<const char *>(data), size);
    }
    fz_always(ctx)
    {
        fz_drop_output(ctx, output);
        fz_drop_buffer(ctx, buffer);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    // Copied now, because the message lives in the context that is dropped next.
    fz_catch(ctx) error = fz_caught_message(ctx);
    fz_drop_context(ctx);
    if (!error.empty())
        throw std::runtime_error("pdf: " + error);
    return result;
}

} // namespace guideserver
