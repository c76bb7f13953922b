#pragma once

#include <QFile>
#include <QList>

#include <unistd.h>

// A process's resident memory now, in MiB: this one's, or the one with the given id.
inline double residentMiB(qint64 process = 0)
{
    QFile statm(process ? QStringLiteral("/proc/%1/statm").arg(process) : QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}
