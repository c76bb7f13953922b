// The guide catalogue with 5,000 guides, each timed in turn with a reference
// on the same data:
//   refresh (parse, merge, sort, archive)  vs  QJsonDocument::fromJson of the answer
//   loading "VKguide_all"                  vs  reading the file and plist_from_bin

#include "RatioReporter.h"
#include "core/VKGuideData.h"
#include "platform/foundation/Folders.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <plist/plist.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGuides = 5000;

// A guide as the open API gives it, with texts of a realistic length.
QJsonObject guideJson(int id)
{
    const QString base = QStringLiteral("http://127.0.0.1:8642/files/guides/%1").arg(id);
    QStringList pages;
    for (int page = 1; page <= 12; ++page)
        pages.append(QStringLiteral("第%1章 城市漫步与美食地图").arg(page));
    return {{"id", id},
            {"name", QStringLiteral("途笺城市%1").arg(id)},
            {"enname", QStringLiteral("Guide City %1").arg(id)},
            {"pinyin", QStringLiteral("tujianchengshi%1").arg(id)},
            {"category_id", id % 6 + 1},
            {"category_title", QStringLiteral("欧洲")},
            {"country_id", id % 40},
            {"country_name_cn", QStringLiteral("法国")},
            {"country_name_en", QStringLiteral("France")},
            {"country_name_py", QStringLiteral("faguo")},
            {"cover", base + QStringLiteral("/cover")},
            {"big_cover", base + QStringLiteral("/cover")},
            {"briefinfo", QStringLiteral("这座城市的老街、博物馆和河岸值得慢慢走。").repeated(6)},
            {"file", base + QStringLiteral("/guide.zip")},
            {"pages", 96},
            {"size", 12.5},
            {"catalog", pages.join(u'\n')},
            {"create_time", 1360000000 + id},
            {"update_time", 1370000000 + (id * 7919) % 100000},
            {"download", id * 13},
            {"type", QStringLiteral("city")},
            {"cover_updatetime", 3},
            {"author_id", id % 3 + 1},
            {"author_name", QStringLiteral("林小舟")},
            {"author_icon", QStringLiteral("http://127.0.0.1:8642/files/authors/1.png")},
            {"author_intro", QStringLiteral("资深旅行编辑，走过四十多个国家，最爱清晨的老城。")},
            {"other_guide_ids", QStringLiteral("%1,%2,%3").arg(id + 1).arg(id + 2).arg(id + 3)},
            {"update_log", QStringLiteral("更新了交通和餐厅信息。")},
            {"pad_guide", QJsonObject{{"file", base + QStringLiteral("/guide.zip")}, {"update_time", 1370000001}}}};
}

struct Fixture {
    testsupport::TempHome home;
    QByteArray answer;
    std::unique_ptr<VKGuideData> catalogue;
    QString archivePath;

    Fixture()
    {
        QJsonArray guides;
        for (int id = 1; id <= kGuides; ++id)
            guides.append(guideJson(id));
        answer = QJsonDocument(QJsonObject{{"status", 1}, {"data", guides}}).toJson(QJsonDocument::Compact);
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
