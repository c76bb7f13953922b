#include "platform/net/DownloadRequest.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace platform::net {

namespace {

// Body bytes are gathered to this size before they go to disk.
constexpr qsizetype kWriteBuffer = 4 * 1024 * 1024;

// Of "bytes FIRST-LAST/TOTAL": FIRST and TOTAL (-1 for "*"); nothing when the
// value is not of that form.
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray &value)
{
    const QByteArray text = value.trimmed();
    if (!text.startsWith("bytes "))
        return std::nullopt;
    const QList<QByteArray> rangeAndTotal = text.mid(6).trimmed().split('/');
    if (rangeAndTotal.size() != 2)
        return std::nullopt;
    bool firstOk = false;
    const qint64 first = rangeAndTotal[0].split('-').value(0).toLongLong(&firstOk);
    bool totalOk = false;
    const qint64 total = rangeAndTotal[1].toLongLong(&totalOk);
    if (!firstOk)
        return std::nullopt;
    return std::make_pair(first, totalOk ? total : -1);
}

qint64 contentLength(const HttpResponse &head)
{
    bool ok = false;
    const qint64 length = head.header("Content-Length").trimmed().toLongLong(&ok);
    return ok ? length : -1;
}

} // namespace

DownloadRequest::DownloadRequest(QUrl url, QString destinationPath, QString temporaryPath)
    : url_(std::move(url))
    , destinationPath_(std::move(destinationPath))
    , temporaryPath_(std::move(temporaryPath))
{
}

DownloadRequest::~DownloadRequest()
{
    transfer_.cancel();
    flush();
}

void DownloadRequest::cancel()
{
    delegate_ = nullptr;
    if (state_ == State::Waiting || state_ == State::Running)
        end(State::Cancelled);
}

void DownloadRequest::start(QObject *context, Ended ended)
{
    ended_ = std::move(ended);
    state_ = State::Running;
    QDir().mkpath(QFileInfo(temporaryPath_).absolutePath());
    resumedFrom_ = QFileInfo(temporaryPath_).size();
    received_ = 0;
    total_ = -1;
    HttpRequest request = HttpRequest::get(url_);
    // A range counts the file's own bytes, so the body must come unencoded.
    request.headers.append(qMakePair(QByteArray("Accept-Encoding"), QByteArray("identity")));
    if (resumedFrom_ > 0)
        request.headers.append(qMakePair(QByteArray("Range"), "bytes=" + QByteArray::number(resumedFrom_) + '-'));
    transfer_ = HttpClient::stream(request, context,
                                   {[this](const HttpResponse &head) { return begin(head); },
                                    [this](const QByteArray &bytes) { return take(bytes); },
                                    [this] { complete(); },
                                    [this](const TransportError &) { end(State::Failed); }});
}

bool DownloadRequest::begin(const HttpResponse &head)
{
    const bool resuming = resumedFrom_ > 0;
    const std::optional<std::pair<qint64, qint64>> range = contentRange(head.header("Content-Range"));
    const bool accepted = resuming ? head.statusCode == 206 && range && range->first == resumedFrom_
                                   : head.isSuccess();
    if (!accepted) {
        // The server would not continue from these bytes: start afresh next time.
        if (resuming && (head.statusCode == 416 || head.isSuccess()))
            QFile::remove(temporaryPath_);
        end(State::Failed);
        return false;
    }
    const qint64 length = contentLength(head);
    total_ = range && range->second >= 0 ? range->second : (length >= 0 ? resumedFrom_ + length : -1);
    file_.setFileName(temporaryPath_);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered
        | (resuming ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(mode)) {
        end(State::Failed);
        return false;
    }
    buffer_.reserve(kWriteBuffer);
    reportProgress();
    return true;
}

bool DownloadRequest::take(const QByteArray &bytes)
{
    buffer_.append(bytes);
    received_ += bytes.size();
    if (buffer_.size() >= kWriteBuffer && !flush()) {
        end(State::Failed);
        return false;
    }
    reportProgress();
    return true;
}

bool DownloadRequest::flush()
{
    if (buffer_.isEmpty())
        return true;
    const bool written = file_.write(buffer_) == buffer_.size();
    buffer_.resize(0); // keeps the capacity for the next round
    return written;
}

void DownloadRequest::complete()
{
    const bool whole = flush() && (total_ < 0 || resumedFrom_ + received_ == total_);
    file_.close();
    if (!whole)
        return end(State::Failed);
    QDir().mkpath(QFileInfo(destinationPath_).absolutePath());
    QFile::remove(destinationPath_);
    end(QFile::rename(temporaryPath_, destinationPath_) ? State::Finished : State::Failed);
}

void DownloadRequest::end(State state)
{
    transfer_.cancel();
    flush();
    file_.close();
    state_ = state;
    // Last: the queue may let go of this request.
    if (const Ended ended = std::exchange(ended_, {}))
        ended(state);
}

void DownloadRequest::reportProgress()
{
    if (total_ <= 0)
        return;
    if (DownloadRequestDelegate *receiver = delegate())
        receiver->setProgress(float(double(resumedFrom_ + received_) / double(total_)));
}

} // namespace platform::net
