#include "support/BusyPool.h"

#include <QThreadPool>

namespace testsupport {

BusyPool::BusyPool()
    : threads_(QThreadPool::globalInstance()->maxThreadCount())
{
    for (int i = 0; i < threads_; ++i)
        QThreadPool::globalInstance()->start([gate = gate_] { gate->acquire(); });
}

BusyPool::~BusyPool()
{
    release();
}

void BusyPool::release()
{
    gate_->release(threads_);
    threads_ = 0;
}

} // namespace testsupport
