// Drawing a guide page as the reader does, beside the engine's own command-line
// drawing of the same page at the same resolution, in the same run.

#include "MutoolReference.h"
#include "ReaderFixtures.h"
#include "reader/MuPdfContentPage.h"
#include "reader_bench.h"

#include <QPointer>
#include <QTemporaryDir>

namespace {

constexpr QSize kReaderSize(768, 1024);
// A page of 612 x 792 points (the guide's first, every manual page) fitted
// to the reader.
constexpr QSize kFitSize(768, 993);
constexpr int kManualPages = 6;
// Each repetition takes several samples of the tool; the ratios are medians of the repetitions.
constexpr int kRepetitions = 5;

struct Fixture {
    Fixture()
    {
        readerfixtures::writeGuide(guide);
        readerfixtures::writeManual(manual, kManualPages);
    }
    QTemporaryDir dir;
    QString guide = dir.filePath("guide.pdf");
    QString manual = dir.filePath("manual.pdf");
};

const Fixture &fixture()
{
    static Fixture f;
    return f;
}

struct ShownPage {
    explicit ShownPage(const QString &file, int number = 1)
        : doc(DocumentHandle::open(file))
        , view(new MuPdfContentPage(QRect(QPoint(), kReaderSize), doc, number, &host))
    {
        readerbench::settleUntil([this] { return view->imageView() != nullptr; });
    }
    ~ShownPage() { doc->close(); }

    QWidget host;
    std::shared_ptr<DocumentHandle> doc;
    MuPdfContentPage *view;
};

// The page shown drawn again, as after a resize or on coming back to it.
void redrawShownPage(ShownPage &page)
{
    const qint64 shown = page.view->imageView()->image().cacheKey();
    page.view->loadPage();
    readerbench::settleUntil([&] { return page.view->imageView()->image().cacheKey() != shown; });
}

void BM_PageAtReaderSize(benchmark::State &state)
{
    ShownPage page(fixture().guide);
    readerbench::compareWithMutool(state, readerbench::Reference{fixture().guide, {1}, kFitSize}, 1.0,
                                   [&] { redrawShownPage(page); });
}
BENCHMARK(BM_PageAtReaderSize)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(readerbench::kComparedSteps)
    ->Repetitions(kRepetitions);

void BM_ManualPageRevisited(benchmark::State &state)
{
    ShownPage page(fixture().manual);
    readerbench::compareWithMutool(state, readerbench::Reference{fixture().manual, {1}, kFitSize}, 1.0,
                                   [&] { redrawShownPage(page); });
}
BENCHMARK(BM_ManualPageRevisited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(readerbench::kComparedSteps)
    ->Repetitions(kRepetitions);

// Turning through the manual: each page is a new view of a page not loaded.
void BM_ManualPageTurns(benchmark::State &state)
{
    ShownPage first(fixture().manual);
    int number = 1;
    readerbench::compareWithMutool(
        state, readerbench::Reference{fixture().manual, {1, 2, 3, 4, 5, 6}, kFitSize}, 1.0, [&] {
            number = number % kManualPages + 1;
            MuPdfContentPage view(QRect(QPoint(), kReaderSize), first.doc, number, &first.host);
            readerbench::settleUntil([&] { return view.imageView() != nullptr; });
        });
}
BENCHMARK(BM_ManualPageTurns)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(readerbench::kComparedSteps)
    ->Repetitions(kRepetitions);

void BM_ZoomedTile(benchmark::State &state)
{
    ShownPage page(fixture().guide);
    page.view->setZoomScale(2.0, false);
    page.view->setContentOffset({100, 200});
    // The tool draws the whole page at the tile's resolution.
    const QSize whole = kFitSize * 2;
    const double share = double(kReaderSize.width() * kReaderSize.height()) / (whole.width() * whole.height());
    readerbench::compareWithMutool(state, readerbench::Reference{fixture().guide, {1}, whole}, share, [&] {
        QPointer<QWidget> shown = page.view->tileView();
        page.view->loadTile();
        readerbench::settleUntil([&] { return !shown && page.view->tileView(); });
    });
}
BENCHMARK(BM_ZoomedTile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(readerbench::kComparedSteps)
    ->Repetitions(kRepetitions);

} // namespace

int main(int argc, char **argv)
{
    return readerbench::run(
        argc, argv,
        {{"page render / mutool draw (in turn)", "BM_PageAtReaderSize", nullptr, 1.1},
         {"manual page revisited / mutool draw (in turn)", "BM_ManualPageRevisited", nullptr, 1.1},
         {"manual page turns / mutool draw (in turn)", "BM_ManualPageTurns", nullptr, 1.1},
         {"zoomed tile per pixel / mutool draw (in turn)", "BM_ZoomedTile", nullptr, 1.1, "ratio_per_pixel"}});
}
