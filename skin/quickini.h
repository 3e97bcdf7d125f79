#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// A read-only INI text held in memory (the skin's description): significant
// lines in order, and where each section header sits among them.
class TQuickIni
{
public:
    void LoadFromStream(const QByteArray &bytes);
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    QStringList ReadSections() const;

private:
    QStringList m_lines;
    QStringList m_sections;
    QList<qsizetype> m_sectionLines;
};
