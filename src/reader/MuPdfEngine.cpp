#include "reader/MuPdfEngine.h"

#include "platform/services/DeviceFacts.h"

namespace {

constexpr size_t kEngineStoreBytes = 134217728;

} // namespace

fz_context *MuPdfEngine::engineContext()
{
    // Made once and kept for the process; only the render queue uses it.
    static fz_context *context = [] {
        fz_context *ctx = fz_new_context(nullptr, nullptr, kEngineStoreBytes);
        fz_register_document_handlers(ctx);
        return ctx;
    }();
    return context;
}

platform::foundation::SerialQueue &MuPdfEngine::renderQueue()
{
    // Never destroyed: images may still hand pixmaps back to it at exit.
    static auto *queue = new platform::foundation::SerialQueue("mupdf-render", platform::foundation::AtEnd::Drop);
    return *queue;
}

void MuPdfEngine::onRenderQueue(std::function<void()> work)
{
    auto &queue = renderQueue();
    if (queue.isCurrent())
        work();
    else
        queue.async(std::move(work));
}

double MuPdfEngine::screenScale()
{
    static const double scale = platform::services::DeviceFacts::screenScale();
    return scale;
}
