#include "platform/net/DownloadRequest.h"

#include "platform/foundation/Logging.h"
#include "platform/net/ContentLength.h"
#include "platform/net/WebAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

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

// A download is asked for unencoded; a coded body's bytes are not the file's.
bool isUnencoded(const HttpResponse &head)
{
    const QByteArray coding = head.header("Content-Encoding").trimmed();
    return coding.isEmpty() || coding.compare("identity", Qt::CaseInsensitive) == 0;
}

// Why a transfer broke off, for a log line: the error's name, as its message
// may hold the address.
QString cutCause(const TransportError &error)
{
    return QStringLiteral("connection cut (%1)")
        .arg(QLatin1StringView(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error.code)));
}

// Where a download comes from, for a log line: a web address without its
// query, user or fragment, which may carry tokens; any other address, never
// fetched, by its scheme alone.
QString shownSource(const QUrl &url)
{
    if (!isWebAddress(url))
        return QStringLiteral("an address of scheme \"%1\"").arg(writtenScheme(url));
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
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
    endsByClose_ = false;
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
                                    [this](const TransportError &error) { broke(error); }});
}

// The bytes of the temporary file that belong to this very file: same address,
// same edition, short of the recorded size (when the server said it), with a
// validator to hold the server to. Anything else is dropped.
qint64 DownloadRequest::resumableBytes()
{
    const qint64 onDisk = QFileInfo(temporaryPath_).size();
    const std::optional<ResumeRecord> kept = ResumeRecord::read(temporaryPath_);
    if (onDisk > 0 && kept && kept->address == url_.toString(QUrl::FullyEncoded) && kept->edition == edition_
        && !kept->validator().isEmpty() && (kept->total < 0 || onDisk < kept->total)) {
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
    const QString refusal =
        resuming ? refusalOfResume(head) : (head.isSuccess() ? QString() : answeredWith(head.statusCode));
    if (!refusal.isEmpty()) {
        // The server would not continue from these bytes: start afresh next time.
        if (resuming && (head.statusCode == 416 || head.isSuccess()))
            discardPartial();
        fail(refusal);
        return false;
    }
    const std::optional<std::pair<qint64, qint64>> range = contentRange(head.header("Content-Range"));
    // A length that cannot be held to counts as none: the end of the transfer tells.
    const std::optional<qint64> length = readContentLength(head.header("Content-Length"));
    total_ = range && range->second >= 0 ? range->second : (length ? resumedFrom_ + *length : -1);
    endsByClose_ = total_ < 0 && !head.header("Transfer-Encoding").toLower().contains("chunked");
    if (!resuming)
        startRecord(head);
    file_.setFileName(temporaryPath_);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | QIODevice::Unbuffered | (resuming ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(mode)) {
        fail(QStringLiteral("partial file not opened: ") + file_.errorString());
        return false;
    }
    buffer_.reserve(kWriteBuffer);
    reportProgress();
    return true;
}

// Why the answer to a resume does not continue the recorded file; empty when
// it does: a 206, unencoded, from the byte asked for, naming the size of the
// file (the recorded one, when the server said it before) and, when the
// server names it, the recorded entity tag. Without a size the end of the
// file could not be told from a break.
QString DownloadRequest::refusalOfResume(const HttpResponse &head) const
{
    if (head.statusCode != 206)
        return head.statusCode == 416 ? QStringLiteral("bad range: answered 416") : answeredWith(head.statusCode);
    if (!isUnencoded(head))
        return QStringLiteral("range in a coding not asked for");
    const std::optional<std::pair<qint64, qint64>> range = contentRange(head.header("Content-Range"));
    if (!range || range->first != resumedFrom_ || range->second <= resumedFrom_
        || (record_.total >= 0 && range->second != record_.total))
        return QStringLiteral("bad range");
    const QByteArray etag = head.header("ETag");
    return etag.isEmpty() || etag == record_.etag ? QString() : QStringLiteral("range of another file");
}

QString DownloadRequest::answeredWith(int statusCode)
{
    return QStringLiteral("answered %1").arg(statusCode);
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
        failWriting();
        return false;
    }
    reportProgress();
    return true;
}

void DownloadRequest::writeReceived()
{
    // A failed write leaves a hole before whatever would follow it.
    if (state_ == State::Running && !flush())
        failWriting();
}

bool DownloadRequest::flush()
{
    if (buffer_.isEmpty())
        return true;
    const bool written = file_.write(buffer_) == buffer_.size();
    buffer_.resize(0); // keeps the capacity for the next round
    return written;
}

// Without a length or chunks the server's close is the body's end, which Qt
// reports as an error when it read a length past 2^63 as a negative count.
void DownloadRequest::broke(const TransportError &error)
{
    if (endsByClose_ && error.code == QNetworkReply::RemoteHostClosedError)
        return complete();
    fail(cutCause(error));
}

// The transfer ended cleanly. Without an announced size, that end is the
// file's end, and the completion check is what tells a whole file.
void DownloadRequest::complete()
{
    if (!flush())
        return failWriting();
    file_.close();
    const qint64 size = resumedFrom_ + received_;
    if (total_ >= 0 && size != total_)
        return fail(QStringLiteral("bad length: %1 bytes of %2").arg(size).arg(total_));
    if (check_ && !check_(temporaryPath_)) {
        discardPartial();
        return fail(QStringLiteral("check failed"));
    }
    const QString notInPlace = replaceDestination();
    if (!notInPlace.isEmpty())
        return fail(QStringLiteral("not put in place: ") + notInPlace);
    end(State::Finished);
}

// rename(2) puts the new file in the old one's place in one step: on failure
// the old one is still there. Why it failed; empty when it did not.
QString DownloadRequest::replaceDestination()
{
    QDir().mkpath(QFileInfo(destinationPath_).absolutePath());
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporaryPath_).toStdString(),
                            QFile::encodeName(destinationPath_).toStdString(), error);
    if (error)
        return QString::fromStdString(error.message());
    ResumeRecord::remove(temporaryPath_);
    return {};
}

void DownloadRequest::discardPartial()
{
    QFile::remove(temporaryPath_);
    ResumeRecord::remove(temporaryPath_);
}

// The one line a failed download leaves: where from, and why.
void DownloadRequest::fail(const QString &cause)
{
    qCWarning(lcNet).noquote() << "download of" << shownSource(url_) << "failed:" << cause;
    end(State::Failed);
}

void DownloadRequest::failWriting()
{
    fail(QStringLiteral("write failed: ") + file_.errorString());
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
    DownloadRequestDelegate *receiver = delegate();
    if (!receiver)
        return;
    const qint64 done = resumedFrom_ + received_;
    if (total_ > 0)
        receiver->setProgress(float(double(done) / double(total_)));
    else
        receiver->setReceived(done);
}

} // namespace platform::net
