#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

// Collects log lines for as long as it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines();
    // The lines that start with prefix.
    qsizetype count(const QString &prefix) const;
    // The lines that hold text anywhere.
    qsizetype countContaining(const QString &text) const;

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message);
    QtMessageHandler previous_ = nullptr;
};

} // namespace testsupport
