// Turning a page in the reader screen by a click in its side band, from the
// click until the page that enters the reader's window is drawn, beside the
// engine's tool drawing that page at the same size, timed in turn.

#include "MutoolReference.h"
#include "OpenReader.h"
#include "ReaderFixtures.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QTest>

using platform::foundation::Clock;

namespace {

constexpr int kPages = 12;
// A page of 612 x 792 points fitted to the reader.
constexpr QSize kFitSize(768, 993);
// Inside the 48-point bands at the reader's edges.
constexpr QPoint kRightBand(760, 500);
constexpr QPoint kLeftBand(8, 500);

void BM_BandClickTurn(benchmark::State &state)
{
    testsupport::TempHome home;
    platform::ui::Animation::setEnabled(false);
    Clock::useManual(1'000'000);
    const QString path = home.path() + QStringLiteral("/guide.pdf");
    readerfixtures::writeGuide(path, kPages);
    readerbench::OpenReader open(path);
    Clock::advance(ReaderViewController::kFirstShowDelayMs);
    readerbench::settleUntil([&] { return open.drawn(1); });
    open.show(2);

    QList<int> pages;
    for (int page = 1; page <= kPages; ++page)
        pages << page;
    int step = 1;
    readerbench::compareWithMutool(state, readerbench::Reference{path, pages, kFitSize}, 1.0, [&] {
        const int current = open.reader()->currentPage();
        if (current + step < 2 || current + step > kPages - 1)
            step = -step;
        const int entering = current + 2 * step;
        QTest::mouseClick(open.reader()->contentViews().value(current), Qt::LeftButton, {},
                          step > 0 ? kRightBand : kLeftBand);
        readerbench::settleUntil([&] { return open.drawn(entering); });
        // The next click comes too late to make a double click of this one.
        Clock::advance(QApplication::doubleClickInterval() + 1);
    });
    Clock::useReal();
}
BENCHMARK(BM_BandClickTurn)->Unit(benchmark::kMillisecond)->Iterations(readerbench::kComparedSteps)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    return readerbench::run(argc, argv,
                            {{"band-click turn / mutool draw (in turn)", "BM_BandClickTurn", nullptr, 1.2}});
}
