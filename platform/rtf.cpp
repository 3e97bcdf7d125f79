#include "platform/rtf.h"

#include "platform/textcodec.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <atomic>

namespace Rtf {

namespace {

// Also used when \fs has no positive parameter, and by the writer when a font gives neither a
// point nor a pixel size.
constexpr int DefaultHalfPoints = 24; // 12 pt, what a file without \fs means
// Clamps sizes on both read and write, so a huge \fs parameter ends up at 1638 pt.
constexpr int MaxHalfPoints = 3276;   // 1638 pt, the largest size a font takes
// Letters beyond this are still consumed, but only the first 32 are looked up. Every table word is
// shorter than 32, so an overlong word always reads as Unknown.
constexpr int MaxWordLength = 32;
// Font name bytes past this count are dropped, not stored.
constexpr int MaxFontNameBytes = 256;
constexpr int MaxUnicodeSkip = 1000;
// Code page 1252 is decoded by TextCodec::fromWindows1252, so it works even with no QTextCodec for
// it.
constexpr int DefaultCodePage = 1252;

// Fonts of a non-Western character set carry their own code page, and \'hh in
// their text is in it.
int codePageOfCharset(int charset)
{
    // clang-format off
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // Any charset not listed, 0 among them, gives 0: the font then follows the document's code
    // page (see codePageOf).
    default: return 0;
    }
    // clang-format on
}

// The code pages this machine can decode, from the codecs' own names, found
// once per run: a file may name thousands of code pages, and asking for a
// codec by a name it does not know costs far more than a table look-up.
std::atomic<int> g_codecLookups{0};

// Maps code page numbers to the codecs that decode them, built from the names that
// QTextCodec::availableCodecs reports.
class CodePageTable
{
public:
    // A function-local static, so the table is built on the first call only, and C++ makes that
    // initialisation thread-safe.
    static CodePageTable &instance()
    {
        static CodePageTable table;
        return table;
    }

    // Null for a number with no codec; CodePages still treats 1252 as known without one.
    QTextCodec *codec(int codePage) const
    {
        const auto found = m_codecs.constFind(codePage);
        return found == m_codecs.constEnd() ? nullptr : *found;
    }

private:
    CodePageTable()
    {
        // The first spelling found wins: "windows-N", then "CPN", then "IBMN".
        static const char *const prefixes[] = {"windows-", "cp", "ibm"};
        const QList<QByteArray> names = QTextCodec::availableCodecs();
        for (const char *prefix : prefixes) {
            const QByteArray p(prefix);
            for (const QByteArray &name : names) {
                // The prefix comparison lowercases the name, so "CP1251" and "cp1251" both match
                // "cp". A bare prefix with no number after it is skipped.
                if (name.size() <= p.size() || name.left(p.size()).toLower() != p)
                    continue;
                bool ok = false;
                // Example: "windows-1251" gives 1251, and a later "CP1251" is skipped because 1251
                // is already present. "IBM-850" gives -850, which fails the range check below.
                const int number = name.mid(p.size()).toInt(&ok);
                if (!ok || number <= 0 || number >= 100000 || m_codecs.contains(number))
                    continue;
                // Counts each codecForName call made here; codecLookups() reports the running
                // total.
                ++g_codecLookups;
                if (QTextCodec *c = QTextCodec::codecForName(name))
                    m_codecs.insert(number, c);
            }
        }
        // The two fixed lookups below are counted whether or not they find a codec.
        g_codecLookups += 2;
        // insert replaces, so these two fixed names win over any number-derived entry for 65001 or
        // 10000, but only when the codec exists.
        if (QTextCodec *utf8 = QTextCodec::codecForName("UTF-8"))
            m_codecs.insert(65001, utf8);
        if (QTextCodec *mac = QTextCodec::codecForName("macintosh"))
            m_codecs.insert(10000, mac);
    }

    QHash<int, QTextCodec *> m_codecs;
};

// Wraps the shared table. Code page 1252 is always known, and it is the fallback for any number
// that has no codec.
class CodePages
{
public:
    bool known(int codePage) { return codePage == DefaultCodePage || codecFor(codePage); }

    // An unknown code page decodes as Windows-1252 rather than dropping the bytes.
    QString decode(const QByteArray &bytes, int codePage)
    {
        if (codePage != DefaultCodePage)
            if (QTextCodec *codec = codecFor(codePage))
                return codec->toUnicode(bytes);
        return TextCodec::fromWindows1252(bytes);
    }

private:
    static QTextCodec *codecFor(int codePage) { return CodePageTable::instance().codec(codePage); }
};

// --- Reading ---------------------------------------------------------------

struct CharState
{
    int font = -1; // -1: the document's default font (\deff)
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // formatFor ignores index 0 and any index outside the colour table, so those leave the colour
    // unset.
    int foreground = 0; // colour table index; 0 is the automatic colour
    int background = 0;
    // prepareRun uses this comparison to decide whether text can stay in the open run.
    bool operator==(const CharState &) const = default;
};

// Where a group's plain text goes: into the document, into the font or colour table being read, or
// nowhere.
enum class Destination : quint8 { Text, FontTable, ColorTable, Skip };

// Copied from the enclosing group on '{' and discarded on '}', so formatting set inside a group
// ends with it.
struct Group
{
    CharState chr;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

struct FontEntry
{
    QString family;
    int codePage = 0; // 0: the document's
};

// clang-format off
enum class Word {
    // Unknown is what the table lookup gives for any word it does not hold.
    Unknown,
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff,
    FontTable, ColorTable, SkipDestination,
    Font, Charset, Cpg, FontSize,
    Bold, Italic, Underline, UnderlineNone, Strike,
    Foreground, Background, Red, Green, Blue,
    Plain, Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify,
    Par, Line, Tab, Cell, Row,
    EmDash, EnDash, EmSpace, EnSpace, QmSpace, Bullet, LQuote, RQuote, LDblQuote, RDblQuote,
    Unicode, UnicodeSkip, Bin,
};
// clang-format on

const QHash<QByteArray, Word> &wordTable()
{
    static const QHash<QByteArray, Word> table = [] {
        // clang-format off
        QHash<QByteArray, Word> t = {
            {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCpg}, {"deff", Word::Deff},
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable},
            {"f", Word::Font}, {"fcharset", Word::Charset}, {"cpg", Word::Cpg}, {"fs", Word::FontSize},
            {"b", Word::Bold}, {"i", Word::Italic}, {"ulnone", Word::UnderlineNone},
            {"strike", Word::Strike}, {"striked", Word::Strike},
            {"cf", Word::Foreground}, {"cb", Word::Background}, {"highlight", Word::Background},
            {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
            {"plain", Word::Plain}, {"pard", Word::Pard},
            {"ql", Word::AlignLeft}, {"qc", Word::AlignCenter}, {"qr", Word::AlignRight}, {"qj", Word::AlignJustify},
            {"par", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab}, {"cell", Word::Cell}, {"row", Word::Row},
            {"emdash", Word::EmDash}, {"endash", Word::EnDash}, {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace}, {"qmspace", Word::QmSpace}, {"bullet", Word::Bullet},
            {"lquote", Word::LQuote}, {"rquote", Word::RQuote}, {"ldblquote", Word::LDblQuote},
            {"rdblquote", Word::RDblQuote},
            {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}, {"bin", Word::Bin},
        };
        // clang-format on
        for (const char *u :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd", "ulthdash",
              "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.insert(u, Word::Underline);
        // Groups whose content is never text of the document.
        for (const char *d : {"author",
                              "buptim",
                              "colorschememapping",
                              "comment",
                              "creatim",
                              "datastore",
                              "doccomm",
                              "fldinst",
                              "footer",
                              "footerf",
                              "footerl",
                              "footerr",
                              "footnote",
                              "ftncn",
                              "ftnsep",
                              "ftnsepc",
                              "generator",
                              "header",
                              "headerf",
                              "headerl",
                              "headerr",
                              "info",
                              "keywords",
                              "latentstyles",
                              "listoverridetable",
                              "listtable",
                              "nonshppict",
                              "object",
                              "objdata",
                              "operator",
                              "pict",
                              "pn",
                              "printim",
                              "private",
                              "revtbl",
                              "revtim",
                              "rsidtbl",
                              "rxe",
                              "shp",
                              "shpinst",
                              "stylesheet",
                              "subject",
                              "tc",
                              "themedata",
                              "title",
                              "txe",
                              "xe",
                              "xmlnstbl"})
            t.insert(d, Word::SkipDestination);
        return t;
    }();
    return table;
}

// ASCII-only on purpose of the code: unlike isalpha it does not depend on locale and needs no cast
// for bytes above 0x7F.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Returns -1 for any non-hex byte, which symbol() treats as a malformed \'hh.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Fills a QTextDocument from RTF bytes in one pass, tracking the group stack, the tables and the
// pending text run.
class Reader
{
public:
    // m_data is a reference, so the bytes must outlive the Reader; read() builds the Reader and
    // runs it within one call.
    Reader(const QByteArray &bytes, QTextDocument *document) : m_data(bytes), m_cursor(document) {}

    // Reading stops when the outermost group closes, so any bytes after it are ignored. If the
    // data ends first, the result is marked truncated. The edit block makes all the insertions a
    // single edit.
    ReadResult run()
    {
        ReadResult result;
        m_cursor.beginEditBlock();
        const qsizetype n = m_data.size();
        const char *d = m_data.constData();
        bool closed = false;
        while (m_pos < n && !closed) {
            const char c = d[m_pos++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closed = closeGroup();
                break;
            case '\\':
                control();
                break;
            // Raw line breaks are not text in RTF; only \par, \row or an escaped newline start a
            // paragraph.
            case '\r':
            case '\n':
                break;
            default:
                // Any plain byte, even a space, ends the group's start, so a later \* in this
                // group no longer marks it as skipped.
                m_groupStart = false;
                if (!skipping())
                    textByte(uchar(c));
                break;
            }
        }
        result.truncated = !closed;
        // The last block never reaches paragraph(), so its pending text and alignment are applied
        // here.
        flushRun();
        applyAlignment(m_lastAlignment);
        m_cursor.endEditBlock();
        return result;
    }

private:
    // Callers reach this only after a skipping() check, which is true on an empty stack, so the
    // stack has an entry.
    Group &top() { return m_stack.last(); }

    void openGroup()
    {
        m_pendingSkip = 0;
        m_groupStart = true;
        if (m_tooDeep > 0 || m_stack.size() >= MaxDepth) {
            // Past the bound, groups are read flat in the deepest kept one, so
            // their text is not lost; its state comes back when they all close.
            if (m_tooDeep++ == 0 && !m_stack.isEmpty())
                m_flatBase = top();
            return;
        }
        // The outermost group starts from defaults; every other group starts as a copy of its
        // parent.
        m_stack.append(m_stack.isEmpty() ? Group() : m_stack.last());
        m_stateChanged = true;
    }

    // True when the outer group is closed: the document ends there.
    bool closeGroup()
    {
        m_pendingSkip = 0;
        m_groupStart = false;
        if (m_tooDeep > 0) {
            // Clears a skip that began at the flat depth now closing. Example: with m_tooDeep at
            // 3, a skip started at depth 3 ends here, while one started at depth 2 is kept.
            if (m_deepSkipFrom > m_tooDeep - 1)
                m_deepSkipFrom = 0;
            // Flat groups may have changed the shared top(), so its state is put back once the
            // last of them closes.
            if (--m_tooDeep == 0 && !m_stack.isEmpty()) {
                top() = m_flatBase;
                m_stateChanged = true;
            }
            return false;
        }
        // A stray '}' with nothing open is ignored.
        if (m_stack.isEmpty())
            return false;
        // A font entry without its closing ';' is still stored when its group closes.
        if (top().destination == Destination::FontTable)
            commitFont();
        m_stack.removeLast();
        m_stateChanged = true;
        return m_stack.isEmpty();
    }

    void control()
    {
        const char *d = m_data.constData();
        const qsizetype n = m_data.size();
        // A backslash as the very last byte is ignored.
        if (m_pos >= n)
            return;
        if (!isLetter(d[m_pos])) {
            symbol(d[m_pos++]);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < n && isLetter(d[m_pos]))
            ++m_pos;
        // fromRawData does not copy; the word points into m_data, which stays alive for the whole
        // read.
        const QByteArray word = QByteArray::fromRawData(d + start, std::min<qsizetype>(m_pos - start, MaxWordLength));
        bool hasParam = false;
        qint64 value = 0;
        bool negative = false;
        // A '-' counts as a sign only when a digit follows it; otherwise it is left to be read as
        // text.
        if (m_pos + 1 < n && d[m_pos] == '-' && isDigit(d[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < n && isDigit(d[m_pos])) {
            hasParam = true;
            // Only the first 10 digits are accumulated, which always fits in qint64. Example:
            // "\fs99999999999" gives 9999999999, which is clamped to INT_MAX and then to
            // MaxHalfPoints.
            if (++digits <= 10)
                value = value * 10 + (d[m_pos] - '0');
            ++m_pos;
        }
        // One space after a control word is its delimiter and is not text.
        if (m_pos < n && d[m_pos] == ' ')
            ++m_pos;
        value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
        controlWord(wordTable().value(word, Word::Unknown), hasParam, int(value));
    }

    void symbol(char c)
    {
        // \* counts only as the first thing in a group, so the flag is read before it is cleared.
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        if (c == '\'') {
            const char *d = m_data.constData();
            const int high = m_pos < m_data.size() ? hexValue(d[m_pos]) : -1;
            const int low = high >= 0 && m_pos + 1 < m_data.size() ? hexValue(d[m_pos + 1]) : -1;
            // On a malformed \'hh, only the \' is dropped. Example: "\'4z" leaves "4z" to be read
            // as text.
            if (high < 0 || low < 0)
                return;
            m_pos += 2;
            // The two hex digits are consumed even inside skipped content.
            if (skipping())
                return;
            if (consumeSkip())
                return;
            textByte(uchar(high * 16 + low));
            return;
        }
        if (skipping())
            return;
        if (c == '*') {
            // The whole group becomes Skip, so every later word in it is ignored, even one this
            // reader knows (e.g. {\*\fonttbl ...}).
            if (groupStart)
                setDestination(Destination::Skip);
            return;
        }
        if (consumeSkip())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes go through textByte, so they also count as part of a
            // font name inside the font table.
            textByte(uchar(c));
            break;
        case '~':
            textChar(QChar(0x00A0));
            break;
        case '_':
            textChar(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            // A backslash followed by a raw newline acts as \par.
            paragraph();
            break;
        default: // \- optional hyphen, \: index sub-entry, \| formula: nothing to show
            break;
        }
    }

    // Inside a group whose content is not text.
    bool skipping() const
    {
        return m_deepSkipFrom > 0 || m_stack.isEmpty() || m_stack.last().destination == Destination::Skip;
    }

    // A group read flat shares its state with the kept group around it: a
    // destination opened there hides text only until that flat group closes.
    void setDestination(Destination destination)
    {
        // Inside flat groups any destination, font and colour tables included, just hides content
        // from the first flat depth where one was set until that group closes.
        if (m_tooDeep > 0) {
            if (m_deepSkipFrom == 0)
                m_deepSkipFrom = m_tooDeep;
            return;
        }
        top().destination = destination;
    }

    // After \uN the next characters stand for readers without Unicode; they are dropped.
    bool consumeSkip()
    {
        if (m_pendingSkip <= 0)
            return false;
        --m_pendingSkip;
        return true;
    }

    // A negative count skips nothing, and a count past the end stops at the end of the data.
    void skipBinary(int count) { m_pos += std::clamp<qint64>(count, 0, m_data.size() - m_pos); }

    void controlWord(Word word, bool hasParam, int param)
    {
        m_groupStart = false;
        // \bin is handled before the skip check so its data is always jumped over, even in skipped
        // groups; otherwise the binary bytes would be parsed as RTF.
        if (word == Word::Bin) {
            // The data counts as one character of a \uN fallback.
            consumeSkip();
            skipBinary(hasParam ? param : 0);
            return;
        }
        if (skipping())
            return;
        if (consumeSkip())
            return;
        Group &g = top();
        // \b and \b1 turn a flag on and \b0 turns it off; other parameters also mean on.
        const bool on = !hasParam || param != 0;
        if (g.destination == Destination::FontTable) {
            fontTableWord(word, param);
            return;
        }
        if (g.destination == Destination::ColorTable) {
            // Colour components are clamped to 0..255, so \red300 stores 255.
            const int component = std::clamp(param, 0, 255);
            switch (word) {
            // clang-format off
            case Word::Red: m_red = component; m_colorGiven = true; break;
            case Word::Green: m_green = component; m_colorGiven = true; break;
            case Word::Blue: m_blue = component; m_colorGiven = true; break;
            // clang-format on
            default:
                break;
            }
            return;
        }
        // clang-format off
        switch (word) {
        case Word::Unknown:
        case Word::Red:
        case Word::Green:
        case Word::Blue:
        case Word::Charset:
        case Word::Cpg:
        case Word::Bin:
            break;
        // 1252 is always known, so it needs no lookup.
        case Word::Ansi: m_codePage = DefaultCodePage; break;
        case Word::Mac: setCodePage(10000); break;
        case Word::Pc: setCodePage(437); break;
        case Word::Pca: setCodePage(850); break;
        // An \ansicpg naming a code page with no codec leaves the current one in force.
        case Word::AnsiCpg: setCodePage(param); break;
        case Word::Deff:
            m_defaultFont = param;
            m_stateChanged = true;
            break;
        case Word::FontTable: setDestination(Destination::FontTable); break;
        case Word::ColorTable: setDestination(Destination::ColorTable); break;
        case Word::SkipDestination: setDestination(Destination::Skip); break;
        // \f with no number falls back to the default font (\deff).
        case Word::Font: setChar(g.chr.font, hasParam ? param : -1); break;
        case Word::FontSize:
            // \fs0, a negative size or a missing parameter gives the 12 pt default.
            setChar(g.chr.halfPoints, param > 0 ? std::min(param, MaxHalfPoints) : DefaultHalfPoints);
            break;
        case Word::Bold: setChar(g.chr.bold, on); break;
        case Word::Italic: setChar(g.chr.italic, on); break;
        case Word::Underline: setChar(g.chr.underline, on); break;
        case Word::UnderlineNone: setChar(g.chr.underline, false); break;
        case Word::Strike: setChar(g.chr.strike, on); break;
        // The index is stored as given; formatFor checks it against the colour table when the run
        // is formatted.
        case Word::Foreground: setChar(g.chr.foreground, param); break;
        case Word::Background: setChar(g.chr.background, param); break;
        case Word::Plain:
            g.chr = CharState();
            m_stateChanged = true;
            break;
        case Word::Pard: setAlignment(Qt::AlignLeft); break;
        case Word::AlignLeft: setAlignment(Qt::AlignLeft); break;
        case Word::AlignCenter: setAlignment(Qt::AlignHCenter); break;
        case Word::AlignRight: setAlignment(Qt::AlignRight); break;
        case Word::AlignJustify: setAlignment(Qt::AlignJustify); break;
        case Word::Par:
        // Table rows become paragraphs and cells become tabs. Example: "a\cell b\cell\row" gives
        // "a\tb\t" followed by a new block.
        case Word::Row:
            paragraph();
            break;
        case Word::Line: textChar(QChar(QChar::LineSeparator)); break;
        case Word::Tab:
        case Word::Cell:
            textChar(QLatin1Char('\t'));
            break;
        case Word::EmDash: textChar(QChar(0x2014)); break;
        case Word::EnDash: textChar(QChar(0x2013)); break;
        case Word::EmSpace: textChar(QChar(0x2003)); break;
        case Word::EnSpace: textChar(QChar(0x2002)); break;
        case Word::QmSpace: textChar(QChar(0x2005)); break;
        case Word::Bullet: textChar(QChar(0x2022)); break;
        case Word::LQuote: textChar(QChar(0x2018)); break;
        case Word::RQuote: textChar(QChar(0x2019)); break;
        case Word::LDblQuote: textChar(QChar(0x201C)); break;
        case Word::RDblQuote: textChar(QChar(0x201D)); break;
        case Word::Unicode: {
            int code = param;
            if (code < 0)
                code += 65536;
            if (code >= 0 && code <= 0xFFFF)
                textChar(QChar(char16_t(code)));
            m_pendingSkip = g.unicodeSkip;
            break;
        }
        case Word::UnicodeSkip: g.unicodeSkip = std::clamp(param, 0, MaxUnicodeSkip); break;
        }
        // clang-format on
    }

    // Inside the font table, \f starts a new entry and commits the previous one. \fcharset and
    // \cpg set the entry's code page, and the later of the two wins, but \cpg only when its code
    // page is known.
    void fontTableWord(Word word, int param)
    {
        switch (word) {
        case Word::Font:
            commitFont();
            m_fontNumber = param;
            break;
        case Word::Charset:
            m_fontCodePage = codePageOfCharset(param);
            break;
        case Word::Cpg:
            if (m_codePages.known(param))
                m_fontCodePage = param;
            break;
        default:
            break;
        }
    }

    // Marks the state changed only when the value really differs, so repeated words do not split
    // runs.
    template <typename T> void setChar(T &field, T value)
    {
        if (field != value) {
            field = value;
            m_stateChanged = true;
        }
    }

    // Rejects zero, negative and unknown code pages, leaving the current one in place.
    void setCodePage(int codePage)
    {
        if (codePage > 0 && m_codePages.known(codePage)) {
            m_codePage = codePage;
            m_stateChanged = true;
        }
    }

    void setAlignment(Qt::Alignment alignment)
    {
        top().alignment = alignment;
        // Also recorded as the last alignment, which the final block receives at the end of run().
        m_lastAlignment = alignment;
    }

    int codePageOf(const CharState &chr) const
    {
        // A font number missing from the table, or a font without its own code page, falls back to
        // the document's code page.
        const auto font = m_fonts.constFind(chr.font >= 0 ? chr.font : m_defaultFont);
        return font != m_fonts.constEnd() && font->codePage > 0 ? font->codePage : m_codePage;
    }

    void commitFont()
    {
        // INT_MIN means no font entry is being read.
        if (m_fontNumber == INT_MIN)
            return;
        QByteArray name = m_fontName.trimmed();
        // Once the table holds MaxTableEntries fonts, new numbers are dropped, but an existing
        // number can still be redefined.
        if (m_fonts.size() < MaxTableEntries || m_fonts.contains(m_fontNumber))
            m_fonts.insert(m_fontNumber, {m_codePages.decode(name, m_fontCodePage > 0 ? m_fontCodePage : m_codePage),
                                          m_fontCodePage});
        m_fontNumber = INT_MIN;
        m_fontCodePage = 0;
        m_fontName.clear();
        // A committed font can change what an index or code page means, so the next text rebuilds
        // its format.
        m_stateChanged = true;
    }

    void textByte(uchar b)
    {
        Group &g = top();
        switch (g.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (b == ';')
                commitFont();
            else if (m_fontName.size() < MaxFontNameBytes)
                m_fontName.append(char(b));
            return;
        case Destination::ColorTable:
            if (b == ';') {
                // An entry with no component words stores an invalid QColor, meaning automatic.
                // Example: the leading ";" in "{\colortbl;\red255\green0\blue0;}" makes entry 0
                // automatic and entry 1 red.
                if (m_colors.size() < MaxTableEntries)
                    m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorGiven = false;
            }
            return;
        case Destination::Text:
            if (consumeSkip())
                return;
            // Control bytes other than tab are not shown, so they are dropped before they reach
            // the run.
            if (b < 0x20 && b != '\t')
                return;
            prepareRun();
            // Bytes stay raw until decoded together, so both bytes of a double-byte character
            // written as two \'hh decode as one character.
            m_bytes.append(char(b));
            return;
        }
    }

    void textChar(QChar c)
    {
        if (top().destination != Destination::Text || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return;
        prepareRun();
        // Bytes gathered before this character are decoded first, so text keeps its order.
        decodeBytes();
        m_run.append(c);
    }

    // Text keeps the format of the group it was written in.
    void prepareRun()
    {
        // The block takes the alignment of the group where its latest text was written.
        m_lastAlignment = top().alignment;
        if (!m_stateChanged)
            return;
        m_stateChanged = false;
        const CharState &chr = top().chr;
        const int codePage = codePageOf(chr);
        // The run stays open only if formatting, code page and table sizes are all unchanged.
        // Otherwise pending bytes are decoded in the old run's code page before the new one
        // starts.
        if (m_runOpen && chr == m_runState && codePage == m_runCodePage && m_runTables == tableSizes())
            return;
        flushRun();
        m_runOpen = true;
        m_runState = chr;
        m_runCodePage = codePage;
        m_runTables = tableSizes();
        m_runFormat = formatFor(chr);
    }

    // Tables growing after text began (rare, but legal) change what an index means.
    qsizetype tableSizes() const { return m_fonts.size() * (MaxTableEntries + 1) + m_colors.size(); }

    // Decoding may still produce control characters, so they are filtered again here, tab
    // excepted.
    void decodeBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString text = m_codePages.decode(m_bytes, m_runCodePage);
        m_bytes.clear();
        for (QChar c : text)
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t'))
                m_run.append(c);
    }

    void flushRun()
    {
        decodeBytes();
        if (!m_run.isEmpty()) {
            // Only the reader's own breaks make blocks.
            m_run.replace(QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator));
            m_cursor.insertText(m_run, m_runFormat);
            m_run.clear();
        }
    }

    void paragraph()
    {
        // \par inside a font or colour table is ignored.
        if (top().destination != Destination::Text)
            return;
        m_lastAlignment = top().alignment;
        flushRun();
        // Alignment is set on the finished block before insertBlock opens the next one.
        applyAlignment(m_lastAlignment);
        m_cursor.insertBlock();
    }

    void applyAlignment(Qt::Alignment alignment)
    {
        // The block format is rewritten only when its alignment differs.
        QTextBlockFormat format = m_cursor.blockFormat();
        if (format.alignment() != alignment) {
            format.setAlignment(alignment);
            m_cursor.setBlockFormat(format);
        }
    }

    QTextCharFormat formatFor(const CharState &chr) const
    {
        QTextCharFormat format;
        const auto font = m_fonts.constFind(chr.font >= 0 ? chr.font : m_defaultFont);
        if (font != m_fonts.constEnd() && !font->family.isEmpty())
            format.setFontFamilies({font->family});
        // Half-points become points. Example: \fs21 gives 10.5 pt.
        format.setFontPointSize(chr.halfPoints / 2.0);
        format.setFontWeight(chr.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(chr.italic);
        format.setFontUnderline(chr.underline);
        format.setFontStrikeOut(chr.strike);
        // Colour index 0, an index past the table's end, or an invalid (automatic) entry leave the
        // colour unset.
        if (chr.foreground > 0 && chr.foreground < m_colors.size() && m_colors.at(chr.foreground).isValid())
            format.setForeground(m_colors.at(chr.foreground));
        if (chr.background > 0 && chr.background < m_colors.size() && m_colors.at(chr.background).isValid())
            format.setBackground(m_colors.at(chr.background));
        return format;
    }

    // A reference to the caller's bytes, never copied (see the constructor).
    const QByteArray &m_data;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    CodePages m_codePages;

    QList<Group> m_stack;
    // Groups open past MaxDepth, read flat; the state they return to; the
    // flat depth from which a non-text destination hides their content (0: none).
    int m_tooDeep = 0;
    Group m_flatBase;
    int m_deepSkipFrom = 0;
    bool m_groupStart = false;
    int m_pendingSkip = 0;

    int m_codePage = DefaultCodePage;
    // Font 0 is the default until \deff names another.
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    // INT_MIN marks that no font entry is being read; commitFont resets it to this.
    int m_fontNumber = INT_MIN;
    int m_fontCodePage = 0;
    QByteArray m_fontName;
    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorGiven = false;

    // Starts true so the first text builds a format.
    bool m_stateChanged = true;
    bool m_runOpen = false;
    CharState m_runState;
    int m_runCodePage = DefaultCodePage;
    // The table sizes when the run's format was built, so text after a table grows gets a fresh
    // format.
    qsizetype m_runTables = 0;
    QTextCharFormat m_runFormat;
    QByteArray m_bytes;
    QString m_run;
    Qt::Alignment m_lastAlignment = Qt::AlignLeft;
};

// --- Writing ---------------------------------------------------------------

struct OutState
{
    // -1 means nothing written yet, so the first fragment writes every property.
    int font = -1;
    int halfPoints = -1;
    int bold = -1;
    int italic = -1;
    int underline = -1;
    int strike = -1;
    int foreground = -1;
    int background = -1;
};

// Turns a QTextDocument into RTF that this file's Reader reads back: the body is written first,
// and the header is added once the font and colour tables are known.
class Writer
{
public:
    explicit Writer(const QTextDocument *document) : m_document(document), m_base(document->defaultFont())
    {
        // Font 0 is the document's default family, matching the \deff0 in the header.
        fontIndex(m_base.families().value(0, m_base.family()));
    }

    QByteArray run()
    {
        m_body.reserve(m_document->characterCount() + 1024);
        bool first = true;
        for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
            // \par goes only between blocks, so reading the output back gives the same number of
            // blocks.
            if (!first)
                word("par"), m_body += "\r\n";
            first = false;
            // \pard resets to left alignment, so left-aligned blocks need no further word.
            word("pard");
            const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            if (a & Qt::AlignJustify)
                word("qj");
            else if (a & Qt::AlignHCenter)
                word("qc");
            else if (a & Qt::AlignRight)
                word("qr");
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid())
                    continue;
                setFormat(fragment.charFormat());
                text(fragment.text());
            }
        }
        // Closes the group that the header opens.
        m_body += '}';

        // Every font is written with \fcharset0, which the reader maps to code page 0, so font
        // names and text decode with the document's 1252.
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            // ';' ends a font name in the reader, so it is removed from family names.
            out += escape(QString(m_fonts.at(i)).remove(QLatin1Char(';')));
            out += ";}";
        }
        out += "}\r\n";
        if (!m_colors.isEmpty()) {
            // The leading ';' makes entry 0 the automatic colour, so written colours start at
            // index 1, as colorIndex numbers them.
            out += "{\\colortbl ;";
            for (const QColor &c : std::as_const(m_colors))
                out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                       QByteArray::number(c.blue()) + ';';
            out += "}\r\n";
        }
        out += "\\viewkind4\\uc1";
        out += m_body;
        out += "\r\n";
        return out;
    }

private:
    // Marks that text must be separated from this word by a space.
    void word(const char *name)
    {
        m_body += '\\';
        m_body += name;
        m_afterWord = true;
    }

    void word(const char *name, int value)
    {
        word(name);
        m_body += QByteArray::number(value);
    }

    // Writes the on or off word only when the flag changes. The int state allows -1, so the first
    // fragment writes it either way.
    void flag(int &current, bool value, const char *on, const char *off)
    {
        if (current != int(value)) {
            current = value;
            word(value ? on : off);
        }
    }

    void number(int &current, int value, const char *name)
    {
        if (current != value) {
            current = value;
            word(name, value);
        }
    }

    void setFormat(const QTextCharFormat &format)
    {
        // Resolving against the document's default font fills in properties the fragment does not
        // set.
        const QFont font = format.font().resolve(m_base);
        number(m_state.font, fontIndex(font.families().value(0, font.family())), "f");
        int halfPoints = DefaultHalfPoints;
        if (font.pointSizeF() > 0)
            halfPoints = qRound(font.pointSizeF() * 2);
        else if (font.pixelSize() > 0)
            halfPoints = qRound(font.pixelSize() * 72.0 / 96.0 * 2);
        number(m_state.halfPoints, std::clamp(halfPoints, 1, MaxHalfPoints), "fs");
        // Any weight above Medium is written as bold, since RTF's \b is on or off.
        flag(m_state.bold, font.weight() > QFont::Medium, "b", "b0");
        flag(m_state.italic, font.italic(), "i", "i0");
        flag(m_state.underline, font.underline(), "ul", "ulnone");
        flag(m_state.strike, font.strikeOut(), "strike", "strike0");
        number(m_state.foreground, colorIndex(format, QTextFormat::ForegroundBrush), "cf");
        // Background is written as \highlight, which the reader also maps to background.
        number(m_state.background, colorIndex(format, QTextFormat::BackgroundBrush), "highlight");
    }

    // Fonts are numbered in the order first seen, matched by the exact family string.
    int fontIndex(const QString &family)
    {
        const auto found = m_fontIndex.constFind(family);
        if (found != m_fontIndex.constEnd())
            return *found;
        m_fonts.append(family);
        m_fontIndex.insert(family, int(m_fonts.size() - 1));
        return int(m_fonts.size() - 1);
    }

    // Returns 0 for no colour or no brush; otherwise a 1-based table index.
    int colorIndex(const QTextCharFormat &format, QTextFormat::Property property)
    {
        if (!format.hasProperty(property))
            return 0;
        const QBrush brush = format.brushProperty(property);
        if (brush.style() == Qt::NoBrush)
            return 0;
        // Alpha is dropped, since the colour table holds only red, green and blue.
        const QRgb rgb = brush.color().rgb() & 0xFFFFFF;
        const auto found = m_colorIndex.constFind(rgb);
        if (found != m_colorIndex.constEnd())
            return *found;
        m_colors.append(QColor(rgb));
        // Example: the first colour seen becomes entry 1, because entry 0 is the automatic colour.
        m_colorIndex.insert(rgb, int(m_colors.size()));
        return int(m_colors.size());
    }

    static QByteArray escape(QStringView s)
    {
        QByteArray out;
        appendEscaped(out, s);
        return out;
    }

    static void appendEscaped(QByteArray &out, QStringView s)
    {
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
                out += "\\line ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                // The reader drops control characters too: RTF has no way to carry them.
            } else if (const int b = TextCodec::windows1252Byte(c); b >= 0x80) {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                out += "\\u";
                out += QByteArray::number(qint16(u));
                out += '?';
            }
        }
    }

    // The space after a control word is written only when text follows it; an empty fragment adds
    // nothing.
    void text(QStringView s)
    {
        if (s.isEmpty())
            return;
        if (m_afterWord)
            m_body += ' ';
        m_afterWord = false;
        appendEscaped(m_body, s);
    }

    const QTextDocument *m_document;
    QFont m_base;
    QByteArray m_body;
    bool m_afterWord = false;
    OutState m_state;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

} // namespace

bool isRtf(const QByteArray &bytes)
{
    // Only the opening bytes are checked; the rest is tolerated by the reader.
    return bytes.startsWith("{\\rtf");
}

int codecLookups()
{
    return g_codecLookups;
}

ReadResult read(const QByteArray &bytes, QTextDocument *document)
{
    ReadResult result;
    // Bytes that are not RTF leave the document untouched.
    if (!isRtf(bytes)) {
        result.status = ReadStatus::NotRtf;
        return result;
    }
    const bool undo = document->isUndoRedoEnabled();
    // Loading is not recorded for undo, and the document's earlier undo setting is restored
    // afterwards.
    document->setUndoRedoEnabled(false);
    document->clear();
    result = Reader(bytes, document).run();
    document->setUndoRedoEnabled(undo);
    return result;
}

QByteArray write(const QTextDocument *document)
{
    return Writer(document).run();
}

} // namespace Rtf
