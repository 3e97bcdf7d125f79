/*
 * Pure string functions for the Édition menu: upper-casing through a fixed accent table,
 * lower-casing, reversal by grapheme, a reversible byte-shift cipher and a French date stamp. The
 * cipher takes each character's Windows-1252 byte and turns it into an index among the 253 values
 * left once NUL, LF and CR are removed. It adds the key modulo 253 and maps the result back to a
 * character through a table decoded once from all 256 bytes. Decrypting runs the same shift with
 * the key negated.
 */
#include "shellkit/texttransforms.h"

#include "platform/textcodec.h"

#include <QTextBoundaryFinder>

#include <array>

namespace TextTransforms {

namespace {

// The capitals of the small accented letters, in the order the upper-case
// command has always applied them.
constexpr std::array<std::pair<char16_t, char16_t>, 33> AccentCapitals = {{
    {u'à', u'À'}, {u'á', u'Á'}, {u'â', u'Â'}, {u'ã', u'Ã'}, {u'ä', u'Ä'}, {u'ç', u'Ç'}, {u'è', u'È'},
    {u'é', u'É'}, {u'ê', u'Ê'}, {u'ë', u'Ë'}, {u'ì', u'Ì'}, {u'í', u'Í'}, {u'î', u'Î'}, {u'ï', u'Ï'},
    {u'ñ', u'Ñ'}, {u'ò', u'Ò'}, {u'ó', u'Ó'}, {u'ô', u'Ô'}, {u'õ', u'Õ'}, {u'ö', u'Ö'}, {u'š', u'Š'},
    {u'ú', u'Ú'}, {u'û', u'Û'}, {u'ü', u'Ü'}, {u'ù', u'Ù'}, {u'ý', u'Ý'}, {u'ÿ', u'Ÿ'}, {u'ž', u'Ž'},
    {u'å', u'Å'}, {u'œ', u'Œ'}, {u'þ', u'Þ'}, {u'ø', u'Ø'}, {u'æ', u'Æ'},
}};

// The byte values a character may be shifted among: all but NUL, LF and CR.
constexpr int CryptValues = 253;

int cryptIndex(int byte)
{
    // Packs the 253 allowed bytes into 0..252 by closing the gaps at LF and CR. For example, byte
    // 14 lies past both gaps, so it gives 14 - 1 - 1 - 1 = 11. It is only called for bytes other
    // than 0, 10 and 13.
    return byte - 1 - (byte > '\n' ? 1 : 0) - (byte > '\r' ? 1 : 0);
}

int cryptByte(int index)
{
    // Inverse of cryptIndex: each test below skips a gap once the running byte reaches it. Index
    // 11 becomes 12, then 13 at the LF test, then 14 at the CR test.
    int byte = index + 1;
    if (byte >= '\n')
        ++byte;
    if (byte >= '\r')
        ++byte;
    return byte;
}

// Characters of the 256 Windows-1252 bytes.
const std::array<char16_t, 256> &windows1252Chars()
{
    // Built on first use by decoding all 256 bytes in one pass, so shifted maps an index back to a
    // character without decoding per character.
    static const std::array<char16_t, 256> chars = [] {
        std::array<char16_t, 256> table{};
        QByteArray all(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString decoded = TextCodec::fromWindows1252(all);
        for (int b = 0; b < 256; ++b)
            table[b] = decoded.at(b).unicode();
        return table;
    }();
    return chars;
}

QString shifted(const QString &text, int key)
{
    const auto &chars = windows1252Chars();
    // Normalises any key, negative ones included, into 0..252. Key -1 gives ((-1 % 253) + 253) %
    // 253 = 252, a shift that wraps one step back.
    const int shift = ((key % CryptValues) + CryptValues) % CryptValues;
    QString out = text;
    QChar *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int byte = TextCodec::windows1252Byte(d[i]);
        // A byte of 0 or less is left in place, as are LF and CR, so no character ever becomes a
        // line break and none is shifted out of the 253 values.
        if (byte <= 0 || byte == '\n' || byte == '\r')
            continue;
        d[i] = QChar(chars[cryptByte((cryptIndex(byte) + shift) % CryptValues)]);
    }
    return out;
}

// clang-format off
const std::array<const char16_t *, 12> Months = {u"janvier", u"février",  u"mars",      u"avril",
                                                  u"mai",     u"juin",     u"juillet",   u"août",
                                                  u"septembre", u"octobre", u"novembre", u"décembre"};
// clang-format on

} // namespace

QString upperCase(const QString &text)
{
    QString out = text;
    QChar *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = d[i].unicode();
        // ASCII a-z move up by the fixed distance between the cases. Anything else is looked up in
        // the accent table, and a character found in neither stays as typed.
        if (c >= u'a' && c <= u'z') {
            d[i] = QChar(c - u'a' + u'A');
            continue;
        }
        for (const auto &[small, capital] : AccentCapitals) {
            if (c == small) {
                d[i] = QChar(capital);
                break;
            }
        }
    }
    return out;
}

QString lowerCase(const QString &text)
{
    // Unlike upperCase, this uses Qt's Unicode lowering, so it also lowers capitals that are not
    // in the accent table.
    return text.toLower();
}

QString reversed(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Walks the grapheme boundaries from the end backwards and appends each cluster between the
    // previous boundary and the current end, so code units keep their order within a cluster.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype end = text.size();
    while (finder.toPreviousBoundary() >= 0) {
        const qsizetype start = finder.position();
        out += QStringView(text).sliced(start, end - start);
        end = start;
    }
    return out;
}

QString encrypted(const QString &text, int key)
{
    return shifted(text, key);
}

QString decrypted(const QString &text, int key)
{
    // The key is reduced before it is negated so the negation stays in range. Key 3 gives -3,
    // which shifted turns into 250 and so undoes a forward shift of 3.
    return shifted(text, -(key % CryptValues));
}

QString dateHeure(const QDateTime &when)
{
    const QDate date = when.date();
    // An invalid date gives an empty string instead of indexing Months with month 0 - 1.
    if (!date.isValid())
        return {};
    // The year is zero-padded to four digits and the time by its HH:mm:ss format, while the day is
    // written without padding.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(date.day())
        .arg(QString::fromUtf16(Months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(when.time().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace TextTransforms
