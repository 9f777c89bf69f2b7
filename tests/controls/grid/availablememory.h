#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdint>

// What the kernel reckons this machine can give a program now (MemAvailable), in bytes;
// 0 when it does not say. Tests ask for tables of about this size, which the machine
// holds physically but not beside everything else.
inline std::uint64_t availableMemoryBytes()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n')) {
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toULongLong() * 1024;
    }
    return 0;
}
