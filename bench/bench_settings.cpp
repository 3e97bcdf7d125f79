// The settings file at close: the main window's 17 keys written one key per
// read-modify-write of the file (as they were) beside one write for all of
// them, on a settings file of ordinary size and on one grown large; the
// cost of reading keys again from a file that did not change; and one write
// for all of them when every key already holds its value (a close that
// changed no setting), the median of several.

#include "platform/profile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Key
{
    const char *section;
    const char *key;
    const char *value;
};

// clang-format off
const Key Keys[] = {
    {"OPTIONS", "WindowMaximized", "0"}, {"Form1", "Left", "120"}, {"Form1", "Top", "80"},
    {"Form1", "Height", "700"}, {"Form1", "Width", "1000"}, {"OPTIONSKIN", "ST", "16777215"},
    {"POLICE", "Font", "DejaVu Sans"}, {"POLICE", "Size", "12"}, {"POLICE", "Color", "0"},
    {"OPTIONSKIN", "Checked", "2"}, {"OPTIONS", "BBCode", "3"}, {"OPTIONS", "Word Wrap", "1"},
    {"OPTIONSKIN", "Skin", "1"}, {"CONFIG", "SeekUpdate", "1"}, {"LINKS LAUNCHER", "HintLink1", "Image Hotel"},
    {"LINKS LAUNCHER", "HintLink2", "Forum"}, {"LINKS LAUNCHER", "HintLink3", "Wiki"},
};
// clang-format on

QByteArray settingsText(qsizetype size)
{
    QByteArray text = "[OPTIONS]\r\nBBCode=1\r\n[MES NOTES]\r\n";
    int n = 0;
    while (text.size() < size)
        text += "Note" + QByteArray::number(++n) + "=" + QByteArray(60, 'n') + "\r\n";
    return text;
}

bool reset(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Each write changes every key, as a close after a session does.
double perKeyMs(const QString &path, int round)
{
    IniFile ini(path);
    QElapsedTimer t;
    t.start();
    for (const Key &k : Keys)
        ini.writeString(QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                        QString::fromLatin1(k.value) + QString::number(round));
    return t.nsecsElapsed() / 1e6;
}

double onePassMs(const QString &path, int round)
{
    IniFile ini(path);
    QElapsedTimer t;
    t.start();
    IniChanges c;
    for (const Key &k : Keys)
        c.setString(QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                    QString::fromLatin1(k.value) + QString::number(round));
    ini.write(c);
    return t.nsecsElapsed() / 1e6;
}

double readsMs(const QString &path)
{
    IniFile ini(path);
    QElapsedTimer t;
    t.start();
    for (const Key &k : Keys)
        ini.readString(QString::fromLatin1(k.section), QString::fromLatin1(k.key), QString());
    return t.nsecsElapsed() / 1e6;
}

double unchangedMs(const QString &path, int round)
{
    QList<double> times;
    for (int i = 0; i < 9; ++i)
        times << onePassMs(path, round);
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pastelmoirine.ini"));
    constexpr int Rounds = 5;
    std::printf("%-12s %14s %14s %8s %18s %16s\n", "file", "per key (ms)", "one pass (ms)", "ratio", "17 reads (ms)",
                "unchanged (ms)");
    for (const qsizetype size : {qsizetype(2 * 1024), qsizetype(1024 * 1024), qsizetype(32 * 1024 * 1024)}) {
        const QByteArray text = settingsText(size);
        double perKey = 0;
        double onePass = 0;
        double reads = 0;
        const int rounds = size > 4 * 1024 * 1024 ? 1 : Rounds;
        for (int r = 0; r < rounds; ++r) {
            if (!reset(path, text))
                return 1;
            perKey += perKeyMs(path, r);
            if (!reset(path, text))
                return 1;
            onePass += onePassMs(path, r);
            reads += readsMs(path);
        }
        // The file now holds the last round's values: writing them again changes nothing.
        const double unchanged = unchangedMs(path, rounds - 1);
        std::printf("%-12s %14.2f %14.2f %7.1fx %18.3f %16.3f\n", qPrintable(QStringLiteral("%1 KB").arg(size / 1024)),
                    perKey / rounds, onePass / rounds, perKey / onePass, reads / rounds, unchanged);
    }
    return 0;
}
