#pragma once

#include <QList>
#include <QUrl>

namespace testsupport {

// The addresses handed to ExternalOpener while it lives; nothing is opened.
// Installs the opener's test hook and takes it away again.
class OpenedOutside : public QList<QUrl> {
public:
    OpenedOutside();
    ~OpenedOutside();
    OpenedOutside(const OpenedOutside &) = delete;
    OpenedOutside &operator=(const OpenedOutside &) = delete;
};

} // namespace testsupport
