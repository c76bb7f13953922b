// Turning through a long guide as the reader does, keeping the current page and
// its neighbours as page views, while watching the process's resident memory.

#include "ReaderFixtures.h"
#include "reader/MuPdfContentPage.h"
#include "reader_bench.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <unistd.h>

namespace {

constexpr int kPages = 50;
constexpr int kTurns = 500;
constexpr int kWarmUpTurns = 50;

double residentMiB()
{
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// The reader's window of at most three page views around the current page.
class PageWindow {
public:
    explicit PageWindow(std::shared_ptr<DocumentHandle> doc)
        : doc_(std::move(doc))
    {
        host_.resize(768 * 3, 1024);
    }

    void show(int page)
    {
        const int first = std::clamp(page - 1, 1, kPages - 2);
        for (auto it = views_.begin(); it != views_.end();) {
            if (it->first < first || it->first > first + 2) {
                it->second->removeFromSuperview();
                it = views_.erase(it);
            } else {
                ++it;
            }
        }
        for (int p = first; p <= first + 2; ++p)
            if (!views_.count(p))
                views_[p] = new MuPdfContentPage({(p - first) * 768, 0, 768, 1024}, doc_, p, &host_);
        MuPdfContentPage *current = views_[page];
        readerbench::settleUntil([current] { return current->imageView() != nullptr; });
    }

private:
    std::shared_ptr<DocumentHandle> doc_;
    QWidget host_;
    std::map<int, MuPdfContentPage *> views_;
};

void BM_TurnPagesBackAndForth(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long-guide.pdf");
    readerfixtures::writeGuide(path, kPages);
    auto doc = DocumentHandle::open(path);
    double warm = 0, peak = 0;
    for (auto _ : state) {
        PageWindow window(doc);
        int page = 1, step = 1;
        for (int turn = 1; turn <= kTurns; ++turn) {
            if (page + step < 1 || page + step > kPages)
                step = -step;
            page += step;
            window.show(page);
            if (turn == kWarmUpTurns)
                warm = residentMiB();
            peak = std::max(peak, residentMiB());
        }
    }
    readerbench::settle();
    const double end = residentMiB();
    doc->close();
    state.counters["rss_after_warmup_mib"] = warm;
    state.counters["rss_end_mib"] = end;
    state.counters["rss_peak_mib"] = peak;
    state.counters["growth_after_warmup_mib"] = end - warm;
}
BENCHMARK(BM_TurnPagesBackAndForth)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return readerbench::run(argc, argv);
}
