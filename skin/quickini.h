#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A read-only INI text held in memory (the skin's description): significant
// lines in order, and where each section header sits among them. The text is
// kept once; a line is where it lies in it, so a text of many short lines
// costs no more than its size.
class TQuickIni
{
public:
    // A skin's INI text is a few kilobytes (ours 5.5 KB); a text past
    // this is not one.
    static constexpr quint32 MaxTextSize = 256 * 1024;

    // False, and nothing kept, when the text (up to its first zero byte) is
    // longer than MaxTextSize.
    bool LoadFromStream(const QByteArray &bytes);
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    QStringList ReadSections() const;

    // How many lines the reads so far have looked at: a read looks at its
    // own section only, however many sections come before it.
    quint64 linesScanned() const { return m_scanned; }

private:
    struct Line
    {
        qsizetype start;
        qsizetype length;
    };
    QStringView line(qsizetype i) const { return QStringView(m_text).mid(m_lines.at(i).start, m_lines.at(i).length); }

    QString m_text;
    QList<Line> m_lines;
    // The line index of each section header, in file order.
    QList<qsizetype> m_sectionLines;
    // Each header, case-folded, to its first line index.
    QHash<QString, qsizetype> m_sectionIndex;
    mutable quint64 m_scanned = 0;
};
