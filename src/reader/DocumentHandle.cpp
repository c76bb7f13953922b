/*
 * Wraps one engine document so the main thread and render-queue work can share it through
 * shared_ptr. Open, unlock and close run synchronously on the render queue, so they never
 * interleave with page rendering, and the atomics let queued work read the locked and closed
 * states while the main thread changes them. A locked document reports 0 pages and no engine
 * record until unlock() succeeds, which then runs the callbacks left by onUnlocked().
 */
#include "reader/DocumentHandle.h"

#include "reader/MuPdfEngine.h"

std::shared_ptr<DocumentHandle> DocumentHandle::open(const QString &path)
{
    // The engine takes a UTF-8 path; these bytes stay alive for the whole synchronous call.
    const QByteArray utf8 = path.toUtf8();
    std::shared_ptr<DocumentHandle> handle;
    MuPdfEngine::renderQueue().sync([&] {
        // When doc_open fails, handle stays empty and open returns null.
        if (document *doc = doc_open(MuPdfEngine::engineContext(), utf8.constData()))
            handle.reset(new DocumentHandle(doc));
    });
    return handle;
}

DocumentHandle::DocumentHandle(document *doc)
    : doc_(doc)
{
    // Read before settle(), which counts pages only when the document is not locked.
    locked_ = doc_is_locked(doc) != 0;
    settle();
}

DocumentHandle::~DocumentHandle()
{
    // After close() the engine document is already gone, so it is not closed twice.
    if (closed_)
        return;
    // The last holder may be queued work on the render queue itself.
    MuPdfEngine::onRenderQueue([doc = doc_] { doc_close(doc); });
}

void DocumentHandle::settle()
{
    if (!locked_)
        pageCount_ = doc_page_count(doc_);
}

bool DocumentHandle::unlock(const QByteArray &password)
{
    if (closed_)
        return false;
    // An unlocked document needs no password, so any input counts as accepted.
    if (!locked_)
        return true;
    bool accepted = false;
    MuPdfEngine::renderQueue().sync([&] {
        accepted = doc_unlock(doc_, password.constData()) != 0;
        if (accepted) {
            locked_ = false;
            settle();
        }
    });
    if (accepted) {
        // Moved out first so the list being walked cannot change under it; callbacks whose context
        // has been destroyed are skipped.
        auto callbacks = std::move(unlockCallbacks_);
        for (auto &[context, fn] : callbacks)
            if (context)
                fn();
    }
    return accepted;
}

void DocumentHandle::close()
{
    if (closed_)
        return;
    MuPdfEngine::renderQueue().sync([this] {
        doc_close(doc_);
        doc_ = nullptr;
        closed_ = true;
    });
    // Pending callbacks are dropped, since a closed document never becomes readable.
    unlockCallbacks_.clear();
}

void DocumentHandle::onUnlocked(QObject *context, std::function<void()> fn)
{
    // On an unlocked or closed handle the callback is dropped and never runs.
    if (locked_ && !closed_)
        unlockCallbacks_.emplace_back(context, std::move(fn));
}

document *DocumentHandle::engineDocument() const
{
    return locked_ ? nullptr : doc_;
}
