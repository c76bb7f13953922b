#pragma once

#include <QByteArray>

class QProcess;

namespace testsupport {

class LocalGuideServer;

// A catalogue answer of `bytes` that gzip, as the guide server sends it,
// shrinks about a thousandfold: the program inflates far more than it
// receives, for a while, on its answer worker.
QByteArray paddedCatalogue(qint64 bytes);

// Waits until the program is inflating the catalogue `server` sends it: once
// the server has sent it, the program's resident memory grows by 64 MiB, more
// than the rest of its launch takes. False when the program ended first or
// the hang deadline passed.
bool waitUntilInflating(const QProcess &program, const LocalGuideServer &server);

} // namespace testsupport
