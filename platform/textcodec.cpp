#include "platform/textcodec.h"

#include <array>

namespace TextCodec {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value as a C1 control.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra;
        uint cp;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uchar c = p[i + k];
            if ((c & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

QByteArray firstLineBreak(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '\n')
            return "\n";
        if (bytes.at(i) == '\r')
            return (i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ? QByteArray("\r\n") : QByteArray("\r");
    }
    return "\n";
}

QByteArray firstLineBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\n'))
            return "\n";
        if (text.at(i) == QLatin1Char('\r'))
            return (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ? QByteArray("\r\n") : QByteArray("\r");
    }
    return "\n";
}

// Code unit by code unit, so that even a lone surrogate goes back to its own bytes.
QString fromUtf16(const QByteArray &bytes, bool bigEndian)
{
    QString out(bytes.size() / 2, Qt::Uninitialized);
    QChar *d = out.data();
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        d[i / 2] = QChar(bigEndian ? char16_t((p[i] << 8) | p[i + 1]) : char16_t((p[i + 1] << 8) | p[i]));
    return out;
}

QByteArray toUtf16(const QString &text, bool bigEndian)
{
    QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
    char *d = out.data();
    const auto put = [&](qsizetype at, char16_t u) {
        d[at] = char(bigEndian ? u >> 8 : u & 0xFF);
        d[at + 1] = char(bigEndian ? u & 0xFF : u >> 8);
    };
    put(0, 0xFEFF);
    for (qsizetype i = 0; i < text.size(); ++i)
        put(2 + 2 * i, text.at(i).unicode());
    return out;
}

QString normaliseBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

int windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(kHigh.size()); ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

bool fitsWindows1252(QChar c)
{
    return windows1252Byte(c) >= 0;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toWindows1252(const QString &text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = windows1252Byte(text.at(i));
        if (b < 0) {
            all = false;
            out[i] = '?';
        } else {
            out[i] = char(b);
        }
    }
    if (ok)
        *ok = all;
    return out;
}

Decoded decode(const QByteArray &bytes)
{
    Decoded result;
    const bool utf16LE = bytes.startsWith("\xFF\xFE");
    if ((utf16LE || bytes.startsWith("\xFE\xFF")) && bytes.size() % 2 == 0) {
        const QString text = fromUtf16(bytes.mid(2), !utf16LE);
        result.format.encoding = utf16LE ? Encoding::Utf16LE : Encoding::Utf16BE;
        result.format.bom = true;
        result.format.lineBreak = firstLineBreak(text);
        result.text = normaliseBreaks(text);
        return result;
    }
    result.format.lineBreak = firstLineBreak(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF") && isValidUtf8(bytes.mid(3))) {
        result.format.encoding = Encoding::Utf8;
        result.format.bom = true;
        result.text = normaliseBreaks(QString::fromUtf8(bytes.mid(3)));
    } else if (isValidUtf8(bytes)) {
        result.format.encoding = Encoding::Utf8;
        result.text = normaliseBreaks(QString::fromUtf8(bytes));
    } else {
        result.format.encoding = Encoding::Windows1252;
        result.text = normaliseBreaks(fromWindows1252(bytes));
    }
    return result;
}

QByteArray encode(const QString &text, Format &format)
{
    QString t = normaliseBreaks(text);
    if (format.lineBreak != "\n")
        t.replace(QLatin1Char('\n'), QString::fromLatin1(format.lineBreak));
    if (format.encoding == Encoding::Utf16LE || format.encoding == Encoding::Utf16BE) {
        format.bom = true;
        return toUtf16(t, format.encoding == Encoding::Utf16BE);
    }
    if (format.encoding == Encoding::Windows1252) {
        bool ok = true;
        QByteArray bytes = toWindows1252(t, &ok);
        if (ok)
            return bytes;
        // Never lose a character to '?': the file becomes UTF-8.
        format.encoding = Encoding::Utf8;
        format.bom = false;
    }
    QByteArray bytes = t.toUtf8();
    if (format.bom)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

} // namespace TextCodec
