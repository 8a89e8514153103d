#pragma once
// What the footprint benchmark reads of its own process: the CPU time so far
// and the resident memory by kind, from /proc/self/smaps.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace footprint {

inline double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The kind of memory a mapping of /proc/self/smaps holds.
inline QString kindOf(const QString &name)
{
    static const QRegularExpression audio(QStringLiteral(
        "plonkies_audio|libSDL2|libfluidsynth|libinstpatch|libespeak|libpulse|libasound|libsndfile|libFLAC|"
        "libvorbis|libogg|libopus|libmpg123|libportaudio|libjack|libpipewire|libreadline|libgomp|libsonic|"
        "libpcaudio|libmodplug|libxmp|libmp3lame"));
    if (name.isEmpty())
        return QStringLiteral("anonymous (heap of threads, buffers)");
    if (name == QLatin1String("[heap]"))
        return QStringLiteral("heap");
    if (name.startsWith(QLatin1String("[")))
        return QStringLiteral("stacks and kernel");
    if (name.startsWith(QLatin1String("/SYSV")) || name.contains(QLatin1String("(deleted)")))
        return QStringLiteral("shared memory (X back buffers)");
    if (name.contains(QLatin1String("libQt6")))
        return QStringLiteral("Qt libraries");
    if (audio.match(name).hasMatch())
        return QStringLiteral("audio module and its libraries");
    if (name.contains(QLatin1String(".so")))
        return QStringLiteral("other shared libraries");
    if (name.contains(QLatin1String("fontconfig")) || name.endsWith(QLatin1String(".ttf"))
        || name.endsWith(QLatin1String(".otf")))
        return QStringLiteral("fonts and their cache");
    if (name.contains(QLatin1String("espeak-ng-data")) || name.contains(QLatin1String(".sf2")))
        return QStringLiteral("voice and SoundFont files");
    return QStringLiteral("other files (the program, locale)");
}

// Resident kB per kind, and the total.
inline QMap<QString, qint64> residentByKind(qint64 *total)
{
    QMap<QString, qint64> kinds;
    *total = 0;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return kinds;
    QString current;
    static const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$"));
    for (const QByteArray &raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromLocal8Bit(raw);
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            current = kindOf(m.captured(1).trimmed());
        } else if (line.startsWith(QLatin1String("Rss:"))) {
            const qint64 kb = line.mid(4).trimmed().split(QLatin1Char(' ')).value(0).toLongLong();
            kinds[current] += kb;
            *total += kb;
        }
    }
    return kinds;
}

// Prints "rss MB" and one "part MB kind" line per kind.
inline void printResident()
{
    qint64 total = 0;
    const QMap<QString, qint64> kinds = residentByKind(&total);
    printf("rss %.1f\n", total / 1024.0);
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        printf("part %.1f %s\n", it.value() / 1024.0, qPrintable(it.key()));
}

// Clock ticks of user and system time per thread, by the thread's name.
inline QMap<QString, qint64> threadTicks()
{
    QMap<QString, qint64> ticks;
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        // After the name: state is field 3 of stat(5), utime 14 and stime 15.
        if (fields.size() > 12)
            ticks[QString::fromLocal8Bit(line.mid(open + 1, close - open - 1))] += fields.at(11).toLongLong()
                                                                                   + fields.at(12).toLongLong();
    }
    return ticks;
}

// Prints "cpu PERCENT": the share of one core over the given wall time, and
// "thread PERCENT name" for each thread (to the kernel's tick of 10 ms).
inline void printCpu(int seconds)
{
    QElapsedTimer wall;
    const QMap<QString, qint64> ticksBefore = threadTicks();
    const double before = cpuSeconds();
    wall.start();
    runFor(seconds * 1000);
    const double elapsed = wall.nsecsElapsed() / 1e9;
    printf("cpu %.3f\n", 100.0 * (cpuSeconds() - before) / elapsed);
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QMap<QString, qint64> ticksAfter = threadTicks();
    for (auto it = ticksAfter.cbegin(); it != ticksAfter.cend(); ++it) {
        const qint64 used = it.value() - ticksBefore.value(it.key());
        if (used > 0)
            printf("thread %.2f %s\n", 100.0 * used / tick / elapsed, qPrintable(it.key()));
    }
}

} // namespace footprint
