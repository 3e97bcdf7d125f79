/*
 * Supplies the preview's string helpers: exact-match searches (text after a match, match counts,
 * separator pieces), case-insensitive replacements in two families, surrogate-aware length and
 * truncation, a word split, and the conversion between a page's line list and its CR LF text. The
 * text family (foldText, foldFirstText, indexOfText) builds on cutsTag, which asks insideTag about
 * both ends of a match, so its replacements never start or end between a "<" and its ">". No
 * helper keeps state between calls.
 */
#include "markup/previewstrings.h"

QString TextAfterFirst(const QString &sub, const QString &s)
{
    if (sub.isEmpty())
        return QString();
    const qsizetype pos = s.indexOf(sub);
    // The text starts just past the match: sub "=" in "a=b=c" gives "b=c".
    return pos < 0 ? QString() : s.mid(pos + sub.size());
}

int CountOccurrences(const QString &sub, const QString &s)
{
    if (sub.isEmpty())
        return 0;
    int n = 0;
    // The next search starts after the whole match, so matches never overlap: "aa" in "aaa" counts
    // 1.
    for (qsizetype pos = s.indexOf(sub); pos >= 0; pos = s.indexOf(sub, pos + sub.size()))
        ++n;
    return n;
}

QString NthPiece(const QString &sep, const QString &s, int n)
{
    // With no separator the whole of s is the only piece.
    if (sep.isEmpty())
        return n == 0 ? s : QString();
    // The appended sep ends the last piece like the others. For "a,b" and n = 1 the text is
    // "a,b,", the loop leaves start at 2, and the next "," at 3 gives "b". With n = 2 the search
    // from 4 finds no separator and gives an empty string.
    const QString text = s + sep;
    qsizetype start = 0;
    for (int k = 0; k < n; ++k) {
        const qsizetype pos = text.indexOf(sep, start);
        if (pos < 0)
            return QString();
        start = pos + sep.size();
    }
    const qsizetype end = text.indexOf(sep, start);
    return end < 0 ? QString() : text.mid(start, end - start);
}

namespace PreviewText {

QString fold(const QString &s, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return s;
    qsizetype pos = s.indexOf(from, 0, Qt::CaseInsensitive);
    if (pos < 0)
        return s;
    QString out;
    // Only a capacity guess, with room for four replacements' growth; the result does not depend
    // on it.
    out.reserve(s.size() + qMax<qsizetype>(0, to.size() - from.size()) * 4);
    qsizetype last = 0;
    while (pos >= 0) {
        out += QStringView(s).mid(last, pos - last);
        out += to;
        last = pos + from.size();
        // The search resumes in s after the replaced match, so text taken from to is never
        // rescanned: fold("Bb b", "b", "x") gives "xx x".
        pos = s.indexOf(from, last, Qt::CaseInsensitive);
    }
    out += QStringView(s).mid(last);
    return out;
}

QString foldFirst(const QString &s, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return s;
    const qsizetype pos = s.indexOf(from, 0, Qt::CaseInsensitive);
    if (pos < 0)
        return s;
    return s.left(pos) + to + s.mid(pos + from.size());
}

bool insideTag(QStringView s, qsizetype at)
{
    // At 0 there is nothing before the place, and past the end is out of range.
    if (at <= 0 || at > s.size())
        return false;
    // Both searches go backwards from s[at - 1]. For "<b>x", at 2 sees a "<" with no ">" after it
    // and is inside; at 3 sees the ">" at 2 after the "<" at 0 and is outside.
    const qsizetype open = s.lastIndexOf(QLatin1Char('<'), at - 1);
    return open >= 0 && s.lastIndexOf(QLatin1Char('>'), at - 1) < open;
}

bool cutsTag(QStringView s, qsizetype start, qsizetype length)
{
    // A match right after "<", such as "b" at 1 in "<b>", fails the start test.
    return insideTag(s, start) || insideTag(s, start + length);
}

QString foldText(const QString &s, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return s;
    QString out;
    qsizetype last = 0;
    // A skipped match still moves the scan past its whole length, as in fold, so the kept matches
    // are among those fold would replace; the tag tests run on s, not on the growing out.
    for (qsizetype pos = s.indexOf(from, 0, Qt::CaseInsensitive); pos >= 0;
         pos = s.indexOf(from, pos + from.size(), Qt::CaseInsensitive)) {
        if (cutsTag(s, pos, from.size()))
            continue;
        out += QStringView(s).mid(last, pos - last);
        out += to;
        last = pos + from.size();
    }
    // Every replacement sets last past a non-empty match, so this holds only when nothing was
    // replaced, and s comes back as it is.
    if (last == 0 && out.isEmpty())
        return s;
    out += QStringView(s).mid(last);
    return out;
}

qsizetype indexOfText(const QString &s, const QString &from, qsizetype start)
{
    if (from.isEmpty())
        return -1;
    for (qsizetype pos = s.indexOf(from, start, Qt::CaseInsensitive); pos >= 0;
         pos = s.indexOf(from, pos + 1, Qt::CaseInsensitive)) {
        if (!cutsTag(s, pos, from.size()))
            return pos;
    }
    return -1;
}

QString foldFirstText(const QString &s, const QString &from, const QString &to)
{
    // An empty from gives -1 here, so s comes back unchanged.
    const qsizetype pos = indexOfText(s, from, 0);
    if (pos < 0)
        return s;
    return s.left(pos) + to + s.mid(pos + from.size());
}

bool foldChanges(const QString &s, const QString &from, const QString &to)
{
    if (from.isEmpty())
        return false;
    // The scan runs over the original text, so the result differs exactly when
    // one of the matches it replaces is not already the replacement.
    for (qsizetype pos = s.indexOf(from, 0, Qt::CaseInsensitive); pos >= 0;
         pos = s.indexOf(from, pos + from.size(), Qt::CaseInsensitive)) {
        // The comparison is exact: with from and to both "b", a "B" in s still counts as a change.
        if (QStringView(s).mid(pos, from.size()) != to)
            return true;
    }
    return false;
}

bool overlapsItself(const QString &s)
{
    for (qsizetype k = 1; k < s.size(); ++k) {
        // Shift k compares the suffix from k with the prefix of the same length: "abab" matches at
        // k = 2. Texts of fewer than two characters never match.
        if (QStringView(s).mid(k).compare(QStringView(s).left(s.size() - k), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int foldedFirst(const QString &s)
{
    if (s.isEmpty())
        return -1;
    const char16_t f = s.at(0).toCaseFolded().unicode();
    // Only the first UTF-16 unit is folded: 'A' gives 97, and a non-ASCII fold or a surrogate
    // gives -1.
    return f < 128 ? int(f) : -1;
}

qsizetype charCount(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype k = 0; k < s.size(); ++k) {
        // A lone surrogate counts as one character. An "a" followed by one emoji is three units
        // but two characters.
        if (s.at(k).isHighSurrogate() && k + 1 < s.size() && s.at(k + 1).isLowSurrogate())
            ++k;
        ++n;
    }
    return n;
}

QStringView leftChars(QStringView s, qsizetype n)
{
    qsizetype k = 0;
    for (qsizetype taken = 0; taken < n && k < s.size(); ++taken) {
        // A pair is taken whole, so n = 1 on an emoji gives both of its units; n of 0 or less
        // gives an empty view.
        if (s.at(k).isHighSurrogate() && k + 1 < s.size() && s.at(k + 1).isLowSurrogate())
            ++k;
        ++k;
    }
    return s.left(k);
}

QStringList words(const QString &s)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        // Codes up to 32 cover the space, tab, CR, LF and the other control characters.
        while (i < n && s.at(i).unicode() <= 32)
            ++i;
        const qsizetype start = i;
        while (i < n && s.at(i).unicode() > 32)
            ++i;
        // Trailing separators leave an empty run, which is skipped.
        if (i > start)
            out << s.mid(start, i - start);
    }
    return out;
}

QString joinPage(const QStringList &items)
{
    QString out;
    qsizetype size = 0;
    for (const QString &item : items)
        size += item.size() + 2;
    out.reserve(size);
    for (const QString &item : items) {
        out += item;
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringList splitPage(const QString &text)
{
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            ++i;
        out << text.mid(start, i - start);
        // CR LF counts as one break, and a lone CR or LF as one each. A break at the very end
        // opens no empty last item, so "a\r\n\nb" gives "a", "", "b", and
        // splitPage(joinPage(items)) gives the items back when none of them holds a break.
        if (i < n && text.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && text.at(i) == QLatin1Char('\n'))
            ++i;
    }
    return out;
}

} // namespace PreviewText
