// The guide catalogue with 5,000 guides, each timed in turn with a reference
// on the same data:
//   refresh (parse, merge, sort, archive)  vs  QJsonDocument::fromJson of the answer
//   loading "VKguide_all"                  vs  reading the file and plist_from_bin

#include "GuideCatalogue.h"
#include "RatioReporter.h"
#include "core/VKGuideData.h"
#include "platform/foundation/Folders.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include <plist/plist.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGuides = 5000;

struct Fixture {
    testsupport::TempHome home;
    QByteArray answer;
    std::unique_ptr<VKGuideData> catalogue;
    QString archivePath;

    Fixture()
    {
        answer = catalogueAnswer(kGuides);
        // The catalogue already holds these guides: a whole-catalogue refresh replaces every one.
        catalogue = std::make_unique<VKGuideData>();
        catalogue->mergeAnswer(VKGuide::parseFromeData(answer));
        catalogue->saveDataToCache();
        archivePath = platform::foundation::Folders::applicationSupport() + QStringLiteral("/VKguide_all");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Goal: ratio <= 2.7 (simdjson reads the answer; Qt's parser is the reference).
void BM_RefreshVsJsonParse(benchmark::State &state)
{
    Fixture &f = fixture();
    compareInTurn(
        state,
        [&f] {
            f.catalogue->mergeAnswer(VKGuide::parseFromeData(f.answer));
            f.catalogue->saveDataToCache();
        },
        [&f] { benchmark::DoNotOptimize(QJsonDocument::fromJson(f.answer)); });
}

// Goal: ratio <= 2.
void BM_LoadVsPlistRead(benchmark::State &state)
{
    Fixture &f = fixture();
    compareInTurn(
        state,
        [&f, &state] {
            f.catalogue->loadDataFromCatche();
            if (f.catalogue->getGuidesListByKey({}).size() != kGuides)
                state.SkipWithError("the archive did not read back");
        },
        [&f, &state] {
            QFile file(f.archivePath);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("no archive");
            const QByteArray bytes = file.readAll();
            plist_t root = nullptr;
            plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
            benchmark::DoNotOptimize(root);
            plist_free(root);
        });
}

BENCHMARK(BM_RefreshVsJsonParse)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);
BENCHMARK(BM_LoadVsPlistRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runComparisons(argc, argv,
                          {{"catalogue refresh / JSON parse (in turn)", "BM_RefreshVsJsonParse", nullptr, 3},
                           {"catalogue load / plist read (in turn)", "BM_LoadVsPlistRead", nullptr, 2}});
}
