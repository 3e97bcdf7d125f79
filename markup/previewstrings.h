#pragma once

#include <QString>
#include <QStringList>

// The string helpers of the HTML preview. Presence tests and the three text
// helpers match exactly; the folds match ignoring letter case, as the forum
// markup is typed in any case.

// The text of s after the first occurrence of sub; empty when s does not hold sub.
QString TextAfterFirst(const QString &sub, const QString &s);
// The number of non-overlapping occurrences of sub in s, counted from the left.
int CountOccurrences(const QString &sub, const QString &s);
// With sep appended to s: n = 0 gives the text before the first sep, n = k the
// text between the k-th and the (k+1)-th sep; empty when s holds fewer than n.
QString NthPiece(const QString &sep, const QString &s, int n);

namespace PreviewText {

// Every occurrence of from, in any letter case, replaced by to. An empty from
// replaces nothing.
QString fold(const QString &s, const QString &from, const QString &to);
// The same for the first occurrence only.
QString foldFirst(const QString &s, const QString &from, const QString &to);
// Whether the place before s[at] lies inside a tag: after a "<" that no ">"
// has closed yet. Every "<" and ">" of the page is the rules' own.
bool insideTag(QStringView s, qsizetype at);
// Whether the characters s[start .. start + length) begin or end inside a tag:
// replacing them would cut it.
bool cutsTag(QStringView s, qsizetype start, qsizetype length);
// fold and foldFirst for the rules that act on the post's text: occurrences
// that cut a tag stay as they are. foldText skips them among the occurrences
// fold replaces; foldFirstText replaces the first occurrence that cuts none.
QString foldText(const QString &s, const QString &from, const QString &to);
QString foldFirstText(const QString &s, const QString &from, const QString &to);
// The first occurrence of from at or after start, in any case, that cuts no
// tag; -1 when none.
qsizetype indexOfText(const QString &s, const QString &from, qsizetype start);
// Whether fold(s, from, to) would give a text other than s.
bool foldChanges(const QString &s, const QString &from, const QString &to);
// The number of characters of s: a surrogate pair is one character.
qsizetype charCount(QStringView s);
// The first n characters of s (all of it when shorter), never half a pair.
QStringView leftChars(QStringView s, qsizetype n);
// Whether s, ignoring case, can begin again inside itself ("aa", "abab"): such
// a text's occurrences are not all among those a fold replaces.
bool overlapsItself(const QString &s);
// The case-folded ASCII code of the first character of s, or -1.
int foldedFirst(const QString &s);
// The words of s: the runs between characters of codes up to 32.
QStringList words(const QString &s);

// A page is a list of lines. Its whole text is every item followed by CR LF;
// assigning a text splits it again at CR, LF or CR LF, so an item that holds
// line breaks becomes several items.
QString joinPage(const QStringList &items);
QStringList splitPage(const QString &text);
inline bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace PreviewText
