// Loading the default skin file from disk to a parsed skin component (goal:
// under 30 ms), and the share of it spent in each stage: unpacking the LZH
// stream, and reading the archive and its INI text.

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

constexpr int kRuns = 30;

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
    for (int i = 0; i < kRuns; ++i) {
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
    return 0;
}
