// Drawing a guide page as the reader does, beside the engine's own command-line
// drawing of the same page at the same resolution, in the same run.

#include "ReaderFixtures.h"
#include "reader_bench.h"
#include "reader/MuPdfContentPage.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr QSize kReaderSize(768, 1024);
// Page 1 of the guide fitted to the reader: 612 x 792 points.
constexpr QSize kFitSize(768, 993);
// Pages the tool draws per sample; also our steps between samples.
constexpr int kReferencePages = 100;

struct Fixture {
    Fixture() { readerfixtures::writeGuide(path); }
    QTemporaryDir dir;
    QString path = dir.filePath("guide.pdf");
};

const QString &guidePath()
{
    static Fixture fixture;
    return fixture.path;
}

// The engine tool's own per-page time, from its timing report, for page 1 drawn
// at exactly size.
double mutoolMsPerPage(QSize size)
{
    QStringList pages;
    for (int i = 0; i < kReferencePages; ++i)
        pages << "1";
    QProcess mutool;
    mutool.setProcessChannelMode(QProcess::MergedChannels);
    mutool.start("mutool", {"draw", "-s", "t", "-F", "pnm", "-o", "/dev/null", "-w", QString::number(size.width()),
                            "-h", QString::number(size.height()), "-f", guidePath(), pages.join(',')});
    mutool.waitForFinished(-1);
    const auto match = QRegularExpression(R"(total (\d+)ms.*/ (\d+) pages)").match(QString(mutool.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / match.captured(2).toDouble() : 0;
}

// Times step() in the benchmark's loop and, every so often in between, the
// tool drawing the same page at referenceSize, so that both meet the same
// machine load. pixelShare: how much of the tool's drawing one step covers.
template<typename Step>
void compareWithMutool(benchmark::State &state, QSize referenceSize, double pixelShare, Step step)
{
    double ours = 0, reference = 0;
    qint64 steps = 0, samples = 0;
    for (auto _ : state) {
        if (steps++ % kReferencePages == 0) {
            state.PauseTiming();
            reference += mutoolMsPerPage(referenceSize);
            ++samples;
            state.ResumeTiming();
        }
        QElapsedTimer timer;
        timer.start();
        step();
        ours += timer.nsecsElapsed() / 1e6;
    }
    const double oursMs = ours / steps, mutoolMs = reference / samples;
    state.counters["ours_ms"] = oursMs;
    state.counters["mutool_ms"] = mutoolMs;
    state.counters["ratio"] = oursMs / mutoolMs;
    // Stricter: as if drawing cost only grew with the pixels drawn.
    state.counters["ratio_per_pixel"] = oursMs / (mutoolMs * pixelShare);
}

struct ShownPage {
    ShownPage()
        : doc(DocumentHandle::open(guidePath())), view(new MuPdfContentPage(QRect(QPoint(), kReaderSize), doc, 1, &host))
    {
        readerbench::settleUntil([this] { return view->imageView() != nullptr; });
    }
    ~ShownPage() { doc->close(); }

    QWidget host;
    std::shared_ptr<DocumentHandle> doc;
    MuPdfContentPage *view;
};

void BM_PageAtReaderSize(benchmark::State &state)
{
    ShownPage page;
    compareWithMutool(state, kFitSize, 1.0, [&] {
        const qint64 shown = page.view->imageView()->image().cacheKey();
        page.view->loadPage();
        readerbench::settleUntil([&] { return page.view->imageView()->image().cacheKey() != shown; });
    });
}
BENCHMARK(BM_PageAtReaderSize)->Unit(benchmark::kMillisecond);

void BM_ZoomedTile(benchmark::State &state)
{
    ShownPage page;
    page.view->setZoomScale(2.0, false);
    page.view->setContentOffset({100, 200});
    // The tool draws the whole page at the tile's resolution.
    const QSize whole = kFitSize * 2;
    const double share = double(kReaderSize.width() * kReaderSize.height()) / (whole.width() * whole.height());
    compareWithMutool(state, whole, share, [&] {
        QPointer<QWidget> shown = page.view->tileView();
        page.view->loadTile();
        readerbench::settleUntil([&] { return !shown && page.view->tileView(); });
    });
}
BENCHMARK(BM_ZoomedTile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return readerbench::run(argc, argv,
                            {{"page render / mutool draw (in turn)", "BM_PageAtReaderSize", nullptr, 1.5},
                             {"zoomed tile / mutool draw (in turn)", "BM_ZoomedTile", nullptr, 1.5}});
}
