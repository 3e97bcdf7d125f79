#pragma once

#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

// What the benchmarks share: the text they lay out, the memory they read, the
// files they write and the median of their runs.
namespace BenchMeasures {

// Short forum lines with a blank line between paragraphs, as posts are written.
inline QString forumText(qsizetype size)
{
    const QString paragraph = QStringLiteral("[b]Bonjour[/b] à tous, voici la suite de l'épisode.\n"
                                             "Avec [url=http://exemple.test/]un lien[/url] et € 12,50.\n\n");
    QString out;
    out.reserve(size + paragraph.size());
    while (out.size() < size)
        out += paragraph;
    out.truncate(size);
    return out;
}

// Resident memory in MB, from the kernel's own count.
inline double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Writes a benchmark's file whole; false when it could not.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A PDF file's page count as poppler reads it; 0 when it cannot.
inline int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return QRegularExpression(QStringLiteral("Pages:\\s*(\\d+)")).match(out).captured(1).toInt();
}

// The middle of a few runs, which one slow run does not move; 0 for none.
inline double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace BenchMeasures
