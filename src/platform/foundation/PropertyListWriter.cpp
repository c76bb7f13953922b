/*
 * Hands the newest values to a worker thread that writes them to path_. waiting_ holds at most one
 * pending map, and writing_ marks a file write done outside the lock; handedOver_ wakes the
 * worker, and written_ wakes those waiting for writes. The first write starts the thread; end sets
 * ending_, lets it write what waits and joins it.
 */
#include "platform/foundation/PropertyListWriter.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/PropertyList.h"

namespace platform::foundation {

PropertyListWriter::PropertyListWriter(QString path)
    : path_(std::move(path))
{
}

PropertyListWriter::~PropertyListWriter()
{
    end();
}

void PropertyListWriter::end()
{
    {
        QMutexLocker lock(&mutex_);
        ending_ = true;
        handedOver_.wakeAll();
    }
    if (thread_.joinable())
        thread_.join();
}

void PropertyListWriter::write(const QVariantMap &values)
{
    QMutexLocker lock(&mutex_);
    if (ending_) {
        // The thread takes nothing more; the newest values go to the file last.
        while (waiting_ || writing_)
            written_.wait(&mutex_);
        writeFile(values);
        return;
    }
    waiting_ = values;
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    handedOver_.wakeAll();
}

void PropertyListWriter::waitUntilWritten()
{
    QMutexLocker lock(&mutex_);
    while (waiting_ || writing_)
        written_.wait(&mutex_);
}

void PropertyListWriter::run()
{
    QMutexLocker lock(&mutex_);
    for (;;) {
        while (!waiting_ && !ending_)
            handedOver_.wait(&mutex_);
        // Woken for the end with nothing waiting: the thread finishes.
        if (!waiting_)
            return;
        const QVariantMap values = *std::exchange(waiting_, std::nullopt);
        writing_ = true;
        // Unlocked during the disk write so that write can replace waiting_ meanwhile.
        lock.unlock();
        writeFile(values);
        lock.relock();
        writing_ = false;
        written_.wakeAll();
    }
}

void PropertyListWriter::writeFile(const QVariantMap &values) const
{
    if (!PropertyList::write(path_, values))
        qCWarning(lcFoundation) << "could not write" << path_;
}

} // namespace platform::foundation
