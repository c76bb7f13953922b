#pragma once

#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <QWaitCondition>

#include <optional>
#include <thread>

namespace platform::foundation {

// Writes a property list file on a thread of its own, so that the caller does
// not wait for the disk. Values handed over while an earlier writing waits
// replace it: only the newest needs writing. One file per writer.
class PropertyListWriter {
public:
    explicit PropertyListWriter(QString path);
    // Ends, as end does.
    ~PropertyListWriter();
    PropertyListWriter(const PropertyListWriter &) = delete;
    PropertyListWriter &operator=(const PropertyListWriter &) = delete;

    const QString &path() const { return path_; }
    void write(const QVariantMap &values);
    // Returns once everything handed over is written.
    void waitUntilWritten();
    // Writes what waits and ends the thread. What is handed over later is
    // written on the caller's thread, after it.
    void end();

private:
    void run();
    void writeFile(const QVariantMap &values) const;

    const QString path_;
    QMutex mutex_;
    QWaitCondition handedOver_;
    QWaitCondition written_;
    std::optional<QVariantMap> waiting_;
    bool writing_ = false;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace platform::foundation
