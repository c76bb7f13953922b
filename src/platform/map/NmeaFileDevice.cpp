#include "platform/map/NmeaFileDevice.h"

#include "platform/foundation/Logging.h"
#include "platform/foundation/ProgramEnd.h"
#include "platform/foundation/Queues.h"

#include <QFile>
#include <QGeoPositionInfo>
#include <QNmeaPositionInfoSource>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform::map {

namespace {

// The devices whose reader may still run (main thread only).
std::vector<NmeaFileDevice *> &reading()
{
    static std::vector<NmeaFileDevice *> devices;
    return devices;
}

// A hex digit's value; -1 for anything else.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char upper = char(std::toupper(static_cast<unsigned char>(c)));
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

// Qt's reader of a recorded log starts from the first sentence with a time:
// it throws away the ones before, and warns at each readyRead that brought
// none. Its own parser tells that sentence.
class TimeProbe : public QNmeaPositionInfoSource {
public:
    TimeProbe()
        : QNmeaPositionInfoSource(SimulationMode)
    {
    }

    bool isTimed(const QByteArray &sentence)
    {
        QGeoPositionInfo info;
        bool hasFix = false;
        return parsePosInfoFromNmeaData(sentence.constData(), int(sentence.size()), &info, &hasFix)
               && info.timestamp().time().isValid();
    }
};

// The lines of a file read without ever blocking but in poll, which also
// wakes when wake is written to: a named pipe is opened without waiting for a
// writer, and the reading thread can be told to end wherever it waits.
class LineSource {
public:
    LineSource(int file, int wake)
        : file_(file)
        , wake_(wake)
    {
    }
    ~LineSource() { ::close(file_); }
    LineSource(const LineSource &) = delete;
    LineSource &operator=(const LineSource &) = delete;

    // The next line with its end, or the first maxBytes of a longer one (as
    // QIODevice::readLine(maxBytes + 1) gives it); empty at the file's end or
    // once woken.
    QByteArray next(qsizetype maxBytes)
    {
        qsizetype end = pending_.indexOf('\n');
        while (end < 0 && pending_.size() < maxBytes && fill())
            end = pending_.indexOf('\n', pending_.size() - lastRead_);
        const qsizetype length = end >= 0 && end < maxBytes ? end + 1 : std::min(pending_.size(), maxBytes);
        const QByteArray line = pending_.first(length);
        pending_.remove(0, length);
        return line;
    }

private:
    // False at the file's end (a pipe's writer gone), on an error or once woken.
    bool fill()
    {
        char piece[4096];
        for (;;) {
            pollfd waits[] = {{file_, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (::poll(waits, 2, -1) < 0 && errno != EINTR)
                return false;
            if (waits[1].revents)
                return false;
            if (!waits[0].revents)
                continue;
            const ssize_t read = ::read(file_, piece, sizeof piece);
            if (read > 0) {
                pending_.append(piece, read);
                lastRead_ = read;
                return true;
            }
            if (read == 0 || (errno != EAGAIN && errno != EINTR))
                return false;
        }
    }

    const int file_;
    const int wake_;
    QByteArray pending_;
    qsizetype lastRead_ = 0;
};

} // namespace

// What the reading thread and the device share; it outlives whichever ends first.
struct NmeaFileDevice::Channel {
    std::mutex mutex;
    std::condition_variable roomMade;
    QByteArray held;
    // A readyRead is on its way to the main thread.
    bool told = false;
    bool closed = false;
    // Written to when the device goes, for a reader waiting on the file.
    const int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    ~Channel() { ::close(wake); }

    void close()
    {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        roomMade.notify_all();
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
    }

    // Waits for room; false once the device is gone. True in *tell when the
    // main thread is to hear of it.
    bool put(const QByteArray &line, bool *tell)
    {
        std::unique_lock lock(mutex);
        roomMade.wait(lock, [this] { return closed || held.size() < kMaxHeld; });
        if (closed)
            return false;
        held.append(line);
        *tell = !told;
        told = true;
        return true;
    }

    bool isClosed()
    {
        std::lock_guard lock(mutex);
        return closed;
    }
};

bool NmeaFileDevice::isSentence(const QByteArray &line)
{
    if (!line.startsWith('$'))
        return false;
    const qsizetype star = line.indexOf('*');
    if (star < 0 || star + 2 >= line.size())
        return false;
    const int high = hexValue(line.at(star + 1));
    const int low = hexValue(line.at(star + 2));
    char sum = 0;
    for (qsizetype i = 1; i < star; ++i)
        sum ^= line.at(i);
    return high >= 0 && low >= 0 && quint8(sum) == high * 16 + low;
}

void NmeaFileDevice::readLines(const QString &path, std::shared_ptr<Channel> channel, QPointer<NmeaFileDevice> device)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        qCWarning(lcMap, "NmeaFileDevice: the NMEA log does not open");
        return;
    }
    LineSource lines(file, channel->wake);
    // Only sentences are passed on, from the first with a time: Qt's reader
    // looks for one in whatever it is told of and logs each time it finds
    // none, which a source of anything else would make it do without end.
    TimeProbe probe;
    bool timed = false;
    bool lineStart = true;
    bool skipLogged = false;
    for (QByteArray line = lines.next(kMaxLine - 1); !line.isEmpty(); line = lines.next(kMaxLine - 1)) {
        // A piece of kMaxLine without a line end is cut short; so is the piece after it.
        const bool cut = line.size() >= kMaxLine - 1 && !line.endsWith('\n');
        const bool sentence = lineStart && !cut && isSentence(line);
        lineStart = !cut;
        timed = timed || (sentence && probe.isTimed(line));
        if (!sentence || !timed) {
            if (!std::exchange(skipLogged, true))
                qCWarning(lcMap, "NmeaFileDevice: the NMEA log holds lines that are no sentence or come before the "
                                 "first with a time, which are skipped");
            if (channel->isClosed())
                return;
            continue;
        }
        bool tell = false;
        if (!channel->put(line, &tell))
            return;
        if (tell) {
            foundation::onMain([device, channel] {
                {
                    std::lock_guard lock(channel->mutex);
                    channel->told = false;
                }
                if (device)
                    emit device->readyRead();
            });
        }
    }
}

NmeaFileDevice::NmeaFileDevice(const QString &path, QObject *parent)
    : QIODevice(parent)
    , channel_(std::make_shared<Channel>())
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // Once the program's end has begun no reader starts: the log stays empty.
    if (foundation::ProgramEnd::hasBegun())
        return;
    reader_ = std::thread(readLines, path, channel_, QPointer(this));
    reading().push_back(this);
}

NmeaFileDevice::~NmeaFileDevice()
{
    std::erase(reading(), this);
    endReading();
}

void NmeaFileDevice::endAll()
{
    for (NmeaFileDevice *device : std::exchange(reading(), {}))
        device->endReading();
}

void NmeaFileDevice::endReading()
{
    channel_->close();
    if (reader_.joinable())
        reader_.join();
}

qint64 NmeaFileDevice::bytesAvailable() const
{
    std::lock_guard lock(channel_->mutex);
    return channel_->held.size() + QIODevice::bytesAvailable();
}

bool NmeaFileDevice::canReadLine() const
{
    std::lock_guard lock(channel_->mutex);
    return channel_->held.contains('\n') || QIODevice::canReadLine();
}

qint64 NmeaFileDevice::readData(char *data, qint64 maxSize)
{
    qint64 taken = 0;
    {
        std::lock_guard lock(channel_->mutex);
        taken = std::min<qint64>(maxSize, channel_->held.size());
        std::copy_n(channel_->held.constData(), taken, data);
        channel_->held.remove(0, taken);
    }
    channel_->roomMade.notify_all();
    return taken;
}

} // namespace platform::map
