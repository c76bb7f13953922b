#pragma once

#include <QSemaphore>

class QThreadPool;

#include <memory>

namespace testsupport {

// Keeps every thread of a pool busy until released, so that work handed to
// it waits and what the main thread does meanwhile shows.
class BusyPool {
public:
    explicit BusyPool(QThreadPool &pool);
    ~BusyPool();
    BusyPool(const BusyPool &) = delete;
    BusyPool &operator=(const BusyPool &) = delete;

    void release();

private:
    int threads_;
    std::shared_ptr<QSemaphore> gate_ = std::make_shared<QSemaphore>();
};

} // namespace testsupport
