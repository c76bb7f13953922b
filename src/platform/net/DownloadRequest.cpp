#include "platform/net/DownloadRequest.h"

#include "platform/foundation/Logging.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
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
    resumedFrom_ = resumableBytes();
    received_ = 0;
    total_ = -1;
    HttpRequest request = HttpRequest::get(url_);
    // A range counts the file's own bytes, so the body must come unencoded.
    request.headers.append(qMakePair(QByteArray("Accept-Encoding"), QByteArray("identity")));
    if (resumedFrom_ > 0) {
        request.headers.append(qMakePair(QByteArray("Range"), "bytes=" + QByteArray::number(resumedFrom_) + '-'));
        request.headers.append(qMakePair(QByteArray("If-Range"), record_.validator()));
    }
    transfer_ = HttpClient::stream(request, context,
                                   {[this](const HttpResponse &head) { return begin(head); },
                                    [this](const QByteArray &bytes) { return take(bytes); }, [this] { complete(); },
                                    [this](const TransportError &) { end(State::Failed); }});
}

// The bytes of the temporary file that belong to this very file: same address,
// same edition, short of the recorded size, with a validator to hold the
// server to. Anything else is dropped.
qint64 DownloadRequest::resumableBytes()
{
    const qint64 onDisk = QFileInfo(temporaryPath_).size();
    const std::optional<ResumeRecord> kept = ResumeRecord::read(temporaryPath_);
    if (onDisk > 0 && kept && kept->address == url_.toString(QUrl::FullyEncoded) && kept->edition == edition_
        && !kept->validator().isEmpty() && onDisk < kept->total) {
        record_ = *kept;
        return onDisk;
    }
    discardPartial();
    return 0;
}

bool DownloadRequest::begin(const HttpResponse &head)
{
    // A 200 is the whole file, also on a resume whose validator no longer matches.
    if (head.statusCode == 200)
        resumedFrom_ = 0;
    const bool resuming = resumedFrom_ > 0;
    if (resuming ? !continuesRecord(head) : !head.isSuccess()) {
        // The server would not continue from these bytes: start afresh next time.
        if (resuming && (head.statusCode == 416 || head.isSuccess()))
            discardPartial();
        end(State::Failed);
        return false;
    }
    const std::optional<std::pair<qint64, qint64>> range = contentRange(head.header("Content-Range"));
    const qint64 length = contentLength(head);
    total_ = range && range->second >= 0 ? range->second : (length >= 0 ? resumedFrom_ + length : -1);
    if (!resuming)
        startRecord(head);
    file_.setFileName(temporaryPath_);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (resuming ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(mode)) {
        end(State::Failed);
        return false;
    }
    buffer_.reserve(kWriteBuffer);
    reportProgress();
    return true;
}

// A 206 from the byte asked for, of a file of the recorded size and, when the
// server names it, the recorded entity tag.
bool DownloadRequest::continuesRecord(const HttpResponse &head) const
{
    const std::optional<std::pair<qint64, qint64>> range = contentRange(head.header("Content-Range"));
    const QByteArray etag = head.header("ETag");
    return head.statusCode == 206 && range && range->first == resumedFrom_ && range->second == record_.total
           && (etag.isEmpty() || etag == record_.etag);
}

// Written before the first body byte, so that whatever reaches the temporary
// file is known to belong to this answer.
void DownloadRequest::startRecord(const HttpResponse &head)
{
    record_ = {url_.toString(QUrl::FullyEncoded), edition_, total_, head.header("ETag"), head.header("Last-Modified")};
    if (!record_.write(temporaryPath_))
        qCWarning(lcNet) << "could not keep the resume record of a download; it will start afresh";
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

void DownloadRequest::writeReceived()
{
    // A failed write leaves a hole before whatever would follow it.
    if (state_ == State::Running && !flush())
        end(State::Failed);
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
    const bool whole = flush() && total_ >= 0 && resumedFrom_ + received_ == total_;
    file_.close();
    if (!whole)
        return end(State::Failed);
    if (check_ && !check_(temporaryPath_)) {
        qCWarning(lcNet) << "a downloaded file failed its check and is dropped";
        discardPartial();
        return end(State::Failed);
    }
    end(replaceDestination() ? State::Finished : State::Failed);
}

// rename(2) puts the new file in the old one's place in one step: on failure
// the old one is still there.
bool DownloadRequest::replaceDestination()
{
    QDir().mkpath(QFileInfo(destinationPath_).absolutePath());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporaryPath_).toStdString(),
                            QFile::encodeName(destinationPath_).toStdString(), error);
    if (error) {
        qCWarning(lcNet) << "could not put a download in place:" << error.message().c_str();
        return false;
    }
    ResumeRecord::remove(temporaryPath_);
    return true;
}

void DownloadRequest::discardPartial()
{
    QFile::remove(temporaryPath_);
    ResumeRecord::remove(temporaryPath_);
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
