/*
 * Builds a highly compressible catalogue answer and watches, through /proc, a client's resident
 * memory as it inflates that answer.
 */
#include "support/CatalogueInflation.h"

#include "support/EventLoopWait.h"
#include "support/LocalGuideServer.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace testsupport {

namespace {

constexpr qint64 kMiB = 1024 * 1024;

qint64 residentBytes(qint64 process)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(process));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages, so multiplying by the page size
    // gives bytes; an unreadable file gives 0.
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

bool catalogueSent(const LocalGuideServer &server)
{
    QFile log(server.stderrFile());
    // The server's log line for the catalogue request with status 200 marks the catalogue as sent.
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("GET /api/guide/get_all 200");
}

} // namespace

QByteArray paddedCatalogue(qint64 bytes)
{
    const QByteArray head = R"({"status":1,"data":[],"padding":")";
    const QByteArray tail = R"("})";
    QByteArray answer;
    answer.reserve(bytes);
    answer += head;
    // The padding fills the space between head and tail, so the whole answer is exactly bytes
    // long.
    answer += QByteArray(bytes - head.size() - tail.size(), 'a');
    answer += tail;
    return answer;
}

bool waitUntilInflating(const QProcess &program, const LocalGuideServer &server)
{
    const auto ended = [&program] { return program.state() == QProcess::NotRunning; };
    // ended() is checked again after the wait, because the wait also ends when the program stops.
    if (!waitFor([&] { return catalogueSent(server) || ended(); }) || ended())
        return false;
    // Resident memory at the moment of sending is the baseline that the 64 MiB growth is measured
    // from.
    const qint64 sent = residentBytes(program.processId());
    return waitFor([&] { return residentBytes(program.processId()) >= sent + 64 * kMiB || ended(); }) && !ended();
}

} // namespace testsupport
