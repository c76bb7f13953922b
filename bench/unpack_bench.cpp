// Unpacking a 200 MB guide archive with FilePathAttr::unCompressZipFile
// against `unzip -o` on the same archive, in the same run.

#include "core/FilePathAttr.h"
#include "support/TempHome.h"

#include "content/ZipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char **environ;

namespace {

constexpr std::uint64_t kPayloadBytes = 200ull * 1000 * 1000;
constexpr int kSmallFiles = 200;

struct Fixture {
    testsupport::TempHome home;
    QString book;
    QString archive;
    QString unzipTarget;

    Fixture()
    {
        book = FilePathAttr::getBookPath();
        archive = book + QStringLiteral("/1.zip");
        unzipTarget = home.path() + QStringLiteral("/unzip");
        // Like a guide: one large PDF that does not compress, and small files that do.
        guideserver::ZipWriter zip(QFile::encodeName(archive).toStdString());
        zip.addPadding("index.pdf", kPayloadBytes);
        zip.add("menu.json", std::string(4000, '['));
        zip.add("poi_list.json", std::string(20000, '{'));
        for (int i = 0; i < kSmallFiles; ++i)
            zip.add("images/" + std::to_string(i) + ".json", std::string(2000 + i, 'a' + i % 26));
        zip.finish();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_UnCompressZipFile(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.book + QStringLiteral("/1")).removeRecursively();
        state.ResumeTiming();
        if (!FilePathAttr::unCompressZipFile(QStringLiteral("1")))
            state.SkipWithError("unpacking failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kPayloadBytes));
}

void BM_UnzipReference(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray archive = QFile::encodeName(f.archive);
    const QByteArray target = QFile::encodeName(f.unzipTarget);
    char *argv[] = {const_cast<char *>("unzip"),
                    const_cast<char *>("-o"),
                    const_cast<char *>("-q"),
                    const_cast<char *>(archive.constData()),
                    const_cast<char *>("-d"),
                    const_cast<char *>(target.constData()),
                    nullptr};
    for (auto _ : state) {
        state.PauseTiming();
        QDir(f.unzipTarget).removeRecursively();
        state.ResumeTiming();
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, "unzip", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid
            || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(kPayloadBytes));
}

BENCHMARK(BM_UnCompressZipFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);
BENCHMARK(BM_UnzipReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runComparisons(argc, argv,
                          {{"unpacking / unzip -o (medians)", "BM_UnCompressZipFile", "BM_UnzipReference", 1.1}});
}
