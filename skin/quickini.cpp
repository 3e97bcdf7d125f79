#include "quickini.h"

#include <climits>

namespace {

// Spaces and control characters at both ends go, as for every INI line.
QString trimmed(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

QString asciiLower(QString s)
{
    for (QChar &c : s) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return s;
}

bool isHeader(const QString &line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

} // namespace

void TQuickIni::LoadFromStream(const QByteArray &bytes)
{
    m_lines.clear();
    m_sections.clear();
    m_sectionLines.clear();
    // The text ends at a zero byte.
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    const QString text = QString::fromLatin1(bytes.constData(), end);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
            ++i;
        const QString line = trimmed(text.mid(start, i - start));
        if (i < n && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('\n'))
            ++i;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        m_lines << line;
        if (isHeader(line)) {
            m_sections << line;
            m_sectionLines << m_lines.size() - 1;
        }
    }
}

QString TQuickIni::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString wantedKey = asciiLower(key);
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    qsizetype at = -1;
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        if (m_sections.at(s).compare(header, Qt::CaseInsensitive) == 0) {
            at = m_sectionLines.at(s);
            break;
        }
    }
    if (at < 0)
        return defaultValue;
    for (qsizetype i = at + 1; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (isHeader(line))
            break;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString lineKey = eq < 0 ? QString() : asciiLower(trimmed(line.left(eq)));
        if (lineKey == wantedKey) {
            const QString value = trimmed(line.mid(eq + 1));
            return value.isEmpty() ? defaultValue : value;
        }
    }
    return defaultValue;
}

int TQuickIni::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString value = ReadString(section, key, QString());
    if (value.size() > 2 && (value.startsWith(QLatin1String("0x")) || value.startsWith(QLatin1String("0X"))))
        value = QLatin1Char('$') + value.mid(2);
    if (value.isEmpty())
        return defaultValue;
    bool negative = false;
    QStringView digits(value);
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits = digits.mid(1);
    }
    bool ok = false;
    qint64 number = 0;
    if (digits.startsWith(QLatin1Char('$'))) {
        const QStringView hex = digits.mid(1);
        // Hexadecimal takes all 32 bits: $FFFFFFFF is -1.
        const quint64 u = hex.isEmpty() || hex.startsWith(QLatin1Char('+')) || hex.startsWith(QLatin1Char('-'))
                              ? 0
                              : hex.toULongLong(&ok, 16);
        if (!ok || u > 0xFFFFFFFFull)
            return defaultValue;
        number = qint32(quint32(u));
    } else {
        if (digits.isEmpty() || !digits.at(0).isDigit())
            return defaultValue;
        number = digits.toLongLong(&ok, 10);
        if (!ok)
            return defaultValue;
    }
    if (negative)
        number = -number;
    if (number < INT_MIN || number > INT_MAX)
        return defaultValue;
    return int(number);
}

QStringList TQuickIni::ReadSections() const
{
    QStringList names;
    for (const QString &h : m_sections)
        names << trimmed(h.mid(1, h.size() - 2));
    return names;
}
