#include "platform/net/DownloadQueue.h"
#include "support/Files.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::net;
using testsupport::Fault;
using testsupport::LocalGuideServer;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class ProgressRecorder : public DownloadRequestDelegate {
public:
    void setProgress(float fraction) override
    {
        fractions.push_back(fraction);
        if (onProgress)
            onProgress(fraction);
    }

    std::vector<float> fractions;
    std::function<void(float)> onProgress;
};

class DownloadQueueTest : public ::testing::Test {
protected:
    // Random bytes the server serves at /files/test/name.
    QByteArray serve(const QString &name, qsizetype size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(42);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
        writeFile(server.contentDir() + "/files/test/" + name, bytes);
        return bytes;
    }
    static QString path(const QString &name) { return "/files/test/" + name; }

    DownloadRequestPtr request(const QString &name)
    {
        auto made = std::make_shared<DownloadRequest>(QUrl(server.baseUrl() + path(name)), destination(), temporary());
        made->setDelegate(&recorder);
        return made;
    }
    QString destination() const { return home.path() + "/book/1.zip"; }
    QString temporary() const { return home.path() + "/temp/1.zip.tmp"; }

    // Queues the request and waits until it finished or failed.
    std::string run(const DownloadRequestPtr &made)
    {
        events.clear();
        queue.add(made);
        const bool ended = QTest::qWaitFor([this] { return events.size() > 1; }, 30000);
        return ended ? events.back() : "nothing";
    }

    // The Range header of the last request for name, if any.
    QString lastRange(const QString &name) const
    {
        const auto recorded = server.requestsTo(path(name));
        return recorded.empty() ? QString() : recorded.back().headers.value("range");
    }

    testsupport::TempHome home;
    LocalGuideServer server;
    ProgressRecorder recorder;
    std::vector<std::string> events;
    DownloadQueue queue{{[this](const DownloadRequestPtr &) { events.push_back("started"); },
                         [this](const DownloadRequestPtr &) { events.push_back("finished"); },
                         [this](const DownloadRequestPtr &) { events.push_back("failed"); }}};
};

} // namespace

TEST_F(DownloadQueueTest, CancelKeepsThePartialFileAndTheNextRequestResumesIt)
{
    const QByteArray file = serve("big.bin", 16 * 1024 * 1024);
    const DownloadRequestPtr first = request("big.bin");
    recorder.onProgress = [&first](float fraction) {
        if (fraction > 0)
            first->cancel();
    };
    queue.add(first);
    ASSERT_TRUE(QTest::qWaitFor([&first] { return first->state() == DownloadRequest::State::Cancelled; }, 30000));
    EXPECT_EQ(events, std::vector<std::string>{"started"}) << "a cancel is not reported";
    EXPECT_EQ(first->delegate(), nullptr);
    const QByteArray partial = readFile(temporary());
    ASSERT_GT(partial.size(), 0);
    ASSERT_LT(partial.size(), file.size());
    EXPECT_EQ(partial, file.left(partial.size()));
    EXPECT_FALSE(QFile::exists(destination()));

    recorder = {};
    ASSERT_EQ(run(request("big.bin")), "finished");
    EXPECT_EQ(lastRange("big.bin"), QStringLiteral("bytes=%1-").arg(partial.size()));
    EXPECT_TRUE(readFile(destination()) == file);
    EXPECT_FALSE(QFile::exists(temporary()));
    ASSERT_FALSE(recorder.fractions.empty());
    EXPECT_NEAR(recorder.fractions.front(), double(partial.size()) / file.size(), 1e-3);
    EXPECT_TRUE(std::is_sorted(recorder.fractions.begin(), recorder.fractions.end()));
    EXPECT_FLOAT_EQ(recorder.fractions.back(), 1.0f);
}

TEST_F(DownloadQueueTest, DroppedConnectionResumesToAByteIdenticalFile)
{
    const QByteArray file = serve("drop.bin", 3 * 1024 * 1024 + 17);
    server.setFault(path("drop.bin"), Fault::Drop);
    ASSERT_EQ(run(request("drop.bin")), "failed");
    const qint64 partial = QFile(temporary()).size();
    ASSERT_GT(partial, 0);
    ASSERT_LT(partial, file.size());

    server.setFault(path("drop.bin"), Fault::None);
    ASSERT_EQ(run(request("drop.bin")), "finished");
    EXPECT_EQ(lastRange("drop.bin"), QStringLiteral("bytes=%1-").arg(partial));
    EXPECT_TRUE(readFile(destination()) == file);
}

TEST_F(DownloadQueueTest, AnswersThatAreNotTheFileFail)
{
    const qsizetype size = 64 * 1024;
    struct Case {
        const char *name;
        qsizetype onDisk;                // bytes in the temporary file before the request
        std::function<void(const QString &path)> steer;
        bool partialKept;
    };
    const Case cases[] = {
        {"missing", 0, [this](const QString &p) { QFile::remove(server.contentDir() + p); }, false},
        {"error", 0, [this](const QString &p) { server.setFault(p, Fault::Error500); }, false},
        // The server's error and canned bodies are short; a range within them
        // keeps the server from turning the answer into a 416.
        {"error-on-resume", 10, [this](const QString &p) { server.setFault(p, Fault::Error500); }, true},
        {"whole-body-for-a-range", 2, [this](const QString &p) { server.setAnswer(p, 200, "whole", "application/zip"); },
         false},
        {"range-beyond-the-end", size + 10, [](const QString &) {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const QByteArray file = serve(name, size);
        QFile::remove(temporary());
        if (c.onDisk > 0)
            writeFile(temporary(), QByteArray(c.onDisk, 'x'));
        c.steer(path(name));
        EXPECT_EQ(run(request(name)), "failed");
        EXPECT_FALSE(QFile::exists(destination()));
        EXPECT_EQ(QFile::exists(temporary()), c.partialKept);
        if (c.partialKept)
            EXPECT_EQ(QFile(temporary()).size(), c.onDisk);
    }
}
