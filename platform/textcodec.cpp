#include "platform/textcodec.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TextCodec {

namespace {

// 0x80..0x9F; the undefined bytes keep their own value as a C1 control.
constexpr std::array<char16_t, 32> High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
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

// QString::fromUtf8 drops a U+FEFF at the start of the text, which after the
// file's own byte-order mark is a character of the text.
QString fromUtf8KeepingMark(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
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
    for (int i = 0; i < int(High.size()); ++i)
        if (High[i] == u)
            return 0x80 + i;
    return -1;
}

QString fromWindows1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(High[b - 0x80]) : QChar(b);
    }
    return out;
}

Decoded decode(const QByteArray &bytes, RepeatedMark repeated)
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
        const QByteArrayView text = QByteArrayView(bytes).sliced(3);
        result.text =
            normaliseBreaks(repeated == RepeatedMark::Keep ? fromUtf8KeepingMark(text) : QString::fromUtf8(text));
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

// A character that ends a line: "\n" or "\r", and in a raw text either
// separator, which counts as "\n".
template <bool Raw> bool isNewline(char16_t u)
{
    return u == u'\n' || (Raw && (u == 0x2028 || u == 0x2029));
}

template <bool Raw> bool isBreak(char16_t u)
{
    return u == u'\r' || isNewline<Raw>(u);
}

// The leading characters of p[0, n) that are ASCII and no line break: how
// many there are, written as bytes at d when Store. A text is mostly such
// runs, and they go eight characters at a time.
template <bool Store> qsizetype asciiRun(const char16_t *p, qsizetype n, char *d)
{
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128());
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr));
        if (_mm_movemask_epi8(_mm_andnot_si128(breaks, ascii)) != 0xFFFF)
            break;
        if constexpr (Store)
            _mm_storel_epi64(reinterpret_cast<__m128i *>(d + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = p[i];
        if (u >= 0x80 || u == u'\n' || u == u'\r')
            break;
        if constexpr (Store)
            d[i] = char(u);
    }
    return i;
}

// Whether every character but the line breaks has a Windows-1252 byte.
template <bool Raw> bool allFitWindows1252(QStringView text)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = asciiRun<false>(p, n, nullptr); i < n; i += 1 + asciiRun<false>(p + i + 1, n - i - 1, nullptr))
        if (!isBreak<Raw>(p[i]) && windows1252Byte(QChar(p[i])) < 0)
            return false;
    return true;
}

// The bytes of a file as they are made, handed to the writer a piece at a
// time: a large text is never encoded whole in memory.
class Pieces
{
public:
    // longest: the most bytes one character or line break takes.
    Pieces(const Writer &write, qsizetype longest)
        : m_write(write), m_longest(longest), m_size(std::max<qsizetype>(64 * 1024, 2 * longest)),
          m_buffer(new char[m_size])
    {
        d = m_buffer.get();
    }

    char *d; // where the next byte goes

    // Room for at least one character more; false once the writer failed.
    bool makeRoom() { return room() >= m_longest || flush(); }
    qsizetype room() const { return m_buffer.get() + m_size - d; }
    bool flush()
    {
        if (m_ok && d != m_buffer.get())
            m_ok = m_write(QByteArrayView(m_buffer.get(), d - m_buffer.get()));
        d = m_buffer.get();
        return m_ok;
    }

private:
    const Writer &m_write;
    qsizetype m_longest;
    qsizetype m_size;
    std::unique_ptr<char[]> m_buffer;
    bool m_ok = true;
};

// The separators that are characters of the text rather than its breaks,
// asked about in increasing order.
class Literals
{
public:
    explicit Literals(std::span<const LiteralBreak> at) : m_at(at) {}
    // Whether p[i] is a line break of the text, not a separator kept as a character.
    template <bool Raw> bool isBreakAt(const char16_t *p, qsizetype i)
    {
        if (!isBreak<Raw>(p[i]))
            return false;
        if (p[i] != QChar::LineSeparator && p[i] != QChar::ParagraphSeparator)
            return true;
        while (m_next < m_at.size() && m_at[m_next].at < i)
            ++m_next;
        return m_next == m_at.size() || m_at[m_next].at != i;
    }
    // The character the file held at p[i], once isBreakAt() said p[i] is none of the text's breaks.
    char16_t characterAt(const char16_t *p, qsizetype i) const
    {
        return m_next < m_at.size() && m_at[m_next].at == i ? m_at[m_next].character : p[i];
    }

private:
    std::span<const LiteralBreak> m_at;
    size_t m_next = 0;
};

// Encodes the text run by run: run() writes at d the characters of p[0, n)
// up to the next line break, Width bytes each, as far as it can and says how
// many it wrote; each character it leaves goes to other(), which writes it
// at d and gives where it stopped. Each line break ("\r\n", "\n" or "\r") is
// written as the bytes breakBytes; a separator that literals holds is a
// character.
template <bool Raw, int Width, class Run, class Other>
bool encodeRuns(QStringView text, const QByteArray &breakBytes, Pieces &out, Run run, Other other, Literals &literals)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!out.makeRoom())
            return false;
        const qsizetype limit = std::min(n - i, out.room() / Width);
        const qsizetype done = run(p + i, limit, out.d);
        i += done;
        out.d += Width * done;
        if (done == limit)
            continue;
        if (!out.makeRoom())
            return false;
        if (literals.isBreakAt<Raw>(p, i)) {
            const char16_t u = p[i++];
            out.d = std::copy(breakBytes.cbegin(), breakBytes.cend(), out.d);
            if (u == u'\r' && i < n && isNewline<Raw>(p[i]) && literals.isBreakAt<Raw>(p, i))
                ++i;
            continue;
        }
        const char16_t u = literals.characterAt(p, i++);
        out.d = other(u, p, i, n, out.d);
    }
    return out.flush();
}

// One character at or above U+0080 in UTF-8, the low surrogate after it
// taken too when it makes a pair with it. A lone surrogate is no character:
// it is written where it stands as a replacement character.
char *putUtf8(char16_t u, const char16_t *p, qsizetype &i, qsizetype n, char *d)
{
    if (u < 0x800) {
        *d++ = char(0xC0 | (u >> 6));
        *d++ = char(0x80 | (u & 0x3F));
    } else if (QChar::isHighSurrogate(u) && i < n && QChar::isLowSurrogate(p[i])) {
        const char32_t c = QChar::surrogateToUcs4(u, p[i++]);
        *d++ = char(0xF0 | (c >> 18));
        *d++ = char(0x80 | ((c >> 12) & 0x3F));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    } else {
        if (QChar::isSurrogate(u))
            u = QChar::ReplacementCharacter;
        *d++ = char(0xE0 | (u >> 12));
        *d++ = char(0x80 | ((u >> 6) & 0x3F));
        *d++ = char(0x80 | (u & 0x3F));
    }
    return d;
}

template <bool Raw>
bool encodeUtf8(QStringView text, const QByteArray &lineBreak, bool bom, const Writer &write, Literals &literals)
{
    Pieces out(write, std::max<qsizetype>(4, lineBreak.size()));
    if (bom)
        out.d = std::copy_n("\xEF\xBB\xBF", 3, out.d);
    return encodeRuns<Raw, 1>(text, lineBreak, out, asciiRun<true>, putUtf8, literals);
}

// Every character must fit: see allFitWindows1252().
template <bool Raw>
bool encodeWindows1252(QStringView text, const QByteArray &lineBreak, const Writer &write, Literals &literals)
{
    Pieces out(write, std::max<qsizetype>(1, lineBreak.size()));
    return encodeRuns<Raw, 1>(
        text, lineBreak, out, asciiRun<true>,
        [](char16_t u, const char16_t *, qsizetype &, qsizetype, char *d) {
            *d++ = char(windows1252Byte(QChar(u)));
            return d;
        },
        literals);
}

template <bool Raw>
bool encodeUtf16(QStringView text, const QByteArray &lineBreak, bool bigEndian, const Writer &write, Literals &literals)
{
    const auto put = [bigEndian](const char16_t *units, qsizetype count, char *d) {
        if (bigEndian)
            qToBigEndian<char16_t>(units, count, d);
        else
            qToLittleEndian<char16_t>(units, count, d);
    };
    QByteArray breakBytes(2 * lineBreak.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < lineBreak.size(); ++k) {
        const char16_t unit = uchar(lineBreak.at(k));
        put(&unit, 1, breakBytes.data() + 2 * k);
    }
    Pieces out(write, std::max<qsizetype>(2, breakBytes.size()));
    const char16_t mark = 0xFEFF;
    put(&mark, 1, out.d);
    out.d += 2;
    // The units up to the next line break go as they are, or swapped.
    const auto run = [&put](const char16_t *p, qsizetype n, char *d) {
        qsizetype count = 0;
        while (count < n && !isBreak<Raw>(p[count]))
            ++count;
        put(p, count, d);
        return count;
    };
    return encodeRuns<Raw, 2>(
        text, breakBytes, out, run,
        [&put](char16_t u, const char16_t *, qsizetype &, qsizetype, char *d) {
            put(&u, 1, d);
            return d + 2;
        },
        literals);
}

template <bool Raw>
bool encodeAs(QStringView text, Format &format, const Writer &write, std::span<const LiteralBreak> literalBreaks)
{
    Literals literals{literalBreaks};
    if (format.encoding == Encoding::Utf16LE || format.encoding == Encoding::Utf16BE) {
        format.bom = true;
        return encodeUtf16<Raw>(text, format.lineBreak, format.encoding == Encoding::Utf16BE, write, literals);
    }
    if (format.encoding == Encoding::Windows1252) {
        if (literalBreaks.empty() && allFitWindows1252<Raw>(text))
            return encodeWindows1252<Raw>(text, format.lineBreak, write, literals);
        // Never lose a character to '?': the file becomes UTF-8.
        format.encoding = Encoding::Utf8;
        format.bom = false;
    }
    return encodeUtf8<Raw>(text, format.lineBreak, format.bom, write, literals);
}

} // namespace

bool encode(QStringView text, Format &format, Breaks breaks, const Writer &write,
            std::span<const LiteralBreak> literalBreaks)
{
    return breaks == Breaks::Raw ? encodeAs<true>(text, format, write, literalBreaks)
                                 : encodeAs<false>(text, format, write, {});
}

std::vector<LiteralBreak> literalBreaks(QStringView text)
{
    std::vector<LiteralBreak> found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1)
            found.push_back({i, u});
    }
    return found;
}

QByteArray encode(QStringView text, Format &format, Breaks breaks)
{
    QByteArray bytes;
    encode(text, format, breaks, [&bytes](QByteArrayView piece) {
        bytes += piece;
        return true;
    });
    return bytes;
}

} // namespace TextCodec
