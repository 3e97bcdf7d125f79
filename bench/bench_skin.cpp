// Loading the default skin file from disk to a parsed skin component (goal:
// under 30 ms), and the share of it spent in each stage: unpacking the LZH
// stream, and reading the archive and its INI text. Then the damaged skin of
// the tests that names one huge bitmap from every key, and the skin fuzz
// seeds that would unpack to megabytes of INI lines, names or caption
// buttons: refused, each must cost under 1 s and under 100 MB.

#include "benchdesktop.h"
#include "benchmeasures.h"
#include "platform/desktop.h"
#include "skin/lzh.h"
#include "skin/skindata.h"
#include "skin/skinreader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int Runs = 30;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Median wall time and median CPU time of the runs: on a busy machine the
// wall time also counts the waits for a processor.
struct Times
{
    double wall;
    double cpu;
};

template <class F> Times medianMs(F &&work)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        const double c = cpuMs();
        t.start();
        work();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - c);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// The highest resident memory of the process so far, in MB.
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const SilentDesktop silent(Desktop::IdOk);
    // The damaged skin first, so that the peak it leaves is its own.
    const QString bomb = QStringLiteral(PM_SOURCE_DIR "/tests/skin/data/skinbomb.skn");
    const double before = peakMb();
    const double residentBefore = BenchMeasures::residentMb();
    QElapsedTimer bombTimer;
    bombTimer.start();
    bool taken = false;
    {
        TSkinData d;
        taken = d.setSkinFile(bomb);
    }
    const double bombMs = double(bombTimer.nsecsElapsed()) / 1e6;
    const double grown = peakMb() - before;
    struct Hostile
    {
        const char *seed;
        bool taken;
        double ms;
        double grown;
    };
    Hostile hostile[] = {
        {"ini-short-lines", false, 0, 0}, {"names-line-ends", false, 0, 0}, {"caption-buttons", false, 0, 0}};
    for (Hostile &h : hostile) {
        QFile seed(QStringLiteral(PM_SOURCE_DIR "/tests/fuzz/corpus/skin/") + QLatin1String(h.seed));
        if (!seed.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_skin: no seed %s\n", h.seed);
            return 1;
        }
        // A first byte 0 marks a seed that is a whole skin file.
        const QByteArray skn = seed.readAll().mid(1);
        const double peakBefore = peakMb();
        QElapsedTimer t;
        t.start();
        {
            TSkinData d;
            h.taken = d.setSkinStream(skn);
        }
        h.ms = double(t.nsecsElapsed()) / 1e6;
        h.grown = peakMb() - peakBefore;
    }
    const QString path =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pastelmoirine/Data/mxskin57.skn");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_skin: no skin file at %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    QByteArray unpacked;
    TLZH::Unpack(bytes, unpacked);

    const Times load = medianMs([&] {
        TSkinData d;
        d.setSkinFile(path);
    });
    const Times unpack = medianMs([&] {
        QByteArray out;
        TLZH::Unpack(bytes, out);
    });
    const Times read = medianMs([&] {
        TSkinReader r;
        r.ReadSkin(bytes);
    });
    std::printf("skin file: %lld bytes packed, %lld unpacked\n", qlonglong(bytes.size()), qlonglong(unpacked.size()));
    std::printf("load the default skin (file to parsed skin data): %.2f ms wall, %.2f ms CPU (goal < 30 ms)\n",
                load.wall, load.cpu);
    std::printf("  LZH unpacking alone: %.2f ms wall, %.2f ms CPU\n", unpack.wall, unpack.cpu);
    std::printf("  archive read (unpacking and the member lists): %.2f ms wall, %.2f ms CPU\n", read.wall, read.cpu);
    std::printf("damaged skin (one 4000 x 4000 bitmap named by 80 keys): %s in %.1f ms; peak memory grew by %.1f MB "
                "(resident %.1f MB before; goal < 1 s, < 100 MB)\n",
                taken ? "TAKEN" : "refused", bombMs, grown, residentBefore);
    for (const Hostile &h : hostile)
        std::printf("hostile skin %s: %s in %.1f ms; peak memory grew by %.1f MB (goal < 1 s, < 100 MB)\n", h.seed,
                    h.taken ? "TAKEN" : "refused", h.ms, h.grown);
    return 0;
}
