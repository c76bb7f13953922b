// Unpacking a 200 MB guide archive with FilePathAttr::unCompressZipFile
// against `unzip -o` on the same archive, the two in turn. Ours syncs every
// file and folder it writes before putting the guide in place, so the
// reference syncs what unzip wrote too (`sync` on each, as `find` lists them).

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

// Goal: ratio <= 1.1.
void BM_UnpackVsUnzip(benchmark::State &state)
{
    Fixture &f = fixture();
    const QByteArray archive = QFile::encodeName(f.archive);
    const QByteArray target = QFile::encodeName(f.unzipTarget);
    char *argv[] = {const_cast<char *>("sh"),
                    const_cast<char *>("-c"),
                    const_cast<char *>("unzip -o -q \"$1\" -d \"$2\" && find \"$2\" -exec sync {} +"),
                    const_cast<char *>("sh"),
                    const_cast<char *>(archive.constData()),
                    const_cast<char *>(target.constData()),
                    nullptr};
    compareInTurn(
        state,
        [&state] {
            if (!FilePathAttr::unCompressZipFile(QStringLiteral("1")))
                state.SkipWithError("unpacking failed");
        },
        [&state, &argv] {
            pid_t pid = 0;
            int status = 0;
            if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid
                || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                state.SkipWithError("unzip or sync failed");
        },
        [&f] {
            QDir(f.book + QStringLiteral("/1")).removeRecursively();
            QDir(f.unzipTarget).removeRecursively();
        });
    state.SetBytesProcessed(state.iterations() * std::int64_t(kPayloadBytes));
}

BENCHMARK(BM_UnpackVsUnzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runComparisons(argc, argv, {{"unpacking / unzip -o, synced (in turn)", "BM_UnpackVsUnzip", nullptr, 1.1}});
}
