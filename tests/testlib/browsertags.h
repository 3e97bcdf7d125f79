/*
 * Works out which start tags a browser would see in a page, with their attributes, by running a
 * character-by-character state machine over the page text. startTags drives the machine and builds
 * each tag. decode turns character references in attribute values into text, looking names up in
 * named. liveAddressAllowed reads the scheme at the front of an address. liveDangers combines
 * these to list scripts, handlers and disallowed href or src addresses.
 */
#pragma once

// What a browser makes of a page's markup: its tokenizer, state by state as
// the HTML standard writes it, turned into the start tags it emits with their
// attributes (character references in values decoded). Written apart from the
// program's own reader so that each checks the other.

#include <QList>
#include <QString>
#include <QStringList>

namespace BrowserTags {

// One attribute of a start tag. Its name is lowercased in ASCII only, with NUL turned into U+FFFD,
// and its value has its character references decoded.
struct Attribute
{
    QString name;
    QString value;
};

// The tag name is lowercased like attribute names. Attributes stay in source order, and a repeated
// name is kept each time it appears.
struct Tag
{
    QString name;
    QList<Attribute> attributes;
};

namespace Detail {

// CR is not in this list because startTags turns every CR into LF before tokenizing.
inline bool space(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == ' ';
}
inline bool alpha(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool alnum(char32_t c)
{
    return alpha(c) || (c >= '0' && c <= '9');
}
// Only ASCII letters are lowered. For example 'Q' (0x51) plus 32 gives 'q'. NUL becomes U+FFFD, as
// the tokenizer does for names.
inline char32_t lower(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c == 0 ? 0xFFFD : c;
}

// The references that can spell part of an address's scheme or of a blank.
inline QString named(const QString &name)
{
    static const QList<std::pair<QString, QString>> table = {
        {"amp;", "&"},  {"lt;", "<"},       {"gt;", ">"},   {"quot;", "\""},  {"apos;", "'"}, {"colon;", ":"},
        {"Tab;", "\t"}, {"NewLine;", "\n"}, {"plus;", "+"}, {"period;", "."}, {"sol;", "/"},  {"nbsp;", "\u00A0"}};
    // Keys include their ';' because decode passes the name together with its terminator. An
    // unknown name returns an empty string, which decode treats as no match.
    for (const auto &e : table)
        if (name == e.first)
            return e.second;
    return {};
}

// Character references of an attribute value, as the tokenizer decodes them.
inline QString decode(const QString &v)
{
    QString out;
    // Text other than '&' is copied one UTF-16 unit at a time.
    for (qsizetype i = 0; i < v.size();) {
        if (v.at(i) != QLatin1Char('&')) {
            out += v.at(i++);
            continue;
        }
        // A numeric reference is "&#", then an optional x or X, then digits. For example "&#x41;"
        // reads as hex, giving code 0x41 ('A'), and i moves past the ';'.
        if (i + 1 < v.size() && v.at(i + 1) == QLatin1Char('#')) {
            qsizetype j = i + 2;
            const bool hex = j < v.size() && (v.at(j) == QLatin1Char('x') || v.at(j) == QLatin1Char('X'));
            if (hex)
                ++j;
            const qsizetype digits = j;
            quint32 code = 0;
            const auto digit = [hex](QChar d) {
                const char16_t u = d.unicode();
                if (u >= '0' && u <= '9')
                    return int(u - '0');
                if (hex && u >= 'a' && u <= 'f')
                    return int(u - 'a' + 10);
                if (hex && u >= 'A' && u <= 'F')
                    return int(u - 'A' + 10);
                return -1;
            };
            while (j < v.size() && digit(v.at(j)) >= 0) {
                // The clamp stops a long run of digits from overflowing quint32. For example
                // "&#99999999" stays at 0x110000, which the range check below turns into U+FFFD.
                code = qMin<quint32>(code * (hex ? 16 : 10) + quint32(digit(v.at(j))), 0x110000);
                ++j;
            }
            // When "&#" or "&#x" has no digit after it, only the '&' is copied. Scanning then
            // resumes at '#', so the rest passes through as text.
            if (j == digits) {
                out += v.at(i++);
                continue;
            }
            // The ';' is optional for numeric references, so "&#65x" gives "Ax".
            if (j < v.size() && v.at(j) == QLatin1Char(';'))
                ++j;
            // Zero, values beyond U+10FFFF and lone surrogate values all become U+FFFD.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            i = j;
            continue;
        }
        // A named reference is letters and digits up to a ';', and it is looked up only when that
        // ';' is present. So "&colon;" gives ":", while "&colon" and unknown names keep their '&'
        // as text.
        qsizetype j = i + 1;
        while (j < v.size() && alnum(v.at(j).unicode()))
            ++j;
        if (j < v.size() && v.at(j) == QLatin1Char(';')) {
            const QString value = named(v.mid(i + 1, j - i));
            if (!value.isEmpty()) {
                out += value;
                i = j + 1;
                continue;
            }
        }
        out += v.at(i++);
    }
    return out;
}

} // namespace Detail

// The start tags of the page in order. Tags cut off by the end of the page are
// dropped, as browsers drop them.
inline QList<Tag> startTags(const QString &page)
{
    using namespace Detail;
    // Only what start tags need is modelled. End tags are tokenized just so their text is skipped,
    // comments are skipped to their end, and raw-text elements skip ahead to their own end tag.
    enum State {
        Data,
        TagOpen,
        EndTagOpen,
        TagName,
        BeforeAttrName,
        AttrName,
        AfterAttrName,
        BeforeAttrValue,
        ValueDouble,
        ValueSingle,
        ValueUnquoted,
        AfterValueQuoted,
        SelfClosing,
        BogusComment,
        CommentStart,
        CommentStartDash,
        Comment,
        CommentEndDash,
        CommentEnd,
        CommentEndBang,
        RawText,
        PlainText
    };
    // The input stream: CR LF and CR become LF.
    QString in = page;
    // CR LF must be replaced first, so the pair becomes one LF rather than two.
    in.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    in.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QList<Tag> tags;
    State state = Data;
    // tag, endTag and attribute hold the token being built. An attribute whose name is null means
    // no attribute is open.
    Tag tag;
    bool endTag = false;
    Attribute attribute;
    QString rawEnd; // the end tag that closes raw text
    // Closes the open attribute into the tag, decoding its value. It then opens a new attribute
    // whose strings are empty but not null, so the attribute counts as open even before its name
    // has a character.
    const auto startAttribute = [&] {
        if (!attribute.name.isNull())
            tag.attributes.append({attribute.name, decode(attribute.value)});
        attribute = Attribute{QString(""), QString("")};
    };
    // Flushes the last attribute, appends the tag unless it is an end tag, and picks the next
    // state from the tag name. Raw-text elements wait for their end tag, and plaintext turns the
    // rest of the page into text.
    const auto emitTag = [&] {
        if (!attribute.name.isNull())
            tag.attributes.append({attribute.name, decode(attribute.value)});
        attribute = Attribute();
        if (!endTag) {
            tags.append(tag);
            static const QStringList raw = {"script",   "style",    "xmp",   "iframe",  "noembed",
                                            "noframes", "noscript", "title", "textarea"};
            if (raw.contains(tag.name)) {
                // rawEnd is "</" plus the already-lowercased name. RawText compares it with the
                // page text lowercased.
                rawEnd = "</" + tag.name;
                state = RawText;
            } else if (tag.name == "plaintext") {
                state = PlainText;
            } else {
                state = Data;
            }
        } else {
            state = Data;
        }
    };
    const qsizetype n = in.size();
    // Branches that do --i make the loop's ++i give the same character to the new state (a
    // reconsume).
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = in.at(i).unicode();
        switch (state) {
        case Data:
            if (c == '<')
                state = TagOpen;
            break;
        case TagOpen:
            if (c == '!') {
                // "<!--" opens a comment, and its two dashes are skipped here.
                if (in.mid(i + 1, 2) == QLatin1String("--")) {
                    i += 2;
                    state = CommentStart;
                } else {
                    state = BogusComment; // a doctype ends at ">" as well
                }
            } else if (c == '/') {
                state = EndTagOpen;
            } else if (alpha(c)) {
                tag = Tag();
                endTag = false;
                attribute = Attribute();
                // The letter is reconsumed so that TagName adds it to the name.
                --i;
                state = TagName;
            } else if (c == '?') {
                state = BogusComment;
            } else {
                // A '<' not followed by a tag start is plain text, so "a < b" produces no tag.
                --i;
                state = Data;
            }
            break;
        case EndTagOpen:
            if (alpha(c)) {
                tag = Tag();
                endTag = true;
                attribute = Attribute();
                --i;
                state = TagName;
            } else if (c == '>') {
                state = Data;
            } else {
                state = BogusComment;
            }
            break;
        case TagName:
            if (space(c))
                state = BeforeAttrName;
            else if (c == '/')
                state = SelfClosing;
            else if (c == '>')
                emitTag();
            else
                tag.name += QChar(lower(c));
            break;
        case BeforeAttrName:
            if (space(c))
                break;
            if (c == '/' || c == '>') {
                --i;
                state = AfterAttrName;
            } else if (c == '=') {
                startAttribute();
                // An '=' at the start of a name stays in the name. For example "<a =x>" gets an
                // attribute named "=x" with an empty value.
                attribute.name += QChar('=');
                state = AttrName;
            } else {
                startAttribute();
                --i;
                state = AttrName;
            }
            break;
        case AttrName:
            // A name ends at a blank, '/' or '>', and AfterAttrName reconsumes that character.
            if (space(c) || c == '/' || c == '>') {
                --i;
                state = AfterAttrName;
            } else if (c == '=') {
                state = BeforeAttrValue;
            } else {
                attribute.name += QChar(lower(c));
            }
            break;
        case AfterAttrName:
            if (space(c))
                break;
            if (c == '/') {
                state = SelfClosing;
            } else if (c == '=') {
                state = BeforeAttrValue;
            } else if (c == '>') {
                emitTag();
            } else {
                // A new name after blanks closes the previous attribute with an empty value, as
                // with "disabled" in "<input disabled id=a>".
                startAttribute();
                --i;
                state = AttrName;
            }
            break;
        case BeforeAttrValue:
            if (space(c))
                break;
            if (c == '"') {
                state = ValueDouble;
            } else if (c == '\'') {
                state = ValueSingle;
            } else if (c == '>') {
                emitTag();
            } else {
                --i;
                state = ValueUnquoted;
            }
            break;
        case ValueDouble:
        case ValueSingle:
            // Only the matching quote ends the value, so the other kind of quote is part of it.
            // NUL becomes U+FFFD.
            if (c == (state == ValueDouble ? '"' : '\''))
                state = AfterValueQuoted;
            else
                attribute.value += c == 0 ? QChar(0xFFFD) : QChar(c);
            break;
        case ValueUnquoted:
            if (space(c))
                state = BeforeAttrName;
            else if (c == '>')
                emitTag();
            else
                attribute.value += c == 0 ? QChar(0xFFFD) : QChar(c);
            break;
        case AfterValueQuoted:
            if (space(c)) {
                state = BeforeAttrName;
            } else if (c == '/') {
                state = SelfClosing;
            } else if (c == '>') {
                emitTag();
            } else {
                // No blank is needed after a closing quote, so <a x="1"y=2> has both x and y.
                --i;
                state = BeforeAttrName;
            }
            break;
        case SelfClosing:
            if (c == '>') {
                emitTag();
            } else {
                // A '/' not followed by '>' is ignored, and the character after it starts a new
                // attribute.
                --i;
                state = BeforeAttrName;
            }
            break;
        case BogusComment:
            // Bogus comments and doctypes end at the first '>', whatever comes before it.
            if (c == '>')
                state = Data;
            break;
        case CommentStart:
            if (c == '-')
                state = CommentStartDash;
            else if (c == '>')
                state = Data;
            else {
                --i;
                state = Comment;
            }
            break;
        case CommentStartDash:
            if (c == '-')
                state = CommentEnd;
            else if (c == '>')
                state = Data;
            else {
                --i;
                state = Comment;
            }
            break;
        case Comment:
            if (c == '-')
                state = CommentEndDash;
            break;
        case CommentEndDash:
            if (c == '-')
                state = CommentEnd;
            else {
                --i;
                state = Comment;
            }
            break;
        case CommentEnd:
            // "-->" ends the comment, and extra dashes before the '>' stay in CommentEnd. After
            // "--!", a '>' also ends it.
            if (c == '>')
                state = Data;
            else if (c == '!')
                state = CommentEndBang;
            else if (c != '-') {
                --i;
                state = Comment;
            }
            break;
        case CommentEndBang:
            if (c == '-')
                state = CommentEndDash;
            else if (c == '>')
                state = Data;
            else {
                --i;
                state = Comment;
            }
            break;
        case RawText: {
            // after is the index just past a candidate end tag.
            const qsizetype after = i + rawEnd.size();
            // Raw text ends only at "</name" in any case, followed by a blank, '/', '>' or the end
            // of the page, so "</scripts" does not end a script. The state returns to TagOpen on
            // the '<', so the end tag is tokenized from its '/'.
            if (c == '<' && in.mid(i, rawEnd.size()).toLower() == rawEnd &&
                (after >= n || space(in.at(after).unicode()) || in.at(after) == '/' || in.at(after) == '>')) {
                state = TagOpen;
            }
            break;
        }
        case PlainText:
            // After plaintext, the rest of the page is text.
            break;
        }
    }
    // A tag still open at the end of input is never added, because only emitTag appends tags.
    return tags;
}

// Whether an address stays live in a page opened from a file: its scheme, as a
// browser's address parser finds it, is one of the listed; an address without
// one takes the page's own (file).
inline bool liveAddressAllowed(const QString &value)
{
    // Tab, LF and CR are removed anywhere in the value, so "ht\ttp:x" reads as "http:x".
    QString v;
    for (QChar c : value)
        if (c != '\t' && c != '\n' && c != '\r')
            v += c;
    // Leading characters up to U+0020 are stripped, which covers spaces and control characters.
    while (!v.isEmpty() && v.front().unicode() <= 0x20)
        v.remove(0, 1);
    const qsizetype colon = v.indexOf(QLatin1Char(':'));
    // No colon, a colon in first place, or a non-letter first means there is no scheme, and the
    // result is false. "page.html" and ":x" both give false.
    if (colon < 1 || !Detail::alpha(v.front().unicode()))
        return false;
    // A scheme may hold only letters, digits, '+', '-' and '.'. In "a/b:c" the '/' means there is
    // no scheme.
    for (qsizetype k = 0; k < colon; ++k) {
        const char32_t c = v.at(k).unicode();
        if (!Detail::alnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    static const QStringList allowed = {"http", "https", "ftp", "mailto", "news"};
    return allowed.contains(v.left(colon).toLower());
}

// Everything live in the page that must not be: scripts, event handlers, and
// href or src addresses of other schemes. Empty for a safe page.
inline QStringList liveDangers(const QString &page)
{
    QStringList found;
    // startTags has already lowercased tag and attribute names, so "SCRIPT" and "ONCLICK" are
    // caught.
    for (const Tag &t : startTags(page)) {
        if (t.name == QLatin1String("script"))
            found << QStringLiteral("<script>");
        for (const Attribute &a : t.attributes) {
            // Any attribute whose name starts with "on" is listed. Its value is shown decoded.
            if (a.name.startsWith(QLatin1String("on")))
                found << QStringLiteral("<%1 %2=%3>").arg(t.name, a.name, a.value);
            else if ((a.name == QLatin1String("href") || a.name == QLatin1String("src")) &&
                     !liveAddressAllowed(a.value))
                found << QStringLiteral("<%1 %2=%3>").arg(t.name, a.name, a.value);
        }
    }
    return found;
}

} // namespace BrowserTags
