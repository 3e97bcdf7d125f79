/*
 * Scans RTF bytes for the control words that mark content the board cannot keep, and turns the
 * found set of UnkeptElement bits into a French phrase. unkeptElements walks the bytes once,
 * passing over control symbols, numeric parameters and \bin payloads, and looks each word up in a
 * table built on first use. unkeptElementNames reads the bits in a fixed order, so its result can
 * go straight into a message.
 */
#include "platform/rtfelements.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace Rtf {

namespace {

// Built on the first call; lookups need an exact match, so "headerx" or "pictx" count as nothing.
const QHash<QByteArray, int> &elementWords()
{
    static const QHash<QByteArray, int> table = {
        {"pict", Pictures},          {"shp", Pictures},           {"shppict", Pictures},
        {"nonshppict", Pictures},    {"object", Pictures},        {"trowd", Tables},
        {"header", HeadersFooters},  {"headerl", HeadersFooters}, {"headerr", HeadersFooters},
        {"headerf", HeadersFooters}, {"footer", HeadersFooters},  {"footerl", HeadersFooters},
        {"footerr", HeadersFooters}, {"footerf", HeadersFooters}, {"footnote", Footnotes},
        {"field", Fields},
    };
    return table;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

int unkeptElements(const QByteArray &bytes)
{
    // Control words only: "\pict" in the text is written "\\pict" and is no word.
    int found = 0;
    const char *d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (d[i] != '\\') {
            ++i;
            continue;
        }
        ++i;
        if (i >= n)
            break;
        if (!isLetter(d[i])) {
            ++i; // a control symbol, "\\" included
            continue;
        }
        const qsizetype start = i;
        while (i < n && isLetter(d[i]))
            ++i;
        // The lookup keeps at most 32 letters without copying them; no table word is that long, so
        // longer words never match.
        const QByteArray word = QByteArray::fromRawData(d + start, std::min<qsizetype>(i - start, 32));
        qint64 param = 0;
        if (i < n && d[i] == '-')
            ++i;
        while (i < n && d[i] >= '0' && d[i] <= '9') {
            // Clamped at n so a long run of digits cannot overflow; a count that large runs past
            // the end anyway.
            param = std::min<qint64>(param * 10 + (d[i] - '0'), n);
            ++i;
        }
        if (word == "bin") {
            // Binary data may hold any byte, backslashes included.
            if (i < n && d[i] == ' ')
                ++i;
            // For "\bin3 a\\b", the space is skipped, then the three bytes, so the backslash
            // inside is never read as a word.
            i += std::min<qint64>(param, n - i);
            continue;
        }
        found |= elementWords().value(word, 0);
    }
    return found;
}

QString unkeptElementNames(int elements)
{
    QStringList names;
    if (elements & Pictures)
        names << QStringLiteral("images et objets");
    if (elements & Tables)
        names << QStringLiteral("tableaux");
    if (elements & HeadersFooters)
        names << QStringLiteral("en-têtes et pieds de page");
    if (elements & Footnotes)
        names << QStringLiteral("notes de bas de page");
    if (elements & Fields)
        names << QStringLiteral("champs (liens, numéros de page, dates)");
    // No bits give an empty string and one bit gives its name alone; with three, the result is "a,
    // b et c".
    if (names.size() <= 1)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" et ") + last;
}

} // namespace Rtf
