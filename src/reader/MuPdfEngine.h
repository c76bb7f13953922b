#pragma once

#include "platform/foundation/Queues.h"

#include <mupdf/fitz.h>

#include <functional>

// What every open document shares for the life of the process: the engine
// context, the one serial render queue on which all engine work runs, and the
// screen scale that page images are drawn at.
class MuPdfEngine {
public:
    MuPdfEngine() = delete;

    // Used on the render queue only.
    static fz_context *engineContext();
    static platform::foundation::SerialQueue &renderQueue();
    // Runs work at once when already on the render queue, otherwise queues it.
    static void onRenderQueue(std::function<void()> work);
    static double screenScale();
};
