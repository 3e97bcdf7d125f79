/*
 * Turns the board's tag markup into the HTML lines of a preview page, line by line, and then makes
 * the tags of that HTML harmless before the page is written. Preview::convertBoard builds an
 * indexed page from the lines and the folds from pageFolds, then has an HtmlConverter call
 * convertLine and nextLine until atEnd, and finish once at the end. convertLine applies fixed
 * groups of replacements in order: whole-page spelling folds, code blocks, inline tags, per-word
 * rules for links, sizes and colours on an indexed copy of the line, then fonts, images, quotes,
 * blocks, lists and line breaks. finish passes the body and footer through secureAttributes, which
 * reads the tags as a browser would. escapeHtml runs on the board's text before conversion, and
 * encodePage turns the finished text into bytes.
 */
#include "markup/htmlconverter.h"

#include "markup/previewblocks.h"
#include "markup/previewstrings.h"
#include "platform/textcodec.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

using namespace PreviewText;

namespace {

using Pair = std::pair<QLatin1String, QLatin1String>;

// Spellings folded to lower case over the whole page before every line.
// clang-format off
const QLatin1String CaseFolds[] = {
    QLatin1String("http://"),        QLatin1String("[url]"),          QLatin1String("[/url]"),
    QLatin1String("[url="),          QLatin1String("[url=http://"),   QLatin1String("file://"),
    QLatin1String("[img]"),          QLatin1String("[/img]"),         QLatin1String("[img\">http://"),
    QLatin1String("[img\">file:///"), QLatin1String("[code]"),        QLatin1String("[/code]"),
    QLatin1String("[size="),         QLatin1String("[/size]"),        QLatin1String("[size=xx-small]"),
    QLatin1String("[size=x-small]"), QLatin1String("[size=small]"),   QLatin1String("[size=medium]"),
    QLatin1String("[size=large]"),   QLatin1String("[size=x-large]"), QLatin1String("[size=xx-large]"),
    QLatin1String("[right]"),        QLatin1String("[/right]"),       QLatin1String("[left]"),
    QLatin1String("[/left]"),        QLatin1String("[center]"),       QLatin1String("[/center]"),
    QLatin1String("[align=right]"),  QLatin1String("[align=left]"),   QLatin1String("[align=center]"),
    QLatin1String("[align=justify]"), QLatin1String("[/align]"),      QLatin1String("[quote]"),
    QLatin1String("[/quote]"),       QLatin1String("[indent]"),       QLatin1String("[/indent]"),
    QLatin1String("[justify]"),      QLatin1String("[/justify]"),     QLatin1String("[list=1]"),
    QLatin1String("[list]"),         QLatin1String("[hr]"),           QLatin1String("[/list]"),
    QLatin1String("[li]"),           QLatin1String("[/li]"),          QLatin1String("[color]"),
    QLatin1String("[color=#"),
};
// clang-format on
// VRNews quotes its attribute values.
const Pair VrNewsFolds[] = {
    {QLatin1String("[color='"), QLatin1String("[color=")},
    {QLatin1String("[font='"), QLatin1String("[font=")},
    {QLatin1String("']"), QLatin1String("]")},
    {QLatin1String("[size='"), QLatin1String("[size=")},
};
// Applied after the VRNews pairs, both in groupA and in the order pageFolds lists them.
const QLatin1String LateCaseFolds[] = {
    QLatin1String("[/color]"), QLatin1String("<li>"),          QLatin1String("[email]"),
    QLatin1String("[/email]"), QLatin1String("</blockquote>"),
};

// Folded on the current line only, through foldL in groupC. InlinePageFolds below are folded over
// the whole page instead.
const Pair InlineLineFolds[] = {
    {QLatin1String("[b]"), QLatin1String("<b>")}, {QLatin1String("[/b]"), QLatin1String("</b>")},
    {QLatin1String("[i]"), QLatin1String("<i>")}, {QLatin1String("[/i]"), QLatin1String("</i>")},
    {QLatin1String("[u]"), QLatin1String("<u>")}, {QLatin1String("[/u]"), QLatin1String("</u>")},
    {QLatin1String("[s]"), QLatin1String("<u>")}, {QLatin1String("[/s]"), QLatin1String("</u>")},
};
// "[center]" becomes the placeholder "<$>", which the Blocks table later turns into a centred div,
// and which CarriedMarkup and StrippedFromAddress recognise around a bare address. Because groupC
// runs before groupF, this path wins while inline tags are on. Inside a code block, groupC is
// skipped, so Blocks' own "[center]" entry gives a centred paragraph instead.
const Pair InlinePageFolds[] = {
    {QLatin1String("[strike]"), QLatin1String("<strike>")},
    {QLatin1String("[/strike]"), QLatin1String("</strike>")},
    {QLatin1String("[center]"), QLatin1String("<$>")},
    {QLatin1String("[/center]"), QLatin1String("</$>")},
};

// Used per word by rule E9. lineQueries also appends these tags so that the indexed line keeps
// their positions.
const Pair NamedSizes[] = {
    {QLatin1String("[size=xx-small]"), QLatin1String("<span style=\"font-size:8pt;\">")},
    {QLatin1String("[size=x-small]"), QLatin1String("<span style=\"font-size:9pt;\">")},
    {QLatin1String("[size=small]"), QLatin1String("<span style=\"font-size:11pt;\">")},
    {QLatin1String("[size=medium]"), QLatin1String("<span style=\"font-size:12pt;\">")},
    {QLatin1String("[size=large]"), QLatin1String("<span style=\"font-size:14pt;\">")},
    {QLatin1String("[size=x-large]"), QLatin1String("<span style=\"font-size:16pt;\">")},
    {QLatin1String("[size=xx-large]"), QLatin1String("<span style=\"font-size:20pt;\">")},
};

// clang-format off
const QLatin1String FontFaces[] = {
    QLatin1String("Arial"),           QLatin1String("MS Sans Serif"),  QLatin1String("Tahoma"),
    QLatin1String("Book Antiqua"),    QLatin1String("Comic Sans MS"),  QLatin1String("Courier New"),
    QLatin1String("Lucida Console"),  QLatin1String("Times New Roman"), QLatin1String("Verdana"),
};
// clang-format on

const std::pair<QString, QString> ColoursAndSizes[] = {
    {QLatin1String("[color=blue]"), QLatin1String("<font color=\"blue\">")},
    {QLatin1String("[color=red]"), QLatin1String("<font color=\"red\">")},
    {QLatin1String("[color=green]"), QLatin1String("<font color=\"green\">")},
    {QLatin1String("[color=yellow]"), QLatin1String("<font color=\"yellow\">")},
    {QLatin1String("[color=brown]"), QLatin1String("<font color=\"brown\">")},
    {QLatin1String("[/color]"), QLatin1String("</font>")},
    // The quotes around the number are the board's own.
    {QStringLiteral("\"font-size:\uFDD01\uFDD0pt;\">"), QLatin1String("\"font-size:7pt;\">")},
    {QStringLiteral("\"font-size:\uFDD02\uFDD0pt;\">"), QLatin1String("\"font-size:8pt;\">")},
    {QStringLiteral("\"font-size:\uFDD03\uFDD0pt;\">"), QLatin1String("\"font-size:12pt;\">")},
    {QStringLiteral("\"font-size:\uFDD04\uFDD0pt;\">"), QLatin1String("\"font-size:18pt;\">")},
    {QStringLiteral("\"font-size:\uFDD05\uFDD0pt;\">"), QLatin1String("\"font-size:22pt;\">")},
    {QStringLiteral("\"font-size:\uFDD06\uFDD0pt;\">"), QLatin1String("\"font-size:24pt;\">")},
    {QStringLiteral("\"font-size:\uFDD07\uFDD0pt;\">"), QLatin1String("\"font-size:28pt;\">")},
    {QLatin1String("[/size]"), QLatin1String("</span>")},
    {QLatin1String("[img]"), QLatin1String("<img src=\"")},
};

// Tried in table order in groupF, after the quote tags. Several board tags give the same paragraph
// tag, and the "<$>" entries use up the placeholders that groupC wrote.
const Pair Blocks[] = {
    {QLatin1String("[hr]"), QLatin1String("<hr>")},
    {QLatin1String("<$>"), QLatin1String("<div align=\"center\">")},
    {QLatin1String("</$>"), QLatin1String("</div>")},
    {QLatin1String("[indent]"), QLatin1String("<blockquote>")},
    {QLatin1String("[/indent]"), QLatin1String("</blockquote>")},
    {QLatin1String("[align=right]"), QLatin1String("<p align=\"right\">")},
    {QLatin1String("[align=left]"), QLatin1String("<p align=\"left\">")},
    {QLatin1String("[align=center]"), QLatin1String("<p align=\"center\">")},
    {QLatin1String("[align=justify]"), QLatin1String("<p align=\"justify\">")},
    {QLatin1String("[/align]"), QLatin1String("</p>")},
    {QLatin1String("[right]"), QLatin1String("<p align=\"right\">")},
    {QLatin1String("[/right]"), QLatin1String("</p>")},
    {QLatin1String("[left]"), QLatin1String("<p align=\"left\">")},
    {QLatin1String("[/left]"), QLatin1String("</p>")},
    {QLatin1String("[center]"), QLatin1String("<p align=\"center\">")},
    {QLatin1String("[/center]"), QLatin1String("</p>")},
    {QLatin1String("[justify]"), QLatin1String("<p align=\"justify\">")},
    {QLatin1String("[/justify]"), QLatin1String("</p>")},
};

// A "<br>" after a block tag is taken away again.
const Pair BreakCleanUp[] = {
    {QLatin1String("</ul><br>"), QLatin1String("</ul>")},
    {QLatin1String("<div align=\"left\"><br><br>"), QLatin1String("<div align=\"left\">")},
    {QLatin1String("</ol><br>"), QLatin1String("</ol>")},
    {QLatin1String("</ol></span><br>"), QLatin1String("</ol></span>")},
    {QLatin1String("</pre><br>"), QLatin1String("</pre>")},
    {QLatin1String("</li><br>"), QLatin1String("</li>")},
    {QLatin1String("</div><br>"), QLatin1String("</div>")},
    {QLatin1String("</p align=\"right\"><br>"), QLatin1String("</p align=\"right\">")},
    {QLatin1String("</p><br>"), QLatin1String("</p>")},
    {QLatin1String("</td><br>"), QLatin1String("</td>")},
    {QLatin1String("</tr><br>"), QLatin1String("</tr>")},
    {QLatin1String("<tr><br>"), QLatin1String("<tr>")},
    {QLatin1String("</table><br>"), QLatin1String("</table>")},
    {QLatin1String("bgcolor=\"#EFEFEF\" width=\"81%\" cellspacing=\"0\"><br>"),
     QLatin1String("bgcolor=\"#EFEFEF\" width=\"81%\" cellspacing=\"0\">")},
    {QLatin1String("<p style=\"margin-right:7px; margin-left:7px;\"><br>"),
     QLatin1String("<p style=\"margin-right:7px; margin-left:7px;\">")},
    {QLatin1String("<hr><br>"), QLatin1String("<hr>")},
    {QLatin1String("<br><br>"), QLatin1String("<br>")},
    {QLatin1String("<![endif]--><br>"), QLatin1String("<![endif]-->")},
    {QLatin1String("<!--[if lt IE 7]><br>"), QLatin1String("<!--[if lt IE 7]>")},
    {QLatin1String("<style type=\"text/css\"><br>"), QLatin1String("<style type=\"text/css\">")},
    {QLatin1String("height:expression(this.offsetHeight>=170 ? \"170px\":\"auto\");<br>"),
     QLatin1String("height:expression(this.offsetHeight>=170 ? \"170px\":\"auto\");")},
};

// clang-format off
const QLatin1String ImageExtensions[] = {
    QLatin1String(".bmp"),  QLatin1String(".BMP"), QLatin1String(".gif"), QLatin1String(".GIF"),
    QLatin1String(".jpg"),  QLatin1String(".JPG"), QLatin1String(".jpeg"), QLatin1String(".JPEG"),
    QLatin1String(".ico"),  QLatin1String(".ICO"), QLatin1String(".png"), QLatin1String(".PNG"),
};
// clang-format on
// Markup that stays outside a bare address's link, front and back.
const Pair CarriedMarkup[] = {
    {QLatin1String("<b>"), QLatin1String("</b>")}, {QLatin1String("<i>"), QLatin1String("</i>")},
    {QLatin1String("<u>"), QLatin1String("</u>")}, {QLatin1String("<strike>"), QLatin1String("</strike>")},
    {QLatin1String("<$>"), QLatin1String("</$>")},
};
// clang-format off
const QLatin1String StrippedFromAddress[] = {
    QLatin1String("<b>"), QLatin1String("</b>"), QLatin1String("<i>"),   QLatin1String("</i>"),
    QLatin1String("<u>"), QLatin1String("</u>"), QLatin1String("<$>"),   QLatin1String("</$>"),
    QLatin1String("[url]"), QLatin1String("[/url]"),
};
// clang-format on

const QLatin1String TargetBlank("\" target=\"_blank\">");

// For example, "Arial" gives "[font=Arial]". fontHtml gives the matching font tag, and pageFolds
// and groupF pair the two.
QString fontTag(QLatin1String face)
{
    return QLatin1String("[font=") + face + QLatin1Char(']');
}
QString fontHtml(QLatin1String face)
{
    return QLatin1String("<font face=\"") + face + QLatin1String("\">");
}

// A substring test, not a suffix test: "a.png/x" counts as an image. Only all-lower and all-upper
// extensions are listed, so ".Png" does not match.
bool holdsImageExtension(const QString &s)
{
    for (QLatin1String ext : ImageExtensions) {
        if (s.contains(ext))
            return true;
    }
    return false;
}

// "[url]https://site[/url]" must not become "http://https://site".
bool hasScheme(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://|^mailto:"),
                                           QRegularExpression::CaseInsensitiveOption);
    return scheme.match(address).hasMatch();
}

// Examples: "9pt" and "12PX" pass, "9em" does not.
bool endsWithUnit(const QString &value)
{
    return value.endsWith(QLatin1String("pt"), Qt::CaseInsensitive) ||
           value.endsWith(QLatin1String("px"), Qt::CaseInsensitive);
}

} // namespace

// The caller's list flag is passed by reference. groupF sets it when a list opens and reads it
// when a list closes, so its value can carry over from one conversion to the next.
HtmlConverter::HtmlConverter(PreviewPage &page, const Options &options, bool &numberedListOpen)
    : m_page(page), m_options(options), m_numberedListOpen(numberedListOpen)
{
}

// Gathers the pairs of groupA, groupC and groupF, plus bareAddress's image folds, in that order.
// The VRNews pairs are included whatever the options say, and the two image tags fold to nothing.
QList<IndexedPreviewPage::Fold> HtmlConverter::pageFolds()
{
    QList<IndexedPreviewPage::Fold> folds;
    for (QLatin1String t : CaseFolds)
        folds.append({t, t});
    for (const Pair &p : VrNewsFolds)
        folds.append({p.first, p.second});
    for (QLatin1String t : LateCaseFolds)
        folds.append({t, t});
    for (const Pair &p : InlinePageFolds)
        folds.append({p.first, p.second});
    folds.append({QStringLiteral("[img]"), QString()});
    folds.append({QStringLiteral("[/img]"), QString()});
    for (QLatin1String face : FontFaces)
        folds.append({fontTag(face), fontHtml(face)});
    return folds;
}

// The line is written back only when foldChanges reports a difference, so a fold that would change
// nothing leaves the line untouched.
void HtmlConverter::foldL(const QString &from, const QString &to)
{
    const QString l = L();
    if (foldChanges(l, from, to))
        setL(fold(l, from, to));
}

// The order matters, because later groups match text the earlier ones wrote. groupC is skipped
// while a code block is open, so the board's inline tags stay as written there.
void HtmlConverter::convertLine()
{
    groupA();
    groupB();
    if (m_inlineTagsOn)
        groupC();
    wordRules(words(L()));
    groupF();
    groupG();
}

// Runs over the whole page for every line, not just the current one. The VRNews pairs apply only
// with that option.
void HtmlConverter::groupA()
{
    for (QLatin1String t : CaseFolds)
        m_page.foldAll(t, t);
    if (m_options.vrNews) {
        for (const Pair &p : VrNewsFolds)
            m_page.foldAll(p.first, p.second);
    }
    for (QLatin1String t : LateCaseFolds)
        m_page.foldAll(t, t);
}

// A "[code]" line turns off inline tags and line breaks, and adds two to the progress maximum.
void HtmlConverter::groupB()
{
    if (lHas(QStringLiteral("[code]"))) {
        m_inlineTagsOn = false;
        foldL(QStringLiteral("[code]"), CodeBlockOpen());
        m_noLineBreak = true;
        m_progressMax += 2;
    }
    // A closing code tag is closed one line late.
    const int prev = m_i - 1;
    // At line m_i, this rewrites line m_i-1. So the line holding "[/code]" is itself converted in
    // code mode, still without a "<br>". The next line then replaces the tag, appends "</ul>" and
    // turns normal handling back on.
    if (prev >= 0 && prev < m_page.count() && m_page.at(prev).contains(QLatin1String("[/code]"))) {
        m_noLineBreak = false;
        m_page.set(prev, fold(m_page.at(prev), QStringLiteral("[/code]"), QStringLiteral("\r\n</pre>")) +
                             QLatin1String("\r\n</ul>"));
        m_inlineTagsOn = true;
    }
}

// Inline tags of the line are folded first, then the page-wide strike and centre tags.
void HtmlConverter::groupC()
{
    for (const Pair &p : InlineLineFolds)
        foldL(p.first, p.second);
    for (const Pair &p : InlinePageFolds)
        m_page.foldAll(p.first, p.second);
}

// The substrings IndexedPreviewLine is built to track. The word rules query m_line with these
// through contains, positions and fold, and the NamedSizes tags are appended at the end.
QStringList HtmlConverter::lineQueries()
{
    QStringList q = {
        QStringLiteral("[url=file:///"),
        QStringLiteral("[url='http://"),
        QStringLiteral("'\" target=\"_blank\">"),
        QStringLiteral("[url=http://"),
        QStringLiteral("@"),
        QStringLiteral("[url="),
        QStringLiteral("[email="),
        QStringLiteral("[/email]"),
        QStringLiteral("]"),
        QStringLiteral("mailto:'"),
        QStringLiteral("'\">"),
        QStringLiteral("[url='"),
        QStringLiteral("']"),
        QStringLiteral("[url]"),
        QStringLiteral("[/url]"),
        QStringLiteral("[color="),
        QStringLiteral("[size="),
        QStringLiteral("[color=#"),
        QStringLiteral("[url=file:///<a href=\"file:///"),
        QStringLiteral("[url=http://<a href=\"http://"),
        QStringLiteral("[url=<a href=\"mailto:"),
        QStringLiteral("</a>[/url]"),
        QStringLiteral("[url]<a href=\"http://"),
        QStringLiteral("[img]"),
        QStringLiteral("[/img]"),
        QStringLiteral("\r"),
        QStringLiteral("\n"),
    };
    for (const Pair &p : NamedSizes)
        q << p.first;
    return q;
}

// m_remember is turned off, so unchangedSinceNoOp never skips a rule for a line set this way.
void HtmlConverter::setLiteralLine(std::unique_ptr<PreviewLine> line)
{
    m_line = std::move(line);
    m_remember = false;
}

// True when this site's rule last ran without changing the line, and the line has not changed
// since. Example: the rule runs at version 7 and changes nothing, so the recorded value is 7. For
// the next word, at version 7, the rule is skipped. Any fold raises the version, and the rule runs
// again.
bool HtmlConverter::unchangedSinceNoOp(Site site) const
{
    return m_remember && m_noOpAt[size_t(site)] == m_line->version();
}

// ~0 records that the run changed the line, so the next word runs the rule again.
void HtmlConverter::noteRun(Site site, quint64 before)
{
    // A rule that reads only the line and changed nothing changes nothing on
    // the same text: it is skipped for the next words until the line changes.
    m_noOpAt[size_t(site)] = m_line->version() == before ? before : ~quint64(0);
}

// Example: "[url]" found at 3 and 20. k = 1 gives start 8 and end 20; k = 2 gives start 25 and the
// text's end. It returns false when k is out of range, which happens once earlier folds have
// removed occurrences.
bool HtmlConverter::piece(const QString &sep, int k, qsizetype &start, qsizetype &end) const
{
    // The text between the k-th occurrence and the next one or the end. No
    // separator of the rules starts again inside itself, so the one appended
    // for the cutting cannot make an occurrence with the line's last characters.
    const std::vector<qsizetype> &at = m_line->positions(sep);
    if (k < 1 || size_t(k) > at.size())
        return false;
    start = at[size_t(k - 1)] + sep.size();
    end = size_t(k) < at.size() ? at[size_t(k)] : m_line->text().size();
    return true;
}

// With a CR or LF in it, the line is first written back, then the page is folded, and the result
// is loaded into the indexed line again.
void HtmlConverter::pageFold(const QString &from, const QString &to)
{
    if (m_line->contains(QStringLiteral("\r")) || m_line->contains(QStringLiteral("\n"))) {
        // The page splits the line here: the rules go on with its first part.
        setL(m_line->text());
        m_page.foldAll(from, to);
        m_line->assign(L());
        return;
    }
    // The page still holds the line as it was before the word rules; the line's
    // own fold gives what the page's would, and the page's item is written at the end.
    m_page.foldAll(from, to);
    m_line->fold(from, to);
}

// Does nothing for a line without words. The indexed line is made once, with lineQueries, and
// reused for later lines.
void HtmlConverter::wordRules(const QStringList &wordList)
{
    if (wordList.isEmpty())
        return;
    if (!m_line)
        m_line = std::make_unique<IndexedPreviewLine>(lineQueries());
    m_line->assign(L());
    const quint64 start = m_line->version();
    // The no-op memory belongs to one line, so it is cleared before the line's words are run.
    m_noOpAt.fill(~quint64(0));
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (qsizetype k = 0; k < wordList.size(); ++k) {
        groupE(wordList.at(k));
        // Every 64th word (k = 63, 127, …), onLongLine is called when at least 30 ms have passed
        // since the last call, and the timer then restarts.
        if (onLongLine && (k & 63) == 63 && sinceEvents.elapsed() >= 30) {
            onLongLine();
            sinceEvents.restart();
        }
    }
    // The page's line is written only when some rule changed the indexed copy.
    if (m_line->version() != start)
        setL(m_line->text());
}

// Runs rules E1 to E12 for one word. Rules that read only the line, not the word, are guarded by
// unchangedSinceNoOp or by a contains test. E5 runs only without VRNews, while E2, E6, E7 and E11
// run only with it.
void HtmlConverter::groupE(const QString &w)
{
    PreviewLine &l = *m_line;
    const bool vrn = m_options.vrNews;
    // E1 file links
    if (l.contains(QStringLiteral("[url=file:///")))
        linkConversion(FileLinks, QStringLiteral("[url=file:///"), QStringLiteral("\">"),
                       QStringLiteral("<a href=\"file:///"), QStringLiteral("[url=file:///<a href=\"file:///"));
    // E2
    if (vrn) {
        if (l.contains(QStringLiteral("[url='http://")))
            l.fold(QStringLiteral("[url='http://"), QStringLiteral("[url=http://"));
        if (l.contains(QStringLiteral("'\" target=\"_blank\">")))
            l.fold(QStringLiteral("'\" target=\"_blank\">"), TargetBlank);
    }
    // E3 web links, else a bare address
    if (l.contains(QStringLiteral("[url=http://")))
        linkConversion(WebLinks, QStringLiteral("[url=http://"), TargetBlank, QStringLiteral("<a href=\"http://"),
                       QStringLiteral("[url=http://<a href=\"http://"));
    else
        bareAddress(w);
    // E4 mail links
    if (l.contains(QStringLiteral("@")) && l.contains(QStringLiteral("[url=")))
        linkConversion(MailLinks, QStringLiteral("[url="), QStringLiteral("\">"), QStringLiteral("<a href=\"mailto:"),
                       QStringLiteral("[url=<a href=\"mailto:"));
    // E5
    if (!vrn && l.contains(QStringLiteral("[email="))) {
        l.fold(QStringLiteral("[email="), QStringLiteral("<a href=\"mailto:"));
        l.fold(QStringLiteral("[/email]"), QStringLiteral("</a>"));
        l.fold(QStringLiteral("]"), QStringLiteral("\">"));
    }
    if (vrn) {
        // E6
        if (l.contains(QStringLiteral("mailto:'"))) {
            l.fold(QStringLiteral("mailto:'"), QString());
            l.fold(QStringLiteral("'\">"), QStringLiteral("\">"));
        }
        // E7
        if (l.contains(QStringLiteral("[url='"))) {
            l.fold(QStringLiteral("[url='"), QStringLiteral("[url="));
            l.fold(QStringLiteral("']"), QStringLiteral("]"));
        }
    }
    // E8
    if (l.contains(QStringLiteral("[url]")) && !unchangedSinceNoOp(PlainLinks)) {
        const quint64 before = l.version();
        plainLinkTags();
        noteRun(PlainLinks, before);
    }
    // E9
    for (const Pair &p : NamedSizes) {
        if (w.contains(p.first) && l.contains(p.first))
            l.fold(p.first, p.second);
    }
    // E10
    if (w.contains(QLatin1String("[size=")) && !unchangedSinceNoOp(NumericSizes)) {
        const quint64 before = l.version();
        numericSizes();
        noteRun(NumericSizes, before);
    }
    // E11
    if (vrn && l.contains(QStringLiteral("[color=")) && l.contains(QStringLiteral("']")))
        l.fold(QStringLiteral("']"), QStringLiteral("]"));
    // E12
    if (w.contains(QLatin1String("[color=#")) && !unchangedSinceNoOp(HexColours)) {
        const quint64 before = l.version();
        hexColours();
        noteRun(HexColours, before);
    }
}

void HtmlConverter::linkConversion(Site site, const QString &x, const QString &r, const QString &q, const QString &c)
{
    // The site's last run changed nothing and the line has not changed since, so a rerun would
    // change nothing either.
    if (unchangedSinceNoOp(site))
        return;
    const quint64 before = m_line->version();
    const QString close = QStringLiteral("[/url]");
    const int n = int(m_line->positions(x).size());
    for (int k = 1; k <= n; ++k) {
        qsizetype start = 0;
        qsizetype end = 0;
        if (!piece(x, k, start, end))
            continue;
        // The first closing tag inside the piece.
        const std::vector<qsizetype> &closes = m_line->positions(close);
        const auto found = std::lower_bound(closes.begin(), closes.end(), start);
        // A piece with no closing tag before the next opener is left as it is.
        if (found == closes.end() || *found + close.size() > end)
            continue;
        const QStringView text(m_line->text());
        qsizetype lead = start;
        // Blanks here are any characters at or below U+0020.
        while (lead < end && text.at(lead).unicode() <= 32)
            ++lead;
        // As many characters as stand before the closing tag, taken after the blanks.
        const qsizetype chars = charCount(text.mid(start, *found - start));
        const QString a = leftChars(text.mid(lead, end - lead), chars).toString();
        const QString b = q + fold(a, QStringLiteral("]"), r) + QLatin1String("</a>");
        // The post's text only, never inside a tag the rules made.
        m_line->foldText(a, b);
        m_line->fold(c, q);
        m_line->fold(QStringLiteral("</a>[/url]"), QStringLiteral("</a>"));
    }
    noteRun(site, before);
}

void HtmlConverter::bareAddress(const QString &w)
{
    if (!w.contains(QLatin1String("http://")) && !w.contains(QLatin1String("file:///")))
        return;
    // Image addresses do not become links.
    const QString v = holdsImageExtension(w) ? QString() : w;
    QString u = v;
    for (QLatin1String m : StrippedFromAddress)
        u = fold(u, m, QString());
    QString h = QLatin1String(" <a href=\"") + u + TargetBlank + u + QLatin1String("</a> ");
    for (const Pair &m : CarriedMarkup) {
        if (v.contains(m.first))
            h = m.first + h;
        if (v.contains(m.second))
            h += m.second;
    }
    if (v.isEmpty())
        h.clear();
    // The leading space lets " " + v match an address that starts the line.
    if (w.startsWith(QLatin1String("http://")))
        m_line->prepend(QLatin1Char(' '));
    m_line->foldFirstText(QLatin1Char(' ') + v, QLatin1Char(' ') + h);
    m_line->foldFirstText(v + QLatin1Char(' '), h + QLatin1Char(' '));
    // The image tags are dropped from both the page and the line, and an image address becomes an
    // img element closed by ImageAltTail.
    if (m_options.imagesFromAddresses) {
        pageFold(QStringLiteral("[img]"), QString());
        pageFold(QStringLiteral("[/img]"), QString());
        if (holdsImageExtension(w))
            m_line->foldText(w, QLatin1String("<img src=\"") + w + ImageAltTail());
    }
}

void HtmlConverter::plainLinkTags()
{
    const QString tag = QStringLiteral("[url]");
    const QString close = QStringLiteral("[/url]");
    const int n = int(m_line->positions(tag).size());
    for (int k = 1; k <= n; ++k) {
        qsizetype start = 0;
        qsizetype end = 0;
        QString a; // an empty piece when the earlier turns took the occurrences
        if (piece(tag, k, start, end)) {
            const QStringView text(m_line->text());
            const QStringView p = text.mid(start, end - start);
            const std::vector<qsizetype> &closes = m_line->positions(close);
            const auto found = std::lower_bound(closes.begin(), closes.end(), start);
            if (found != closes.end() && *found + close.size() <= end) {
                qsizetype lead = 0;
                while (lead < p.size() && p.at(lead).unicode() <= 32)
                    ++lead;
                a = leftChars(p.mid(lead), charCount(p.left(*found - start))).toString();
            } else {
                a = p.toString();
            }
        }
        const bool schemed = hasScheme(a);
        const QString h = (schemed ? QStringLiteral("<a href=\"") : QStringLiteral("<a href=\"http://")) + a +
                          TargetBlank + a + QLatin1String("</a>");
        if (m_line->text().startsWith(tag))
            m_line->foldText(a, h);
        m_line->foldFirstText(QLatin1Char(' ') + a, QLatin1Char(' ') + h);
        m_line->fold(QStringLiteral("[url]<a href=\"http://"), QStringLiteral("<a href=\"http://"));
        if (schemed)
            m_line->fold(tag + h, h);
        m_line->fold(QStringLiteral("</a>[/url]"), QStringLiteral("</a>"));
    }
}

namespace {

// The value of a tag: after the blanks, as many characters as stand before the
// first "]" among the first `width` characters of the piece; nothing when none.
bool tagValue(QStringView piece, qsizetype width, QString &value)
{
    // Example: piece "12]text" with width 4 gives f = "12]t", the bracket at 2, and the value
    // "12". With width 4, "[size=1000]" has no bracket within "1000" and gives nothing. Width 8
    // for colours allows values of up to seven characters.
    const QStringView f = leftChars(piece, width);
    const qsizetype bracket = f.indexOf(QLatin1Char(']'));
    if (bracket < 0)
        return false;
    qsizetype lead = 0;
    while (lead < f.size() && f.at(lead).unicode() <= 32)
        ++lead;
    value = leftChars(f.mid(lead), charCount(f.left(bracket))).toString();
    return true;
}

} // namespace

// Example: "[size=9]" becomes a span with "font-size:9pt;", or "9px" under VRNews. "[size=9pt]"
// becomes "font-size:9pt;".
void HtmlConverter::numericSizes()
{
    const QString tag = QStringLiteral("[size=");
    const int n = int(m_line->positions(tag).size());
    for (int k = 1; k <= n; ++k) {
        qsizetype start = 0;
        qsizetype end = 0;
        QString value;
        if (!piece(tag, k, start, end) || !tagValue(QStringView(m_line->text()).mid(start, end - start), 4, value))
            continue;
        // A value that already carries its unit ("[size=9pt]") gets no second one.
        const QString unit = endsWithUnit(value)
                                 ? QStringLiteral(";\">")
                                 : (m_options.vrNews ? QStringLiteral("px;\">") : QStringLiteral("pt;\">"));
        m_line->fold(tag + value + QLatin1Char(']'), QLatin1String("<span style=\"font-size:") + value + unit);
    }
}

// Example: "[color=#FF0000]" becomes a font tag with the colour "#FF0000".
void HtmlConverter::hexColours()
{
    const QString tag = QStringLiteral("[color=#");
    const int n = int(m_line->positions(tag).size());
    for (int k = 1; k <= n; ++k) {
        qsizetype start = 0;
        qsizetype end = 0;
        QString value;
        if (!piece(tag, k, start, end) || !tagValue(QStringView(m_line->text()).mid(start, end - start), 8, value))
            continue;
        m_line->fold(tag + value + QLatin1Char(']'), QLatin1String("<font color=\"#") + value + QLatin1String("\">"));
    }
}

// Font faces are folded over the whole page; everything else here only on the current line.
void HtmlConverter::groupF()
{
    for (QLatin1String face : FontFaces)
        m_page.foldAll(fontTag(face), fontHtml(face));
    foldL(QStringLiteral("[/font]"), QStringLiteral("</font>"));

    for (const auto &p : ColoursAndSizes) {
        if (lHas(p.first))
            foldL(p.first, p.second);
    }
    const QString tail = ImageAltTail();
    if (lHas(QStringLiteral("[/img]")))
        foldL(QStringLiteral("[/img]"), tail);
    if (lHas(QStringLiteral("[img\">http://")))
        foldL(QStringLiteral("[img\">http://"), QStringLiteral("<img src=\"http://"));
    if (lHas(QStringLiteral("[/img\">")))
        foldL(QStringLiteral("[/img\">"), tail);
    if (lHas(QStringLiteral("[img\">file:///")))
        foldL(QStringLiteral("[img\">file:///"), QStringLiteral("<img src=\"file:///"));

    // onQuotedLink is optional and is called only for a quote that opens directly on a link.
    if (lHas(QStringLiteral("[quote][url=")) && onQuotedLink)
        onQuotedLink();

    // Quote and list openers each add two to the progress maximum.
    if (lHas(QStringLiteral("[quote]"))) {
        m_progressMax += 2;
        foldL(QStringLiteral("[quote]"), QuoteBlockOpen());
    }
    if (lHas(QStringLiteral("[/quote]")))
        foldL(QStringLiteral("[/quote]"), QuoteBlockClose());
    for (const Pair &p : Blocks) {
        if (lHas(p.first))
            foldL(p.first, p.second);
    }
    const QString divLeft = QStringLiteral("\r\n    <div align=\"left\">");
    // The flag records the last list kind opened, so a "[/list]" on a later line closes with
    // "</ol>" or "</ul>" to match.
    if (lHas(QStringLiteral("[list=1]"))) {
        foldL(QStringLiteral("[list=1]"), QStringLiteral("<ol type=\"1\">"));
        m_progressMax += 2;
        setL(L() + divLeft);
        m_numberedListOpen = true;
    }
    if (lHas(QStringLiteral("[list]"))) {
        foldL(QStringLiteral("[list]"), QStringLiteral("<ul>"));
        m_progressMax += 2;
        setL(L() + divLeft);
        m_numberedListOpen = false;
    }
    if (lHas(QStringLiteral("[*]")))
        foldL(QStringLiteral("[*]"), QStringLiteral("        <li>"));
    // Runs after "[*]" has become "<li>", so an item line gets its "</li>" at the end.
    if (lHas(QStringLiteral("<li>")))
        setL(L() + QLatin1String("</li>"));
    if (lHas(QStringLiteral("[/*]")))
        foldL(QStringLiteral("[/*]"), QStringLiteral("</li>"));
    if (lHas(QStringLiteral("[/list]")))
        foldL(QStringLiteral("[/list]"),
              m_numberedListOpen ? QStringLiteral("    </div>\r\n</ol>") : QStringLiteral("    </div>\r\n</ul>"));
    if (lHas(QStringLiteral("[/li]")))
        foldL(QStringLiteral("[/li]"), QString());
    if (lHas(QStringLiteral("[li]")))
        foldL(QStringLiteral("[li]"), QStringLiteral(" <li>"));
}

// Settles the line's break. m_noLineBreak carries over from line to line: a code block or a line
// with the quote opener suppresses "<br>", and the line after the opener allows it again.
void HtmlConverter::groupG()
{
    const QString opener = quoteParagraphOpener();
    if (lHas(opener))
        m_noLineBreak = true;
    const int prev = m_i - 1;
    if (prev >= 0 && m_page.at(prev).contains(opener))
        m_noLineBreak = false;
    if (!m_noLineBreak)
        setL(L() + QLatin1String("<br>"));
    // A line that closes a blockquote keeps none of its breaks.
    if (lHas(QStringLiteral("</blockquote>")))
        foldL(QStringLiteral("<br>"), QString());
    for (const Pair &p : BreakCleanUp)
        foldL(p.first, p.second);
    if (lHas(opener)) {
        // A quote-opener line longer than 310 characters gets a "<br>" after all, and a doubled
        // break is then collapsed to one.
        if (charCount(L()) > 310) {
            setL(L() + QLatin1String("<br>"));
            foldL(QStringLiteral("<br><br>"), QStringLiteral("<br>"));
        }
        foldL(QStringLiteral("</ul><br>"), QStringLiteral("</ul>"));
    }
}

// A "[/code]" still on the page is closed here with both end tags.
void HtmlConverter::finish()
{
    // A closing code tag on the last line is never reached by the one-line-late rule.
    if (m_page.textContains(QStringLiteral("[/code]")))
        m_page.foldAll(QStringLiteral("[/code]"), QStringLiteral("\r\n</pre>\r\n</ul>"));
    const QStringList items = m_page.lines();
    // The first 8 items are left out of the check and never rewritten.
    const int header = 8;
    // The footer is read with the body: a tag the body leaves open runs into it.
    const QStringList body = items.mid(header) << PreviewFooter();
    const QStringList secured = Preview::secureAttributes(body);
    // Only body lines that changed are written back. The footer is not among them; it is appended
    // in its secured form.
    for (qsizetype k = 0; k + 1 < body.size(); ++k) {
        if (secured.at(k) != body.at(k))
            m_page.set(header + int(k), secured.at(k));
    }
    m_page.append(secured.last());
}

namespace Preview {

// After this, every "<" on a line comes from the conversion rules, which secureAttributes relies
// on. The board's double quote becomes UserQuote and is turned back later, as a quote in text or
// as "%22" or "&quot;" inside a tag.
QString escapeHtml(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        // clang-format off
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += UserQuote; break;
        // The two marks the page uses for itself come from the board only as references.
        case 0xFDD0: out += QLatin1String("&#64976;"); break;
        case 0xFDD1: out += QLatin1String("&#64977;"); break;
        default: out += c;
        }
        // clang-format on
    }
    return out;
}

// For display, UserQuote is turned back into a plain double quote.
QString shownLine(const QString &line)
{
    QString shown = line;
    shown.replace(UserQuote, QLatin1Char('"'));
    return shown;
}

namespace {

// Joins the page's items into one string inside secureAttributes. escapeHtml keeps it out of the
// board's text, so splitting on it gives back the same number of items.
const QChar ItemBreak(0xFDD1);

// The blanks of a browser's tag reader; the page's own line breaks are among them.
bool htmlSpace(QChar c)
{
    const char16_t u = c.unicode();
    // Counting ItemBreak as a blank lets a tag that spans two items be read as one tag.
    return u == '\t' || u == '\n' || u == '\f' || u == '\r' || u == ' ' || c == ItemBreak;
}

bool asciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Tag and attribute names as a browser keeps them.
QString browserName(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Only ASCII capitals are lowered, and a NUL becomes U+FFFD. Other characters stay as they
        // are.
        out += u == 0 ? QChar(0xFFFD) : (u >= 'A' && u <= 'Z') ? QChar(u + 32) : c;
    }
    return out;
}

struct Attribute
{
    QString name;
    // For an attribute with no value, start and end are both the position just past its name.
    qsizetype start = 0; // the value's characters, quotes excluded
    qsizetype end = 0;
};

struct Tag
{
    QString name;
    bool endTag = false;
    qsizetype end = 0; // past its ">", or the end of the input
    std::vector<Attribute> attributes;
};

// The tag starting at `at` ("<" or "</" then a letter), read as a browser's
// tokenizer reads it: values quoted or not, a quote after a value starting
// the next name, "/" between attributes ignored.
Tag readTag(const QString &in, qsizetype at)
{
    const qsizetype n = in.size();
    Tag tag;
    // The caller has already checked that a character follows at.
    tag.endTag = in.at(at + 1) == QLatin1Char('/');
    qsizetype i = at + (tag.endTag ? 2 : 1);
    const qsizetype nameStart = i;
    while (i < n && !htmlSpace(in.at(i)) && in.at(i) != QLatin1Char('/') && in.at(i) != QLatin1Char('>'))
        ++i;
    tag.name = browserName(QStringView(in).mid(nameStart, i - nameStart));
    // A quote left open runs to the end of the input, and a tag with no ">" ends there too.
    while (i < n) {
        const QChar c = in.at(i);
        if (htmlSpace(c) || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('>')) {
            tag.end = i + 1;
            return tag;
        }
        // A name's first character may be "=".
        const qsizetype s = i++;
        while (i < n && !htmlSpace(in.at(i)) && in.at(i) != QLatin1Char('/') && in.at(i) != QLatin1Char('>') &&
               in.at(i) != QLatin1Char('='))
            ++i;
        Attribute a;
        a.name = browserName(QStringView(in).mid(s, i - s));
        qsizetype j = i;
        while (j < n && htmlSpace(in.at(j)))
            ++j;
        if (j < n && in.at(j) == QLatin1Char('=')) {
            i = j + 1;
            while (i < n && htmlSpace(in.at(i)))
                ++i;
            if (i < n && (in.at(i) == QLatin1Char('"') || in.at(i) == QLatin1Char('\''))) {
                // The value ends at the next matching quote; the other kind of quote is part of
                // the value.
                qsizetype close = in.indexOf(in.at(i), i + 1);
                if (close < 0)
                    close = n;
                a.start = i + 1;
                a.end = close;
                i = close < n ? close + 1 : n;
            } else {
                a.start = i;
                while (i < n && !htmlSpace(in.at(i)) && in.at(i) != QLatin1Char('>'))
                    ++i;
                a.end = i;
            }
        } else {
            a.start = a.end = i;
            i = j;
        }
        tag.attributes.push_back(std::move(a));
    }
    tag.end = n;
    return tag;
}

// Where a comment that starts at `at` with "<!--" ends, as a browser ends it.
qsizetype commentEnd(const QString &in, qsizetype at)
{
    // Example: "<!-- x -->" ends just past "-->", "--!>" ends a comment too, and a comment that is
    // never closed runs to the end.
    const qsizetype n = in.size();
    qsizetype i = at + 4;
    // "<!-->" and "<!--->" end at once.
    if (i < n && in.at(i) == QLatin1Char('>'))
        return i + 1;
    if (i + 1 < n && in.at(i) == QLatin1Char('-') && in.at(i + 1) == QLatin1Char('>'))
        return i + 2;
    for (; i + 2 < n; ++i) {
        if (in.at(i) != QLatin1Char('-') || in.at(i + 1) != QLatin1Char('-'))
            continue;
        if (in.at(i + 2) == QLatin1Char('>'))
            return i + 3;
        if (in.at(i + 2) == QLatin1Char('!') && i + 3 < n && in.at(i + 3) == QLatin1Char('>'))
            return i + 4;
    }
    return n;
}

// Elements whose content a browser reads as text up to their own end tag.
bool holdsRawText(const QString &name)
{
    // The text inside these is copied without being read for tags.
    static const QStringList names = {QStringLiteral("script"),   QStringLiteral("style"),   QStringLiteral("xmp"),
                                      QStringLiteral("iframe"),   QStringLiteral("noembed"), QStringLiteral("noframes"),
                                      QStringLiteral("noscript"), QStringLiteral("title"),   QStringLiteral("textarea"),
                                      QStringLiteral("plaintext")};
    return names.contains(name);
}

// Finds "</" + name in any letter case, followed by a blank, "/", ">" or the end. It returns the
// position of "<", so that end tag is then read as an ordinary tag. "plaintext" never ends.
qsizetype rawTextEnd(const QString &in, qsizetype from, const QString &name)
{
    const qsizetype n = in.size();
    if (name == QLatin1String("plaintext"))
        return n;
    for (qsizetype i = in.indexOf(QLatin1String("</"), from); i >= 0; i = in.indexOf(QLatin1String("</"), i + 1)) {
        const qsizetype after = i + 2 + name.size();
        if (after <= n && browserName(QStringView(in).mid(i + 2, name.size())) == name &&
            (after == n || htmlSpace(in.at(after)) || in.at(after) == QLatin1Char('/') ||
             in.at(after) == QLatin1Char('>')))
            return i;
    }
    return n;
}

// Text of the page as the user wrote it: the board's double quotes as they are.
void appendText(QString &out, QStringView s)
{
    for (QChar c : s)
        out += c == UserQuote ? QLatin1Char('"') : c;
}

// Characters a browser would read as markup, written so that it shows them.
void appendInert(QString &out, QStringView s)
{
    for (QChar c : s) {
        if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else
            out += c == UserQuote ? QLatin1Char('"') : c;
    }
}

// Writes only the item breaks of a dropped span, so the number of items stays the same.
void keepBreaks(QString &out, QStringView s)
{
    for (QChar c : s) {
        if (c == ItemBreak)
            out += ItemBreak;
    }
}

bool isAddress(const QString &name)
{
    return name == QLatin1String("href") || name == QLatin1String("src");
}

} // namespace

bool allowedAddress(const QString &value)
{
    // As a browser reads an address: a NUL is no blank, blanks and controls
    // around it go, tabs and line breaks inside it are ignored.
    QString v;
    v.reserve(value.size());
    for (QChar c : value) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == ItemBreak)
            continue;
        v += c == UserQuote ? QLatin1Char('"') : c.unicode() == 0 ? QChar(0xFFFD) : c;
    }
    qsizetype a = 0;
    qsizetype b = v.size();
    while (a < b && v.at(a).unicode() <= 32)
        ++a;
    while (b > a && v.at(b - 1).unicode() <= 32)
        --b;
    v = v.mid(a, b - a);
    // An address without a scheme of its own takes the page's, and the page
    // is a file: only the listed schemes may stay live.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch m = scheme.match(v);
    if (!m.hasMatch())
        return false;
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                        QStringLiteral("mailto"), QStringLiteral("news")};
    return allowed.contains(m.captured(1).toLower());
}

// Tags with a handler (an attribute named "on…") or a refused href or src are rewritten, and every
// other tag is copied with its quotes made safe for the markup. An anchor loses only its tags. An
// image shows its address as text. Any other such tag is written as visible text.
QStringList secureAttributes(const QStringList &items)
{
    // An empty page is returned unchanged.
    if (items.isEmpty())
        return items;
    const QString in = items.join(ItemBreak);
    const QStringView view(in);
    const qsizetype n = in.size();
    QString out;
    out.reserve(n + n / 8);
    int droppedLinks = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = in.at(i);
        const QChar next = i + 1 < n ? in.at(i + 1) : QChar();
        if (c != QLatin1Char('<')) {
            appendText(out, view.mid(i, 1));
            ++i;
            continue;
        }
        // Every "<" is the rules' own (the board's are references), but what
        // the rules wrote around the post's text is read here as a browser
        // reads it, whatever the order the tags came in.
        if (next == QLatin1Char('!') || next == QLatin1Char('?') ||
            (next == QLatin1Char('/') && i + 2 < n && !asciiLetter(in.at(i + 2)))) {
            // Comments, declarations and the like hold no live markup.
            qsizetype end;
            if (view.mid(i).startsWith(QLatin1String("<!--"))) {
                end = commentEnd(in, i);
            } else {
                end = in.indexOf(QLatin1Char('>'), i + 1);
                end = end < 0 ? n : end + 1;
            }
            appendText(out, view.mid(i, end - i));
            i = end;
            continue;
        }
        // A "<" not followed by a letter, or "</" at the very end, is plain text.
        if (!asciiLetter(next) && !(next == QLatin1Char('/') && i + 2 < n)) {
            appendText(out, view.mid(i, 1));
            ++i;
            continue;
        }
        const Tag tag = readTag(in, i);
        const Attribute *address = nullptr;
        bool handler = false;
        for (const Attribute &a : tag.attributes) {
            if (a.name.startsWith(QLatin1String("on")))
                handler = true;
            else if (isAddress(a.name) && !allowedAddress(in.mid(a.start, a.end - a.start)) && !address)
                address = &a;
        }
        const QStringView span = view.mid(i, tag.end - i);
        if (!tag.endTag && tag.name == QLatin1String("a") && (handler || address)) {
            // The link's text stays, without the link.
            keepBreaks(out, span);
            ++droppedLinks;
        } else if (!tag.endTag && tag.name == QLatin1String("img") && (handler || address)) {
            // The image's address is shown as text.
            const Attribute *src = address;
            // A tag flagged only for a handler shows its first src, if it has one.
            for (const Attribute &a : tag.attributes) {
                if (!src && a.name == QLatin1String("src"))
                    src = &a;
            }
            if (src) {
                keepBreaks(out, view.mid(i, src->start - i));
                appendInert(out, view.mid(src->start, src->end - src->start));
                keepBreaks(out, view.mid(src->end, tag.end - src->end));
            } else {
                keepBreaks(out, span);
            }
        } else if (handler || address) {
            appendInert(out, span);
        } else if (tag.endTag && tag.name == QLatin1String("a") && droppedLinks > 0) {
            keepBreaks(out, span);
            --droppedLinks;
        } else {
            // The board's double quotes never end a value: "%22" in an
            // address, "&quot;" anywhere else in a tag.
            size_t v = 0;
            for (qsizetype k = i; k < tag.end; ++k) {
                // Moves to the attribute whose value can still hold position k. A value's closing
                // quote, at its end, counts as outside the value.
                while (v < tag.attributes.size() && tag.attributes[v].end < k)
                    ++v;
                const QChar d = in.at(k);
                if (d != UserQuote)
                    out += d;
                else if (v < tag.attributes.size() && k >= tag.attributes[v].start && k < tag.attributes[v].end &&
                         isAddress(tag.attributes[v].name))
                    out += QLatin1String("%22");
                else
                    out += QLatin1String("&quot;");
            }
            // The content of a raw-text element is copied as text, and reading resumes at its end
            // tag.
            if (!tag.endTag && holdsRawText(tag.name)) {
                const qsizetype end = rawTextEnd(in, tag.end, tag.name);
                appendText(out, view.mid(tag.end, end - tag.end));
                i = end;
                continue;
            }
        }
        i = tag.end;
    }
    QStringList result = out.split(ItemBreak);
    // Holds because every branch writes the item breaks it reads.
    Q_ASSERT(result.size() == items.size());
    return result;
}

QStringList boardLines(const QString &boardText)
{
    // A line break is appended before splitting, and each line is then escaped.
    QStringList lines = splitPage(boardText + QLatin1String("\r\n"));
    for (QString &line : lines)
        line = escapeHtml(line);
    return lines;
}

QStringList convertBoard(const QStringList &lines, const HtmlConverter::Options &options, bool &numberedListOpen,
                         const std::function<void()> &onQuotedLink)
{
    QStringList start = lines;
    PreviewHeader(start);
    IndexedPreviewPage page(start, HtmlConverter::pageFolds());
    HtmlConverter converter(page, options, numberedListOpen);
    converter.onQuotedLink = onQuotedLink;
    // Starts at the number of lines. Code, quote and list openers raise it by two each.
    converter.setProgressMax(int(lines.size()));
    while (!converter.atEnd()) {
        converter.convertLine();
        converter.nextLine();
    }
    converter.finish();
    return page.lines();
}

// Each character is written as its Windows-1252 byte when the codec gives one (a non-negative
// result), and otherwise as a numeric reference. A surrogate pair gives one reference for the
// whole code point: U+1F600 becomes "&#128512;". A lone surrogate gives its own value.
QByteArray encodePage(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text.at(k);
        const int byte = TextCodec::windows1252Byte(c);
        if (byte >= 0) {
            out += char(byte);
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && k + 1 < text.size() && text.at(k + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(k + 1));
            ++k;
        }
        out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return out;
}

} // namespace Preview
