// Turning through a long guide in the reader screen, as a reader does, while
// watching the process's resident memory and the number of live page views.

#include "OpenReader.h"
#include "ReaderFixtures.h"
#include "ResidentMemory.h"
#include "support/TempHome.h"

namespace {

constexpr int kPages = 50;
constexpr int kTurns = 500;
constexpr int kWarmUpTurns = 50;

void BM_TurnPagesBackAndForth(benchmark::State &state)
{
    testsupport::TempHome home;
    const QString path = home.path() + QStringLiteral("/long-guide.pdf");
    readerfixtures::writeGuide(path, kPages);
    double warm = 0, peak = 0;
    qsizetype mostPageViews = 0;
    for (auto _ : state) {
        readerbench::OpenReader reader(path);
        readerbench::settleUntil([&] { return reader.drawn(1); });
        // The page bounces between 1 and kPages: turn 49 reaches page 50, then page 51 would be
        // out of range, so step flips to -1 and turn 50 shows page 49.
        int page = 1, step = 1;
        for (int turn = 1; turn <= kTurns; ++turn) {
            if (page + step < 1 || page + step > kPages)
                step = -step;
            page += step;
            reader.show(page);
            mostPageViews = std::max(mostPageViews, reader.reader()->contentViews().size());
            // By turn 50 every page has been shown once, so this reading is the baseline for
            // growth.
            if (turn == kWarmUpTurns)
                warm = residentMiB();
            peak = std::max(peak, residentMiB());
        }
    }
    // Lets queued drawing finish and deleted views go before the final reading, so pending work is
    // not counted as growth.
    readerbench::settle();
    const double end = residentMiB();
    state.counters["rss_after_warmup_mib"] = warm;
    state.counters["rss_end_mib"] = end;
    state.counters["rss_peak_mib"] = peak;
    state.counters["growth_after_warmup_mib"] = end - warm;
    state.counters["most_page_views"] = double(mostPageViews);
}
// A single iteration keeps warm, peak and the view count from mixing passes.
BENCHMARK(BM_TurnPagesBackAndForth)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return readerbench::run(argc, argv);
}
