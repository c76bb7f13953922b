// Downloading a 200 MB guide archive from the local guide server through the
// download queue, against `curl -o` on the same address, the two in turn.

#include "RatioReporter.h"
#include "WaitUntil.h"

#include "core/DownloadManageQueue.h"
#include "core/FilePathAttr.h"
#include "core/VKDownloadData.h"
#include "core/VKGuide.h"
#include "support/LocalGuideServer.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <optional>

namespace {

constexpr int kArchiveMegabytes = 200;
constexpr int kBenchmarkGuideId = 99; // the server's extra guide when asked for a big archive

// Hears how the download ended.
class Waiter : public DownloadManageQueueDelegate {
public:
    // Each Waiter hears one download; the request pointer is not needed.
    void requestDidFinished(const platform::net::DownloadRequestPtr &) override { finished_ = true; }
    void requestDidFail(const platform::net::DownloadRequestPtr &) override { finished_ = false; }

    // Whether the download finished.
    bool wait()
    {
        // Short-circuit keeps *finished_ from being read before a result arrives; false if the
        // wait gives up or the download failed.
        return waitUntil("the download to end", [this] { return finished_.has_value(); }) && *finished_;
    }

private:
    // Empty until the queue reports, so not yet ended is told apart from failed.
    std::optional<bool> finished_;
};

// The guide server with its big archive, for the whole run.
struct Fixture {
    testsupport::TempHome home;
    // The server is started with a 200 MB archive for guide 99.
    testsupport::LocalGuideServer server{{QStringLiteral("--big-archive-mb"), QString::number(kArchiveMegabytes)}};
    std::shared_ptr<VKGuide> guide = std::make_shared<VKGuide>();
    qint64 archiveSize = 0;

    Fixture()
    {
        guide->guideId = kBenchmarkGuideId;
        guide->guideName = QStringLiteral("基准测试");
        guide->zipFilePath = archiveUrl();
        guide->guideUpdateTime = 1;
        // The guide is added to the shared download data before any request is built for it.
        VKDownloadData::sharedInstance().addDownloadGuide(guide);
        // The size of the file the server serves is the size both downloads must reach to count as
        // whole.
        archiveSize = QFileInfo(server.contentDir() + archive()).size();
    }
    static QString archive() { return QStringLiteral("/files/guides/%1.zip").arg(kBenchmarkGuideId); }
    QString archiveUrl() const { return server.baseUrl() + archive(); }
    QString destination() const
    {
        // Named after the guide id, for example 99.zip under the book path.
        return FilePathAttr::getBookPath() + QStringLiteral("/%1.zip").arg(kBenchmarkGuideId);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Goal: ratio <= 1.1.
void BM_DownloadVsCurl(benchmark::State &state)
{
    Fixture &f = fixture();
    // Lies in the temp home, apart from the queue's destination.
    const QString target = f.home.path() + QStringLiteral("/curl.zip");
    compareInTurn(
        state,
        [&f, &state] {
            Waiter waiter;
            DownloadManageQueue::defaultManage().addRequest(DownloadManageQueue::requestForGuide(*f.guide), &waiter);
            if (!waiter.wait() || QFileInfo(f.destination()).size() != f.archiveSize)
                state.SkipWithError("the download did not finish whole");
        },
        [&f, &state, &target] {
            // -s silences curl's progress output; a nonzero exit code or a short file skips the
            // run.
            if (QProcess::execute(QStringLiteral("curl"), {"-s", "-o", target, f.archiveUrl()}) != 0
                || QFileInfo(target).size() != f.archiveSize)
                state.SkipWithError("curl did not download the archive");
        },
        [&f, &target] {
            // Removes both downloaded files so that no later download finds its file already
            // there.
            QFile::remove(f.destination());
            QFile::remove(target);
        });
    // Counts one full archive per iteration, so the reported rate follows the archive's size.
    state.SetBytesProcessed(state.iterations() * f.archiveSize);
}

// Five repetitions of one download on each side.
BENCHMARK(BM_DownloadVsCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The 1.1 is the goal stated above BM_DownloadVsCurl.
    return runComparisons(argc, argv, {{"download queue / curl -o (in turn)", "BM_DownloadVsCurl", nullptr, 1.1}});
}
