// Turning through a long guide in the reader screen, as a reader does, while
// watching the process's resident memory and the number of live page views.

#include "ReaderFixtures.h"
#include "core/ReaderDocument.h"
#include "core/VKGuide.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "reader/MuPdfContentPage.h"
#include "reader/PlatformPdfDocument.h"
#include "reader/ReaderViewController.h"
#include "reader_bench.h"
#include "support/TempHome.h"

#include <QFile>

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

// The reader presented over the window's root, on the long guide, shown once.
class OpenReader {
public:
    explicit OpenReader(const QString &pdf)
    {
        window_.setRootViewController(root_);
        window_.makeKeyAndVisible();
        auto state = ReaderDocument::withDocumentFilePath(pdf);
        reader_ = ReaderViewController::initWithReaderMuDocument(state);
        auto guide = std::make_shared<VKGuide>();
        guide->guideId = 1;
        guide->guideName = QStringLiteral("long guide");
        reader_->setGuide(guide);
        reader_->setGuideName(guide->guideName);
        reader_->setBookmark(true);
        root_->presentViewController(reader_, false);
        readerbench::settleUntil([this] { return shown(1); });
    }

    // Shows page as the catalogue does and waits for its drawn image.
    void show(int page)
    {
        reader_->showDocumentPage(page);
        readerbench::settleUntil([this, page] { return shown(page); });
    }

    qsizetype pageViews() const { return reader_->contentViews().size(); }

private:
    bool shown(int page) const
    {
        const MuPdfContentPage *view = reader_->contentViews().value(page);
        return view && view->imageView() != nullptr;
    }

    platform::ui::Window window_;
    platform::ui::ViewController *root_ = new platform::ui::ViewController(&window_);
    ReaderViewController *reader_ = nullptr;
};

void BM_TurnPagesBackAndForth(benchmark::State &state)
{
    testsupport::TempHome home;
    installReaderDocumentPageCounter();
    const QString path = home.path() + QStringLiteral("/long-guide.pdf");
    readerfixtures::writeGuide(path, kPages);
    double warm = 0, peak = 0;
    qsizetype mostPageViews = 0;
    for (auto _ : state) {
        OpenReader reader(path);
        int page = 1, step = 1;
        for (int turn = 1; turn <= kTurns; ++turn) {
            if (page + step < 1 || page + step > kPages)
                step = -step;
            page += step;
            reader.show(page);
            mostPageViews = std::max(mostPageViews, reader.pageViews());
            if (turn == kWarmUpTurns)
                warm = residentMiB();
            peak = std::max(peak, residentMiB());
        }
    }
    readerbench::settle();
    const double end = residentMiB();
    state.counters["rss_after_warmup_mib"] = warm;
    state.counters["rss_end_mib"] = end;
    state.counters["rss_peak_mib"] = peak;
    state.counters["growth_after_warmup_mib"] = end - warm;
    state.counters["most_page_views"] = double(mostPageViews);
}
BENCHMARK(BM_TurnPagesBackAndForth)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return readerbench::run(argc, argv);
}
