#include "platform/textcodec.h"

#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <optional>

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

namespace {

// Hands the text to run() stretch by stretch and calls lineBreak() for each
// of its line breaks ("\r\n", "\n" or "\r"): the text is read once, without a
// normalised copy.
template <class Run, class Break> void splitAtBreaks(QStringView text, Run run, Break lineBreak)
{
    const QChar *p = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u != u'\n' && u != u'\r')
            continue;
        run(text.sliced(start, i - start));
        lineBreak();
        if (u == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    run(text.sliced(start));
}

// The most line breaks the text may hold, each written as lineBreak.
qsizetype breakRoom(QStringView text, const QByteArray &lineBreak)
{
    return (text.count(u'\n') + text.count(u'\r')) * lineBreak.size();
}

QByteArray encodeUtf8(QStringView text, const QByteArray &lineBreak, bool bom)
{
    // Stateless: the text goes in runs between line breaks, and a lone
    // surrogate at a run's end must be written there, not held for the next.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    QByteArray out(3 + encoder.requiredSpace(text.size()) + breakRoom(text, lineBreak), Qt::Uninitialized);
    char *d = out.data();
    if (bom)
        d = std::copy_n("\xEF\xBB\xBF", 3, d);
    splitAtBreaks(
        text, [&](QStringView run) { d = encoder.appendToBuffer(d, run); },
        [&] { d = std::copy(lineBreak.cbegin(), lineBreak.cend(), d); });
    out.truncate(d - out.constData());
    return out;
}

QByteArray encodeUtf16(QStringView text, const QByteArray &lineBreak, bool bigEndian)
{
    QByteArray out(2 + 2 * text.size() + 2 * breakRoom(text, lineBreak), Qt::Uninitialized);
    char *d = out.data();
    const auto put = [&](char16_t u) {
        *d++ = char(bigEndian ? u >> 8 : u & 0xFF);
        *d++ = char(bigEndian ? u & 0xFF : u >> 8);
    };
    put(0xFEFF);
    splitAtBreaks(
        text,
        [&](QStringView run) {
            for (const QChar c : run)
                put(c.unicode());
        },
        [&] {
            for (const char b : lineBreak)
                put(char16_t(uchar(b)));
        });
    out.truncate(d - out.constData());
    return out;
}

// Empty when a character has no Windows-1252 byte.
std::optional<QByteArray> encodeWindows1252(QStringView text, const QByteArray &lineBreak)
{
    QByteArray out(text.size() + breakRoom(text, lineBreak), Qt::Uninitialized);
    char *d = out.data();
    bool all = true;
    splitAtBreaks(
        text,
        [&](QStringView run) {
            for (const QChar c : run) {
                const int b = windows1252Byte(c);
                all = all && b >= 0;
                *d++ = char(b);
            }
        },
        [&] { d = std::copy(lineBreak.cbegin(), lineBreak.cend(), d); });
    if (!all)
        return std::nullopt;
    out.truncate(d - out.constData());
    return out;
}

} // namespace

QByteArray encode(const QString &text, Format &format)
{
    if (format.encoding == Encoding::Utf16LE || format.encoding == Encoding::Utf16BE) {
        format.bom = true;
        return encodeUtf16(text, format.lineBreak, format.encoding == Encoding::Utf16BE);
    }
    if (format.encoding == Encoding::Windows1252) {
        if (std::optional<QByteArray> bytes = encodeWindows1252(text, format.lineBreak))
            return *std::move(bytes);
        // Never lose a character to '?': the file becomes UTF-8.
        format.encoding = Encoding::Utf8;
        format.bom = false;
    }
    return encodeUtf8(text, format.lineBreak, format.bom);
}

} // namespace TextCodec
