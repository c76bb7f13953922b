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

// This process's peak resident memory since the last resetPeakResident, in MiB.
inline double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Starts the peak over from the resident memory now.
inline void resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}
