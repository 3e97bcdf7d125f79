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
#include <vector>

namespace {

constexpr int kRuns = 30;

template<class F>
double medianMs(F &&work)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pastelmoirine/Data/mxskin57.skn");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_skin: no skin file at %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = f.readAll();
    QByteArray unpacked;
    TLZH::Unpack(bytes, unpacked);

    const double load = medianMs([&] {
        TSkinData d;
        d.setSkinFile(path);
    });
    const double unpack = medianMs([&] {
        QByteArray out;
        TLZH::Unpack(bytes, out);
    });
    const double read = medianMs([&] {
        TSkinReader r;
        r.ReadSkin(bytes);
    });
    std::printf("skin file: %lld bytes packed, %lld unpacked\n", qlonglong(bytes.size()), qlonglong(unpacked.size()));
    std::printf("load the default skin (file to parsed skin data): %.2f ms (goal < 30 ms)\n", load);
    std::printf("  of which LZH unpacking: %.2f ms, archive read (unpack + lists): %.2f ms\n", unpack, read);
    return 0;
}
