// Loading the default skin file from disk to a parsed skin component (goal:
// under 30 ms), and the share of it spent in each stage: unpacking the LZH
// stream, and reading the archive and its INI text. Then the damaged skin of
// the tests that names one huge bitmap from every key, and the skin fuzz
// seeds that would unpack to megabytes of INI lines, names, caption
// buttons or zeros in a member: refused, each must cost under 1 s and under
// 100 MB. Last, a live change of skin in the running program: the main window
// and its markup toolbar skinned, another skin file set, until the skin
// manager has announced the change; its CPU time, and how often each window
// took the skin.

#include "benchdesktop.h"
#include "benchmeasures.h"
#include "forms/formresources.h"
#include "markup/tcodemagique.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "shell/tform1.h"
#include "skin/lzh.h"
#include "skin/skinassets.h"
#include "skin/skindata.h"
#include "skin/skinform.h"
#include "skin/skinmanager.h"
#include "skin/skinreader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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

// A live change of skin, `Changes` times between two skin files, in the main
// window with the markup toolbar open: the median CPU time from setting the
// file to the manager's announcement (its delay is idle time), the median wall
// time of setting the file, and the reloads of each skinned window per change.
struct LiveChange
{
    double changeCpu = 0;
    double setWall = 0;
    int windows = 0;
    double reloads = 0;
    bool ok = false;
};

constexpr int Changes = 15;

LiveChange liveChange(const QString &first, const QString &second)
{
    LiveChange out;
    initFormResources();
    TSkinManage::InstallHook();
    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return out;
    form.activateWindow();
    TSkinData *data = form.skinData();
    if (!data->Active()) {
        QSignalSpy on(data, &TSkinData::OnSkinChanged);
        data->setActive(true);
        if (!on.wait(5000))
            return out;
    }
    form.btnCodeMagicClick();
    TSkinManage *manager = TSkinManage::instance();
    if (!QTest::qWaitFor([&] { return manager->FindForm(&form) && CodeMagique && manager->FindForm(CodeMagique); }))
        return out;
    QTest::qWait(300);
    int reloads = 0;
    const QList<TSkinForm *> forms = manager->forms();
    out.windows = int(forms.size());
    for (TSkinForm *f : forms)
        QObject::connect(f, &TSkinForm::reloaded, [&reloads] { ++reloads; });
    std::vector<double> cpu, set;
    for (int i = 0; i < Changes; ++i) {
        QSignalSpy changed(data, &TSkinData::OnSkinChanged);
        const double c = cpuMs();
        QElapsedTimer t;
        t.start();
        if (!data->setSkinFile(i % 2 ? second : first))
            return out;
        set.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!changed.wait(5000))
            return out;
        cpu.push_back(cpuMs() - c);
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(set.begin(), set.end());
    out.changeCpu = cpu[cpu.size() / 2];
    out.setWall = set[set.size() / 2];
    out.reloads = out.windows ? double(reloads) / (Changes * out.windows) : 0;
    out.ok = true;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    BenchHome home;
    Application app(argc, argv);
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
    // The last two unpack to a megabyte of zeros: a bitmap padded past what
    // its header can use (refused), a member no key names (taken, never
    // unpacked).
    Hostile hostile[] = {{"ini-short-lines", false, 0, 0},
                         {"names-line-ends", false, 0, 0},
                         {"caption-buttons", false, 0, 0},
                         {"padded-bitmap", false, 0, 0},
                         {"unnamed-member", false, 0, 0}};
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

    QTemporaryDir dir;
    const QString builtIn = dir.filePath(QStringLiteral("builtin.skn"));
    QFile other(builtIn);
    if (!other.open(QIODevice::WriteOnly) || other.write(SkinAssets::builtInSkin()) < 0)
        return 1;
    other.close();
    const LiveChange live = liveChange(path, builtIn);
    if (!live.ok) {
        std::fprintf(stderr, "bench_skin: the live change did not complete\n");
        return 1;
    }
    std::printf("live skin change (%d skinned windows, median of %d): %.2f ms CPU from setting the file to the "
                "manager's announcement; setting the file %.2f ms wall; %.2f reloads per window and change\n",
                live.windows, Changes, live.changeCpu, live.setWall, live.reloads);
    return 0;
}
