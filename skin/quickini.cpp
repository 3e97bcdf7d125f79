/*
 * Loads an INI text into one kept string plus index lists, then answers reads from them without
 * parsing again. LoadFromStream splits the text into trimmed lines, drops blank and ';' lines, and
 * records each kept line as an offset and length into m_text. It also records each header line
 * twice: by position in file order, and in a case-folded hash for lookup. ReadString jumps to a
 * section through that hash and walks only the lines up to the next header, and ReadInteger and
 * ReadSections build on it. Until a load succeeds, the hash is empty and every read returns its
 * default.
 */
#include "quickini.h"

#include <climits>

namespace {

// Spaces and control characters at both ends go, as for every INI line.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    // The test is on the code unit, so anything up to 0x20 counts as blank: tabs, CR and other
    // control bytes as well as spaces.
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

char16_t asciiLower(char16_t c)
{
    // Only A to Z move, by 32 to a to z; Latin-1 letters above 0x7F keep their case, so matching
    // stays ASCII-only.
    return c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
}

QString asciiLower(QString s)
{
    for (QChar &c : s)
        c = QChar(asciiLower(c.unicode()));
    return s;
}

// Keys match in the ASCII sense of letter case only.
bool sameKey(QStringView lineKey, const QString &lowerKey)
{
    if (lineKey.size() != lowerKey.size())
        return false;
    for (qsizetype i = 0; i < lineKey.size(); ++i) {
        if (asciiLower(lineKey.at(i).unicode()) != lowerKey.at(i).unicode())
            return false;
    }
    return true;
}

bool isHeader(QStringView line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

} // namespace

bool TQuickIni::LoadFromStream(const QByteArray &bytes)
{
    // Everything is cleared before the size check, so a text that is too long leaves an empty
    // object rather than the previous one.
    m_text.clear();
    m_lines.clear();
    m_sectionLines.clear();
    m_sectionIndex.clear();
    // The text ends at a zero byte.
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    if (end > qsizetype(MaxTextSize))
        return false;
    // Latin-1 gives one character per byte, so offsets into m_text are byte offsets into the
    // input.
    m_text = QString::fromLatin1(bytes.constData(), end);
    const QStringView text(m_text);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
            ++i;
        const QStringView kept = trimmed(text.mid(start, i - start));
        // A CR, then an LF right after it, end one line together: "a\r\nb" gives two lines, not an
        // empty third.
        if (i < n && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('\n'))
            ++i;
        // Skipped lines get no entry, so line indices count significant lines only, and a section
        // ends at the next kept header.
        if (kept.isEmpty() || kept.startsWith(QLatin1Char(';')))
            continue;
        // The trimmed view points into m_text, so its data pointer minus the text's start is its
        // offset.
        m_lines.append({kept.data() - text.data(), kept.size()});
        if (isHeader(kept)) {
            const qsizetype at = m_lines.size() - 1;
            m_sectionLines << at;
            // The first of two headers with one name is the section.
            const QString folded = kept.toString().toCaseFolded();
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, at);
        }
    }
    return true;
}

QString TQuickIni::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    // The wanted key is lowered once; sameKey lowers each line's key a character at a time, so no
    // string is made per line.
    const QString wantedKey = asciiLower(key);
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    const auto found = m_sectionIndex.constFind(header.toCaseFolded());
    if (found == m_sectionIndex.constEnd())
        return defaultValue;
    for (qsizetype i = found.value() + 1; i < m_lines.size(); ++i) {
        // The count includes the header that ends the scan.
        ++m_scanned;
        const QStringView l = line(i);
        if (isHeader(l))
            break;
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        // A line with no '=' gets an empty key, so any non-empty key passes over it.
        const QStringView lineKey = eq < 0 ? QStringView() : trimmed(l.left(eq));
        if (sameKey(lineKey, wantedKey)) {
            const QStringView value = trimmed(l.mid(eq + 1));
            // An empty value counts as missing: "Key=" gives the default, not an empty string.
            return value.isEmpty() ? defaultValue : value.toString();
        }
    }
    return defaultValue;
}

int TQuickIni::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString value = ReadString(section, key, QString());
    // "0x1F" becomes "$1F", so both spellings take one path; a bare "0x" is left alone and then
    // fails as a decimal.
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
        // Only one sign is allowed, the one before '$'; "$-1" and "$+1" give the default.
        const QStringView hex = digits.mid(1);
        // Hexadecimal takes all 32 bits: $FFFFFFFF is -1.
        const quint64 u = hex.isEmpty() || hex.startsWith(QLatin1Char('+')) || hex.startsWith(QLatin1Char('-'))
                              ? 0
                              : hex.toULongLong(&ok, 16);
        if (!ok || u > 0xFFFFFFFFull)
            return defaultValue;
        // For example "$FFFFFFFF" gives u = 4294967295, which as a 32-bit signed value is -1.
        number = qint32(quint32(u));
    } else {
        // After one sign the next character must be a digit, so "--5" and "+-5" give the default.
        if (digits.isEmpty() || !digits.at(0).isDigit())
            return defaultValue;
        number = digits.toLongLong(&ok, 10);
        if (!ok)
            return defaultValue;
    }
    if (negative)
        number = -number;
    // The check comes after negation, in 64 bits: "-2147483648" fits, "2147483648" does not, and
    // "-$80000000" turns INT_MIN into 2147483648 and gives the default.
    if (number < INT_MIN || number > INT_MAX)
        return defaultValue;
    return int(number);
}

QStringList TQuickIni::ReadSections() const
{
    QStringList names;
    names.reserve(m_sectionLines.size());
    for (const qsizetype at : m_sectionLines) {
        const QStringView h = line(at);
        // The brackets go and the name is trimmed; names come in file order, a repeated header
        // included.
        names << trimmed(h.mid(1, h.size() - 2)).toString();
    }
    return names;
}
