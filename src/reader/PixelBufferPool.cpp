#include "reader/PixelBufferPool.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// The turned-away page and a dropped tile come back while the next are
// drawn; more would only hold memory.
constexpr size_t kKeptBuffers = 2;

struct Buffer {
    uchar *data = nullptr;
    size_t capacity = 0;
};

class Pool {
public:
    // Buffers are made as large as the largest asked for yet, so that one
    // kept after a landscape page serves a portrait one.
    Buffer take(size_t bytes)
    {
        size_t capacity = 0;
        {
            std::lock_guard lock(mutex_);
            largest_ = std::max(largest_, bytes);
            capacity = largest_;
            // The latest let go first: its memory is the likeliest still cached.
            const auto fits =
                std::find_if(kept_.rbegin(), kept_.rend(), [&](const Buffer &b) { return b.capacity >= bytes; });
            if (fits != kept_.rend()) {
                const Buffer buffer = *fits;
                kept_.erase(std::next(fits).base());
                return buffer;
            }
        }
        return {static_cast<uchar *>(std::malloc(capacity)), capacity};
    }

    void give(Buffer buffer)
    {
        std::lock_guard lock(mutex_);
        kept_.push_back(buffer);
        if (kept_.size() > kKeptBuffers) {
            std::free(kept_.front().data);
            kept_.erase(kept_.begin());
        }
    }

private:
    std::mutex mutex_;
    std::vector<Buffer> kept_;
    size_t largest_ = 0;
};

Pool &pool()
{
    // Never destroyed: images may give their buffers back at exit.
    static auto *shared = new Pool;
    return *shared;
}

void giveBack(void *info)
{
    auto *buffer = static_cast<Buffer *>(info);
    pool().give(*buffer);
    delete buffer;
}

} // namespace

QImage PixelBufferPool::image(QSize size, QImage::Format format)
{
    const qsizetype stride = qsizetype(QImage::toPixelFormat(format).bitsPerPixel() / 8) * size.width();
    auto *buffer = new Buffer(pool().take(size_t(stride * size.height())));
    if (!buffer->data) {
        delete buffer;
        return {};
    }
    return QImage(buffer->data, size.width(), size.height(), stride, format, giveBack, buffer);
}
