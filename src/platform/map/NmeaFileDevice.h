#pragma once

#include <QIODevice>
#include <QPointer>
#include <QString>

#include <memory>
#include <thread>

namespace platform::map {

// An NMEA log as a sequential, read-only device whose file a thread of its own
// reads: a named pipe waits for a writer, and reading may wait for the next
// line, neither of which the main thread may do. Only
// sentences (see isSentence; whole lines of at most kMaxLine bytes) reach the
// main thread, from the first that carries a time (where Qt's reader of a
// recorded log starts); readyRead tells of them, and the reader waits while
// kMaxHeld bytes are unread. Anything else is skipped, logged once. A file
// that does not open is logged once and stays empty. The thread ends with the
// file, or is woken wherever it waits and joined when the device goes or the
// program's end calls endAll.
class NmeaFileDevice : public QIODevice {
    Q_OBJECT
public:
    static constexpr qint64 kMaxLine = 4096;
    static constexpr qint64 kMaxHeld = 64 * 1024;

    explicit NmeaFileDevice(const QString &path, QObject *parent = nullptr);
    ~NmeaFileDevice() override;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool canReadLine() const override;

    // The program's end: every reader still running is woken and joined;
    // their devices read nothing more. Main thread only.
    static void endAll();

    // A line Qt's reader can take: "$", the fields, "*" and two hex digits
    // of the exclusive or of the bytes between, as Qt checks them.
    static bool isSentence(const QByteArray &line);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Channel;
    // On the reading thread.
    static void readLines(const QString &path, std::shared_ptr<Channel> channel, QPointer<NmeaFileDevice> device);
    void endReading();

    std::shared_ptr<Channel> channel_;
    std::thread reader_;
};

} // namespace platform::map
