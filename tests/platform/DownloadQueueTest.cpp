/*
 * Runs DownloadQueue against a local test server through downloads that finish, fail, are
 * cancelled or cut off, and resume from a partial temporary file described by a ResumeRecord
 * beside it. The fixture owns a temporary home, the server, a ProgressRecorder the requests report
 * to, and a queue whose started, finished and failed callbacks append to events. run clears
 * events, queues one request and waits for a second event, so it yields finished, failed, or
 * nothing when the deadline passes. ShapedAnswerServer cases shape the HTTP answer itself, with
 * chunks, closes, odd lengths and ranges, to test how lengths and ranges are judged.
 */
#include "platform/net/DownloadQueue.h"
#include "support/EventLoopWait.h"
#include "support/Files.h"
#include "support/HangDeadline.h"
#include "support/LocalGuideServer.h"
#include "support/LogCapture.h"
#include "support/NetworkIdle.h"
#include "support/ShapedAnswerServer.h"
#include "support/TempHome.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::net;
using testsupport::Fault;
using testsupport::LocalGuideServer;
using testsupport::LogCapture;
using testsupport::readFile;
using testsupport::ShapedAnswerServer;
using testsupport::writeFile;

namespace {

// Collects what a download reports, in order; onProgress lets a test act in the middle of a
// transfer, such as cancelling it.
class ProgressRecorder : public DownloadRequestDelegate {
public:
    void setProgress(float fraction) override
    {
        // Stored before onProgress runs, so the fraction that triggers an action is still
        // recorded.
        fractions.push_back(fraction);
        if (onProgress)
            onProgress(fraction);
    }
    void setReceived(qint64 bytes) override { received.push_back(bytes); }

    // Filled when the size is known; received is filled instead when it is not, as the length
    // cases below expect.
    std::vector<float> fractions;
    std::vector<qint64> received;
    std::function<void(float)> onProgress;
};

class DownloadQueueTest : public ::testing::Test {
protected:
    // Random bytes the server serves at /files/test/name.
    QByteArray serve(const QString &name, qsizetype size, quint32 seed = 42)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // A fixed seed makes the file repeatable, and another seed, such as 7, makes different
        // bytes of the same name.
        QRandomGenerator generator(seed);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
        // The returned bytes are what tests compare the finished destination against.
        writeFile(server.contentDir() + "/files/test/" + name, bytes);
        return bytes;
    }
    static QString path(const QString &name) { return "/files/test/" + name; }

    DownloadRequestPtr request(const QString &name, const QString &edition = "1", const QString &query = {},
                               const QString &temporaryPath = {})
    {
        // Every request shares one destination and one temporary path unless another is given, so
        // a partial left by one run is what the next request for that name finds.
        auto made = std::make_shared<DownloadRequest>(QUrl(server.baseUrl() + path(name) + query), destination(),
                                                      temporaryPath.isEmpty() ? temporary() : temporaryPath);
        made->setEdition(edition);
        made->setDelegate(&recorder);
        return made;
    }
    // A download of name cut half-way by the server: its partial file and record stay.
    qint64 leavePartial(const QString &name)
    {
        // Drop cuts the transfer part-way, leaving the partial file and its record for the next
        // request.
        server.setFault(path(name), Fault::Drop);
        EXPECT_EQ(run(request(name)), "failed");
        server.setFault(path(name), Fault::None);
        // Callers assert the size is above 0 before relying on a resume.
        return QFile(temporary()).size();
    }
    // A download from a shaped server, finished only when it is file.
    DownloadRequestPtr shapedRequest(const ShapedAnswerServer &shaped, const QByteArray &file)
    {
        QUrl address = shaped.url();
        // The query becomes part of the address the resume record must match; leaveShapedPartial
        // builds the same address.
        address.setQuery(QStringLiteral("modified=125"));
        auto made = std::make_shared<DownloadRequest>(address, destination(), temporary());
        made->setEdition("1");
        made->setDelegate(&recorder);
        // The check reads the whole temporary file, so a body cut short fails it even when the
        // transfer ended cleanly.
        made->setCompletionCheck([file](const QString &path) { return readFile(path) == file; });
        return made;
    }
    // The part of a file a download without a size left, as it leaves it.
    void leaveShapedPartial(const ShapedAnswerServer &shaped, const QByteArray &file, qint64 total)
    {
        // Keeps the first third of the file, 68268 bytes for the 204804-byte resume file.
        writeFile(temporary(), file.left(file.size() / 3));
        QUrl address = shaped.url();
        address.setQuery(QStringLiteral("modified=125"));
        // Records the address exactly as shapedRequest builds it, edition 1, the given total (-1
        // when unknown) and the server's etag, so the next request treats the partial as its own.
        ResumeRecord{address.toString(QUrl::FullyEncoded), "1", total, ShapedAnswerServer::etag(), {}}.write(
            temporary());
    }
    QString destination() const { return home.path() + "/book/1.zip"; }
    QString temporary() const { return home.path() + "/temp/1.zip.tmp"; }

    // Queues the request and waits until it finished or failed.
    std::string run(const DownloadRequestPtr &made)
    {
        // Cleared so the events counted are this run's; more than one means started plus an
        // ending.
        events.clear();
        queue.add(made);
        const bool ended = QTest::qWaitFor([this] { return events.size() > 1; }, testsupport::kHangDeadlineMs);
        return ended ? events.back() : "nothing";
    }
    // The same, for a case of a table: whether it ended as expected, which is checked.
    bool ranAs(const DownloadRequestPtr &made, const std::string &expected)
    {
        // Returns the match so table loops can skip the checks that only make sense after the
        // expected ending.
        const std::string ended = run(made);
        EXPECT_EQ(ended, expected);
        return ended == expected;
    }
    void removeFiles() const
    {
        // Clears destination, partial and record so each table case starts without a partial.
        QFile::remove(destination());
        QFile::remove(temporary());
        ResumeRecord::remove(temporary());
    }

    // A header of the last request for name, if any.
    QString lastHeader(const QString &name, const QString &header = "range") const
    {
        // The last request's header, or empty when none was sent; an empty range header marks a
        // download from the start.
        const auto recorded = server.requestsTo(path(name));
        return recorded.empty() ? QString() : recorded.back().headers.value(header);
    }

    testsupport::TempHome home;
    LocalGuideServer server;
    ProgressRecorder recorder;
    std::vector<std::string> events;
    // Declared last, so the queue is destroyed before events, recorder and server, and its
    // callbacks never touch a destroyed member.
    DownloadQueue queue{{[this](const DownloadRequestPtr &) { events.push_back("started"); },
                         [this](const DownloadRequestPtr &) { events.push_back("finished"); },
                         [this](const DownloadRequestPtr &) { events.push_back("failed"); }}};
};

} // namespace

TEST_F(DownloadQueueTest, CancelKeepsThePartialFileAndTheNextRequestResumesIt)
{
    // 16 MiB gives many progress reports before the end, so a cancel at the first one leaves a
    // partial well short of the file.
    const QByteArray file = serve("big.bin", 16 * 1024 * 1024);
    const DownloadRequestPtr first = request("big.bin");
    // Cancels at the first positive fraction, so the partial lies strictly between 0 and the full
    // size.
    recorder.onProgress = [&first](float fraction) {
        if (fraction > 0)
            first->cancel();
    };
    queue.add(first);
    ASSERT_TRUE(QTest::qWaitFor([&first] { return first->state() == DownloadRequest::State::Cancelled; },
                                testsupport::kHangDeadlineMs));
    EXPECT_EQ(events, std::vector<std::string>{"started"}) << "a cancel is not reported";
    // Cancelling detaches the recorder from the request.
    EXPECT_EQ(first->delegate(), nullptr);
    const QByteArray partial = readFile(temporary());
    ASSERT_GT(partial.size(), 0);
    ASSERT_LT(partial.size(), file.size());
    EXPECT_EQ(partial, file.left(partial.size()));
    EXPECT_FALSE(QFile::exists(destination()));

    // Reset so the fractions checked below come only from the resumed run.
    recorder = {};
    ASSERT_EQ(run(request("big.bin")), "finished");
    // The resume asks from the first missing byte: a 1048576-byte partial gives "bytes=1048576-".
    EXPECT_EQ(lastHeader("big.bin"), QStringLiteral("bytes=%1-").arg(partial.size()));
    EXPECT_TRUE(readFile(destination()) == file);
    EXPECT_FALSE(QFile::exists(temporary()));
    ASSERT_FALSE(recorder.fractions.empty());
    // The first fraction counts the kept bytes, so 4 MiB kept of 16 MiB starts at 0.25.
    EXPECT_NEAR(recorder.fractions.front(), double(partial.size()) / file.size(), 1e-3);
    EXPECT_TRUE(std::is_sorted(recorder.fractions.begin(), recorder.fractions.end()));
    EXPECT_FLOAT_EQ(recorder.fractions.back(), 1.0f);
}

// As the program ends: the bytes received so far go to the partial file at
// once, not when the write buffer is full, and the download goes on whole.
TEST_F(DownloadQueueTest, WritingOutPutsWhatWasReceivedInThePartialFile)
{
    const QByteArray file = serve("big.bin", 16 * 1024 * 1024);
    bool writtenOut = false;
    QByteArray partial;
    float received = 0;
    recorder.onProgress = [&](float fraction) {
        // Acts once, and only strictly between the start and the end of the transfer.
        if (writtenOut || fraction <= 0 || fraction >= 1)
            return;
        queue.writeReceived();
        writtenOut = true;
        // Read at once after writeReceived, so the bytes must already be in the file.
        partial = readFile(temporary());
        received = fraction;
    };
    ASSERT_EQ(run(request("big.bin")), "finished");
    ASSERT_TRUE(writtenOut);
    ASSERT_GT(partial.size(), 0);
    // The file holds exactly the share the progress reported, to within 1e-6.
    EXPECT_NEAR(double(partial.size()) / file.size(), received, 1e-6);
    EXPECT_TRUE(partial == file.left(partial.size()));
    EXPECT_TRUE(readFile(destination()) == file);
}

// Cancelled while the server still holds it before its first byte: the
// transfer ends at once, not when the server lets go or the time-out comes.
TEST_F(DownloadQueueTest, ACancelledStalledDownloadLetsGoOfTheNetworkAtOnce)
{
    serve("held.bin", 1024);
    // Stall makes the server hold the request before its first byte.
    server.setFault(path("held.bin"), Fault::Stall);
    const DownloadRequestPtr held = request("held.bin");
    queue.add(held);
    // Waits until the server has the request, so the cancel meets a transfer that is under way.
    ASSERT_TRUE(testsupport::waitFor([&] { return !server.requestsTo(path("held.bin")).empty(); }));
    held->cancel();
    EXPECT_TRUE(testsupport::waitForNetworkIdle());
    EXPECT_EQ(held->state(), DownloadRequest::State::Cancelled);
    EXPECT_EQ(events, std::vector<std::string>{"started"}) << "a cancel is not reported";
    server.setFault(path("held.bin"), Fault::None);
}

TEST_F(DownloadQueueTest, DroppedConnectionResumesToAByteIdenticalFile)
{
    // A size that is no round number of blocks, so the partial and the resume split at an odd
    // offset.
    const QByteArray file = serve("drop.bin", 3 * 1024 * 1024 + 17);
    server.setFault(path("drop.bin"), Fault::Drop);
    ASSERT_EQ(run(request("drop.bin")), "failed");
    const qint64 partial = QFile(temporary()).size();
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, file.size());

    server.setFault(path("drop.bin"), Fault::None);
    ASSERT_EQ(run(request("drop.bin")), "finished");
    EXPECT_EQ(lastHeader("drop.bin"), QStringLiteral("bytes=%1-").arg(partial));
    EXPECT_TRUE(readFile(destination()) == file);
}

TEST_F(DownloadQueueTest, AnswersThatAreNotTheFileFail)
{
    const qsizetype size = 64 * 1024;
    struct Case {
        const char *name;
        bool resuming;
        std::function<void(const QString &path)> steer;
        bool partialKept;
    };
    const Case cases[] = {
        {"missing", false, [this](const QString &p) { QFile::remove(server.contentDir() + p); }, false},
        {"error", false, [this](const QString &p) { server.setFault(p, Fault::Error500); }, false},
        // The server's error body is short; a range within it keeps the server
        // from turning the answer into a 416.
        {"error-on-resume", true,
         [this](const QString &p) {
             // A 10-byte partial asks for a range starting at byte 10.
             QFile(temporary()).resize(10);
             server.setFault(p, Fault::Error500);
         },
         true},
        // The record claims a longer file of the same version: the server cannot serve the range.
        {"range-beyond-the-end", true,
         [this, size](const QString &) {
             ResumeRecord record = *ResumeRecord::read(temporary());
             // 64 KiB plus 100 is 65636; the 65546-byte partial written below already runs past
             // the real 65536-byte file, so the range asked for starts beyond its end.
             record.total = size + 100;
             record.write(temporary());
             writeFile(temporary(), QByteArray(size + 10, 'x'));
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case serves its own name, so server faults and recorded requests do not mix between
        // cases.
        const QString name = QString::fromLatin1(c.name);
        serve(name, size);
        if (c.resuming)
            ASSERT_GT(leavePartial(name), 0);
        c.steer(path(name));
        // Taken after steer, so a kept partial must come through the failed run unchanged.
        const qint64 partial = QFile(temporary()).size();
        EXPECT_EQ(run(request(name)), "failed");
        EXPECT_FALSE(QFile::exists(destination()));
        EXPECT_EQ(QFile::exists(temporary()), c.partialKept);
        if (c.partialKept)
            EXPECT_EQ(QFile(temporary()).size(), partial);
        // A range is asked only when a partial was left.
        EXPECT_EQ(lastHeader(name).isEmpty(), !c.resuming);
        server.setFault(path(name), Fault::None);
    }
}

TEST_F(DownloadQueueTest, APartialOfAnotherFileIsNeverContinued)
{
    struct Case {
        const char *name;
        bool fileReplaced;
        QString edition;
        QString query;
        bool rangeAsked; // with the old file's validator, which the server no longer honours
    };
    const Case cases[] = {
        {"new file at the same address", true, "1", {}, true},
        {"new edition", true, "2", {}, false},
        {"new address", true, "1", "?modified=225", false},
        {"no record beside the partial", false, "1", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = "edition.bin";
        QByteArray wanted = serve(name, 3 * 1024 * 1024 + 5);
        ASSERT_GT(leavePartial(name), 0);
        const std::optional<ResumeRecord> record = ResumeRecord::read(temporary());
        ASSERT_TRUE(record);
        // A new size and seed replace the file under the same name; otherwise the partial stays
        // but loses its record.
        if (c.fileReplaced)
            wanted = serve(name, 3 * 1024 * 1024 + 9, 7);
        else
            ResumeRecord::remove(temporary());
        ASSERT_EQ(run(request(name, c.edition, c.query)), "finished");
        EXPECT_TRUE(readFile(destination()) == wanted);
        // Only the first case keeps address, edition and record matching, so only it asks for a
        // range, with the old etag as If-Range; the server, holding another file, answers with the
        // whole of it.
        EXPECT_EQ(!lastHeader(name).isEmpty(), c.rangeAsked);
        if (c.rangeAsked)
            EXPECT_EQ(lastHeader(name, "if-range"), QString::fromLatin1(record->etag));
        EXPECT_FALSE(QFile::exists(temporary()));
        // After finishing, neither the partial nor its record is left.
        EXPECT_FALSE(ResumeRecord::read(temporary()));
        QFile::remove(destination());
    }
}

TEST_F(DownloadQueueTest, TheOldFileStaysUntilTheNewOneIsWholeAndInPlace)
{
    const QByteArray file = serve("new.bin", 256 * 1024);
    // A directory under /dev/shm, given below as the temporary folder so the final rename crosses
    // file systems.
    QTemporaryDir otherFileSystem("/dev/shm/download-test-XXXXXX");
    struct Case {
        const char *name;
        std::function<void(DownloadRequest &)> steer;
        bool finished;
    };
    const Case cases[] = {
        {"cut short", [this](DownloadRequest &) { server.setFault(path("new.bin"), Fault::Drop); }, false},
        {"fails its check", [](DownloadRequest &r) { r.setCompletionCheck([](const QString &) { return false; }); },
         false},
        {"passes its check", [](DownloadRequest &r) { r.setCompletionCheck([](const QString &) { return true; }); },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old content is rewritten before each case, so it is what a failure must leave.
        writeFile(destination(), "old");
        const DownloadRequestPtr made = request("new.bin");
        c.steer(*made);
        EXPECT_EQ(run(made), c.finished ? "finished" : "failed");
        EXPECT_EQ(readFile(destination()), c.finished ? file : QByteArray("old"));
        server.setFault(path("new.bin"), Fault::None);
        // Clears partial and record so the next case starts from byte 0.
        QFile::remove(temporary());
        ResumeRecord::remove(temporary());
    }

    // A rename across file systems fails; the whole download waits in its temporary file.
    writeFile(destination(), "old");
    ASSERT_EQ(run(request("new.bin", "1", {}, otherFileSystem.path() + "/1.zip.tmp")), "failed");
    EXPECT_EQ(readFile(destination()), "old");
}

// Without a length it can hold to, a download ends with its transfer: a clean
// end with the file whole finishes it, anything else fails it with one log
// line naming the cause and not the address's query. Its progress is then
// the bytes received. Two equal lengths are one.
TEST_F(DownloadQueueTest, ADownloadWithoutAUsableLengthFinishesWhenItsTransferEndsCleanly)
{
    using Shape = ShapedAnswerServer::Shape;
    // 307200 bytes of 'z' plus "end", 307203 in all; size holds that number as decimal text.
    const QByteArray file = QByteArray(300 * 1024, 'z') + "end";
    const QByteArray size = QByteArray::number(file.size());
    const struct {
        const char *what;
        Shape shape;
        // The length values the shaped server sends; two entries send two lengths.
        QList<QByteArray> lengths = {};
        QByteArray body = {};   // the file when empty
        // The expected log text after the address; when it is absent the case must finish.
        const char *cause = {}; // finished when none
        bool sizeKnown = false;
    } cases[] = {
        {"in chunks", Shape::Chunked},
        {"ended by closing", Shape::Closed},
        {"a length of abc", Shape::Lengths, {"abc"}},
        {"a length of -1", Shape::Lengths, {"-1"}},
        {"a length of 2^63", Shape::Lengths, {"9223372036854775808"}},
        {"a length past 2^64", Shape::Lengths, {"18446744073709551626"}},
        {"two lengths that differ", Shape::Lengths, {size, "7"}},
        {"two equal lengths", Shape::Lengths, {size, size}, {}, {}, true},
        {"ended by closing half-way", Shape::Closed, {}, file.left(file.size() / 2), "failed: check failed"},
        {"cut before the last chunk", Shape::ChunkedCut, {}, {}, "failed: connection cut"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        removeFiles();
        // An empty body stands for the whole file.
        ShapedAnswerServer shaped(c.shape, c.body.isEmpty() ? file : c.body);
        shaped.setLengths(c.lengths);
        recorder = {};
        LogCapture log;
        // The other checks only make sense for the expected ending, and ranAs has already reported
        // a mismatch.
        if (!ranAs(shapedRequest(shaped, file), c.cause ? "failed" : "finished"))
            continue;
        if (c.cause) {
            EXPECT_FALSE(QFile::exists(destination()));
            // One log line naming the address without its query and then the cause, such as
            // "failed: check failed".
            EXPECT_EQ(log.countContaining("download of " + shaped.url().toString() + " " + c.cause), 1)
                << qPrintable(LogCapture::lines().join('\n'));
            // The query "modified=125" must not show up anywhere in the log.
            EXPECT_EQ(log.countContaining("modified"), 0);
            continue;
        }
        EXPECT_TRUE(readFile(destination()) == file);
        EXPECT_FALSE(QFile::exists(temporary()));
        // Two equal lengths count as a known size, so progress is a fraction ending at 1 and no
        // byte counts are sent.
        if (c.sizeKnown) {
            EXPECT_EQ(recorder.fractions.empty() ? 0 : recorder.fractions.back(), 1.0f);
            EXPECT_TRUE(recorder.received.empty());
        } else {
            EXPECT_EQ(recorder.received.empty() ? 0 : recorder.received.back(), file.size());
            EXPECT_TRUE(recorder.fractions.empty()) << "no fraction of an unknown size";
        }
    }
}

// A partial file continues only with a 206 it can be held to: unencoded, and
// naming the file's size. Any other answer drops it before a byte is
// written, and the next start takes the file from the start.
TEST_F(DownloadQueueTest, AResumeContinuesOnlyAnUnencodedRangeThatNamesTheSize)
{
    using Shape = ShapedAnswerServer::Shape;
    const QByteArray file = QByteArray(200 * 1024, 'r') + "tail";
    const qint64 kept = file.size() / 3;
    const struct {
        const char *what;
        Shape shape;
        qint64 recordedTotal;
        QByteArray contentEncoding = {};
        const char *cause = {}; // resumed when none
    } cases[] = {
        {"size unknown, range naming it", Shape::Ranges, -1},
        {"size unknown, range without it", Shape::RangesWithoutTotal, -1, {}, "failed: bad range"},
        {"size known, range in gzip", Shape::Ranges, file.size(), "gzip", "failed: range in a coding not asked for"},
        {"size unknown, range in gzip", Shape::Ranges, -1, "gzip", "failed: range in a coding not asked for"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        removeFiles();
        ShapedAnswerServer shaped(c.shape, file, c.contentEncoding);
        leaveShapedPartial(shaped, file, c.recordedTotal);
        recorder = {};
        LogCapture log;
        // With 68268 bytes kept, the resume must ask for "bytes=68268-".
        const QByteArray rangeAsked = "bytes=" + QByteArray::number(kept) + "-";
        if (!ranAs(shapedRequest(shaped, file), c.cause ? "failed" : "finished"))
            continue;
        if (!c.cause) {
            EXPECT_EQ(shaped.rangesAsked(), QList<QByteArray>{rangeAsked});
            EXPECT_TRUE(readFile(destination()) == file);
            // The first fraction is the kept share, 68268 of 204804, about 0.3333.
            EXPECT_NEAR(recorder.fractions.empty() ? 0 : recorder.fractions.front(), double(kept) / file.size(), 1e-3);
            continue;
        }
        EXPECT_EQ(log.countContaining("download of " + shaped.url().toString() + " " + c.cause), 1)
            << qPrintable(LogCapture::lines().join('\n'));
        EXPECT_FALSE(QFile::exists(temporary())) << "not one byte of that answer is kept";
        // With the rejected partial gone, the next run starts from byte 0.
        EXPECT_EQ(run(shapedRequest(shaped, file)), "finished");
        // Two requests in all: the rejected range, then one with no range for the whole file.
        EXPECT_EQ(shaped.rangesAsked(), (QList<QByteArray>{rangeAsked, {}})) << "the start again, once";
        EXPECT_TRUE(readFile(destination()) == file);
    }
}
