/*
 * Fills every thread of the pool with a task that blocks on a shared semaphore until release()
 * hands out one permit per task.
 */
#include "support/BusyPool.h"

#include <QThreadPool>

namespace testsupport {

BusyPool::BusyPool(QThreadPool &pool)
    : threads_(pool.maxThreadCount())
{
    for (int i = 0; i < threads_; ++i)
        pool.start([gate = gate_] { gate->acquire(); });
}

BusyPool::~BusyPool()
{
    release();
}

void BusyPool::release()
{
    gate_->release(threads_);
    // With the count at zero, the destructor's later release() adds no permits.
    threads_ = 0;
}

} // namespace testsupport
