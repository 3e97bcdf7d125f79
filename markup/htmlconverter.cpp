#include "markup/htmlconverter.h"

#include "markup/previewblocks.h"
#include "markup/previewstrings.h"
#include "platform/textcodec.h"

#include <QRegularExpression>

using namespace PreviewText;

namespace {

using Pair = std::pair<QLatin1String, QLatin1String>;

// Spellings folded to lower case over the whole page before every line.
const QLatin1String kCaseFolds[] = {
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
// VRNews quotes its attribute values.
const Pair kVrNewsFolds[] = {
    {QLatin1String("[color='"), QLatin1String("[color=")},
    {QLatin1String("[font='"), QLatin1String("[font=")},
    {QLatin1String("']"), QLatin1String("]")},
    {QLatin1String("[size='"), QLatin1String("[size=")},
};
const QLatin1String kLateCaseFolds[] = {
    QLatin1String("[/color]"), QLatin1String("<li>"),          QLatin1String("[email]"),
    QLatin1String("[/email]"), QLatin1String("</blockquote>"),
};

const Pair kInlineLineFolds[] = {
    {QLatin1String("[b]"), QLatin1String("<b>")}, {QLatin1String("[/b]"), QLatin1String("</b>")},
    {QLatin1String("[i]"), QLatin1String("<i>")}, {QLatin1String("[/i]"), QLatin1String("</i>")},
    {QLatin1String("[u]"), QLatin1String("<u>")}, {QLatin1String("[/u]"), QLatin1String("</u>")},
    {QLatin1String("[s]"), QLatin1String("<u>")}, {QLatin1String("[/s]"), QLatin1String("</u>")},
};
const Pair kInlinePageFolds[] = {
    {QLatin1String("[strike]"), QLatin1String("<strike>")},
    {QLatin1String("[/strike]"), QLatin1String("</strike>")},
    {QLatin1String("[center]"), QLatin1String("<$>")},
    {QLatin1String("[/center]"), QLatin1String("</$>")},
};

const Pair kNamedSizes[] = {
    {QLatin1String("[size=xx-small]"), QLatin1String("<span style=\"font-size:8pt;\">")},
    {QLatin1String("[size=x-small]"), QLatin1String("<span style=\"font-size:9pt;\">")},
    {QLatin1String("[size=small]"), QLatin1String("<span style=\"font-size:11pt;\">")},
    {QLatin1String("[size=medium]"), QLatin1String("<span style=\"font-size:12pt;\">")},
    {QLatin1String("[size=large]"), QLatin1String("<span style=\"font-size:14pt;\">")},
    {QLatin1String("[size=x-large]"), QLatin1String("<span style=\"font-size:16pt;\">")},
    {QLatin1String("[size=xx-large]"), QLatin1String("<span style=\"font-size:20pt;\">")},
};

const QLatin1String kFontFaces[] = {
    QLatin1String("Arial"),           QLatin1String("MS Sans Serif"),  QLatin1String("Tahoma"),
    QLatin1String("Book Antiqua"),    QLatin1String("Comic Sans MS"),  QLatin1String("Courier New"),
    QLatin1String("Lucida Console"),  QLatin1String("Times New Roman"), QLatin1String("Verdana"),
};

const Pair kColoursAndSizes[] = {
    {QLatin1String("[color=blue]"), QLatin1String("<font color=\"blue\">")},
    {QLatin1String("[color=red]"), QLatin1String("<font color=\"red\">")},
    {QLatin1String("[color=green]"), QLatin1String("<font color=\"green\">")},
    {QLatin1String("[color=yellow]"), QLatin1String("<font color=\"yellow\">")},
    {QLatin1String("[color=brown]"), QLatin1String("<font color=\"brown\">")},
    {QLatin1String("[/color]"), QLatin1String("</font>")},
    {QLatin1String("\"font-size:\"1\"pt;\">"), QLatin1String("\"font-size:7pt;\">")},
    {QLatin1String("\"font-size:\"2\"pt;\">"), QLatin1String("\"font-size:8pt;\">")},
    {QLatin1String("\"font-size:\"3\"pt;\">"), QLatin1String("\"font-size:12pt;\">")},
    {QLatin1String("\"font-size:\"4\"pt;\">"), QLatin1String("\"font-size:18pt;\">")},
    {QLatin1String("\"font-size:\"5\"pt;\">"), QLatin1String("\"font-size:22pt;\">")},
    {QLatin1String("\"font-size:\"6\"pt;\">"), QLatin1String("\"font-size:24pt;\">")},
    {QLatin1String("\"font-size:\"7\"pt;\">"), QLatin1String("\"font-size:28pt;\">")},
    {QLatin1String("[/size]"), QLatin1String("</span>")},
    {QLatin1String("[img]"), QLatin1String("<img src=\"")},
};

const Pair kBlocks[] = {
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
const Pair kBreakCleanUp[] = {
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

const QLatin1String kImageExtensions[] = {
    QLatin1String(".bmp"),  QLatin1String(".BMP"), QLatin1String(".gif"), QLatin1String(".GIF"),
    QLatin1String(".jpg"),  QLatin1String(".JPG"), QLatin1String(".jpeg"), QLatin1String(".JPEG"),
    QLatin1String(".ico"),  QLatin1String(".ICO"), QLatin1String(".png"), QLatin1String(".PNG"),
};
// Markup that stays outside a bare address's link, front and back.
const Pair kCarriedMarkup[] = {
    {QLatin1String("<b>"), QLatin1String("</b>")},
    {QLatin1String("<i>"), QLatin1String("</i>")},
    {QLatin1String("<u>"), QLatin1String("</u>")},
    {QLatin1String("<strike>"), QLatin1String("</strike>")},
    {QLatin1String("<$>"), QLatin1String("</$>")},
};
const QLatin1String kStrippedFromAddress[] = {
    QLatin1String("<b>"), QLatin1String("</b>"), QLatin1String("<i>"),   QLatin1String("</i>"),
    QLatin1String("<u>"), QLatin1String("</u>"), QLatin1String("<$>"),   QLatin1String("</$>"),
    QLatin1String("[url]"), QLatin1String("[/url]"),
};

const QLatin1String kTargetBlank("\" target=\"_blank\">");

QString fontTag(QLatin1String face)
{
    return QLatin1String("[font=") + face + QLatin1Char(']');
}
QString fontHtml(QLatin1String face)
{
    return QLatin1String("<font face=\"") + face + QLatin1String("\">");
}

bool holdsImageExtension(const QString &s)
{
    for (QLatin1String ext : kImageExtensions) {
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

bool endsWithUnit(const QString &value)
{
    return value.endsWith(QLatin1String("pt"), Qt::CaseInsensitive)
        || value.endsWith(QLatin1String("px"), Qt::CaseInsensitive);
}

} // namespace

HtmlConverter::HtmlConverter(PreviewPage &page, const Options &options, bool &numberedListOpen)
    : m_page(page), m_options(options), m_numberedListOpen(numberedListOpen)
{
}

QList<IndexedPreviewPage::Fold> HtmlConverter::pageFolds()
{
    QList<IndexedPreviewPage::Fold> folds;
    for (QLatin1String t : kCaseFolds)
        folds.append({t, t});
    for (const Pair &p : kVrNewsFolds)
        folds.append({p.first, p.second});
    for (QLatin1String t : kLateCaseFolds)
        folds.append({t, t});
    for (const Pair &p : kInlinePageFolds)
        folds.append({p.first, p.second});
    folds.append({QStringLiteral("[img]"), QString()});
    folds.append({QStringLiteral("[/img]"), QString()});
    for (QLatin1String face : kFontFaces)
        folds.append({fontTag(face), fontHtml(face)});
    return folds;
}

void HtmlConverter::foldL(const QString &from, const QString &to)
{
    const QString l = L();
    if (foldChanges(l, from, to))
        setL(fold(l, from, to));
}

void HtmlConverter::convertLine()
{
    groupA();
    groupB();
    if (m_inlineTagsOn)
        groupC();
    const QStringList wordList = words(L());
    for (const QString &w : wordList)
        groupE(w);
    groupF();
    groupG();
}

void HtmlConverter::groupA()
{
    for (QLatin1String t : kCaseFolds)
        m_page.foldAll(t, t);
    if (m_options.vrNews) {
        for (const Pair &p : kVrNewsFolds)
            m_page.foldAll(p.first, p.second);
    }
    for (QLatin1String t : kLateCaseFolds)
        m_page.foldAll(t, t);
}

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
    if (prev >= 0 && prev < m_page.count() && m_page.at(prev).contains(QLatin1String("[/code]"))) {
        m_noLineBreak = false;
        m_page.set(prev, fold(m_page.at(prev), QStringLiteral("[/code]"), QStringLiteral("\r\n</pre>"))
                             + QLatin1String("\r\n</ul>"));
        m_inlineTagsOn = true;
    }
}

void HtmlConverter::groupC()
{
    for (const Pair &p : kInlineLineFolds)
        foldL(p.first, p.second);
    for (const Pair &p : kInlinePageFolds)
        m_page.foldAll(p.first, p.second);
}

void HtmlConverter::groupE(const QString &w)
{
    const bool vrn = m_options.vrNews;
    // E1 file links
    if (lHas(QStringLiteral("[url=file:///")))
        linkConversion(QStringLiteral("[url=file:///"), QStringLiteral("\">"), QStringLiteral("<a href=\"file:///"),
                       QStringLiteral("[url=file:///<a href=\"file:///"));
    // E2
    if (vrn) {
        if (lHas(QStringLiteral("[url='http://")))
            foldL(QStringLiteral("[url='http://"), QStringLiteral("[url=http://"));
        if (lHas(QStringLiteral("'\" target=\"_blank\">")))
            foldL(QStringLiteral("'\" target=\"_blank\">"), kTargetBlank);
    }
    // E3 web links, else a bare address
    if (lHas(QStringLiteral("[url=http://")))
        linkConversion(QStringLiteral("[url=http://"), kTargetBlank, QStringLiteral("<a href=\"http://"),
                       QStringLiteral("[url=http://<a href=\"http://"));
    else
        bareAddress(w);
    // E4 mail links
    if (lHas(QStringLiteral("@")) && lHas(QStringLiteral("[url=")))
        linkConversion(QStringLiteral("[url="), QStringLiteral("\">"), QStringLiteral("<a href=\"mailto:"),
                       QStringLiteral("[url=<a href=\"mailto:"));
    // E5
    if (!vrn && lHas(QStringLiteral("[email="))) {
        foldL(QStringLiteral("[email="), QStringLiteral("<a href=\"mailto:"));
        foldL(QStringLiteral("[/email]"), QStringLiteral("</a>"));
        foldL(QStringLiteral("]"), QStringLiteral("\">"));
    }
    if (vrn) {
        // E6
        if (lHas(QStringLiteral("mailto:'"))) {
            foldL(QStringLiteral("mailto:'"), QString());
            foldL(QStringLiteral("'\">"), QStringLiteral("\">"));
        }
        // E7
        if (lHas(QStringLiteral("[url='"))) {
            foldL(QStringLiteral("[url='"), QStringLiteral("[url="));
            foldL(QStringLiteral("']"), QStringLiteral("]"));
        }
    }
    // E8
    if (lHas(QStringLiteral("[url]")))
        plainLinkTags();
    // E9
    for (const Pair &p : kNamedSizes) {
        if (w.contains(p.first) && lHas(p.first))
            foldL(p.first, p.second);
    }
    // E10
    if (w.contains(QLatin1String("[size=")))
        numericSizes();
    // E11
    if (vrn && lHas(QStringLiteral("[color=")) && lHas(QStringLiteral("']")))
        foldL(QStringLiteral("']"), QStringLiteral("]"));
    // E12
    if (w.contains(QLatin1String("[color=#")))
        hexColours();
}

void HtmlConverter::linkConversion(const QString &x, const QString &r, const QString &q, const QString &c)
{
    const int n = CountOccurrences(x, L());
    for (int k = 1; k <= n; ++k) {
        const QString p = NthPiece(x, L(), k);
        const QString t = trimLeft(p);
        if (!t.contains(QLatin1String("[/url]")))
            continue;
        const QString a = t.left(p.indexOf(QLatin1String("[/url]")));
        const QString b = q + fold(a, QStringLiteral("]"), r) + QLatin1String("</a>");
        foldL(a, b);
        foldL(c, q);
        foldL(QStringLiteral("</a>[/url]"), QStringLiteral("</a>"));
    }
}

void HtmlConverter::bareAddress(const QString &w)
{
    if (!w.contains(QLatin1String("http://")) && !w.contains(QLatin1String("file:///")))
        return;
    // Image addresses do not become links.
    const QString v = holdsImageExtension(w) ? QString() : w;
    QString u = v;
    for (QLatin1String m : kStrippedFromAddress)
        u = fold(u, m, QString());
    QString h = QLatin1String(" <a href=\"") + u + kTargetBlank + u + QLatin1String("</a> ");
    for (const Pair &m : kCarriedMarkup) {
        if (v.contains(m.first))
            h = m.first + h;
        if (v.contains(m.second))
            h += m.second;
    }
    if (v.isEmpty())
        h.clear();
    if (w.startsWith(QLatin1String("http://")))
        setL(QLatin1Char(' ') + L());
    {
        const QString l = L();
        QString next = foldFirst(l, QLatin1Char(' ') + v, QLatin1Char(' ') + h);
        next = foldFirst(next, v + QLatin1Char(' '), h + QLatin1Char(' '));
        if (next != l)
            setL(next);
    }
    if (m_options.imagesFromAddresses) {
        m_page.foldAll(QStringLiteral("[img]"), QString());
        m_page.foldAll(QStringLiteral("[/img]"), QString());
        if (holdsImageExtension(w))
            foldL(w, QLatin1String("<img src=\"") + w + ImageAltTail());
    }
}

void HtmlConverter::plainLinkTags()
{
    const QString tag = QStringLiteral("[url]");
    const int n = CountOccurrences(tag, L());
    for (int k = 1; k <= n; ++k) {
        const QString p = NthPiece(tag, L(), k);
        const QString t = trimLeft(p);
        const QString a = t.contains(QLatin1String("[/url]")) ? t.left(p.indexOf(QLatin1String("[/url]"))) : p;
        const bool schemed = hasScheme(a);
        const QString h = (schemed ? QStringLiteral("<a href=\"") : QStringLiteral("<a href=\"http://")) + a
            + kTargetBlank + a + QLatin1String("</a>");
        if (L().startsWith(tag))
            foldL(a, h);
        {
            const QString l = L();
            const QString next = foldFirst(l, QLatin1Char(' ') + a, QLatin1Char(' ') + h);
            if (next != l)
                setL(next);
        }
        foldL(QStringLiteral("[url]<a href=\"http://"), QStringLiteral("<a href=\"http://"));
        if (schemed)
            foldL(tag + h, h);
        foldL(QStringLiteral("</a>[/url]"), QStringLiteral("</a>"));
    }
}

void HtmlConverter::numericSizes()
{
    const QString tag = QStringLiteral("[size=");
    const int n = CountOccurrences(tag, L());
    for (int k = 1; k <= n; ++k) {
        const QString p = NthPiece(tag, L(), k);
        const QString f = p.left(4);
        const QString t = trimLeft(f);
        if (!t.contains(QLatin1Char(']')))
            continue;
        const QString value = t.left(f.indexOf(QLatin1Char(']')));
        // A value that already carries its unit ("[size=9pt]") gets no second one.
        const QString unit = endsWithUnit(value) ? QStringLiteral(";\">")
                                                 : (m_options.vrNews ? QStringLiteral("px;\">") : QStringLiteral("pt;\">"));
        foldL(tag + value + QLatin1Char(']'), QLatin1String("<span style=\"font-size:") + value + unit);
    }
}

void HtmlConverter::hexColours()
{
    const QString tag = QStringLiteral("[color=#");
    const int n = CountOccurrences(tag, L());
    for (int k = 1; k <= n; ++k) {
        const QString p = NthPiece(tag, L(), k);
        const QString f = p.left(8);
        const QString t = trimLeft(f);
        if (!t.contains(QLatin1Char(']')))
            continue;
        const QString value = t.left(f.indexOf(QLatin1Char(']')));
        foldL(tag + value + QLatin1Char(']'), QLatin1String("<font color=\"#") + value + QLatin1String("\">"));
    }
}

void HtmlConverter::groupF()
{
    for (QLatin1String face : kFontFaces)
        m_page.foldAll(fontTag(face), fontHtml(face));
    foldL(QStringLiteral("[/font]"), QStringLiteral("</font>"));

    for (const Pair &p : kColoursAndSizes) {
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

    if (lHas(QStringLiteral("[quote][url=")) && onQuotedLink)
        onQuotedLink();

    if (lHas(QStringLiteral("[quote]"))) {
        m_progressMax += 2;
        foldL(QStringLiteral("[quote]"), QuoteBlockOpen());
    }
    if (lHas(QStringLiteral("[/quote]")))
        foldL(QStringLiteral("[/quote]"), QuoteBlockClose());
    for (const Pair &p : kBlocks) {
        if (lHas(p.first))
            foldL(p.first, p.second);
    }
    const QString divLeft = QStringLiteral("\r\n    <div align=\"left\">");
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
    if (lHas(QStringLiteral("<li>")))
        setL(L() + QLatin1String("</li>"));
    if (lHas(QStringLiteral("[/*]")))
        foldL(QStringLiteral("[/*]"), QStringLiteral("</li>"));
    if (lHas(QStringLiteral("[/list]")))
        foldL(QStringLiteral("[/list]"), m_numberedListOpen ? QStringLiteral("    </div>\r\n</ol>")
                                                            : QStringLiteral("    </div>\r\n</ul>"));
    if (lHas(QStringLiteral("[/li]")))
        foldL(QStringLiteral("[/li]"), QString());
    if (lHas(QStringLiteral("[li]")))
        foldL(QStringLiteral("[li]"), QStringLiteral(" <li>"));
}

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
    if (lHas(QStringLiteral("</blockquote>")))
        foldL(QStringLiteral("<br>"), QString());
    for (const Pair &p : kBreakCleanUp)
        foldL(p.first, p.second);
    if (lHas(opener)) {
        if (L().size() > 310) {
            setL(L() + QLatin1String("<br>"));
            foldL(QStringLiteral("<br><br>"), QStringLiteral("<br>"));
        }
        foldL(QStringLiteral("</ul><br>"), QStringLiteral("</ul>"));
    }
}

void HtmlConverter::finish()
{
    // A closing code tag on the last line is never reached by the one-line-late rule.
    if (m_page.textContains(QStringLiteral("[/code]")))
        m_page.foldAll(QStringLiteral("[/code]"), QStringLiteral("\r\n</pre>\r\n</ul>"));
    m_page.append(PreviewFooter());
}

namespace Preview {

QString escapeHtml(const QString &line)
{
    QString out;
    out.reserve(line.size());
    for (QChar c : line) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

QStringList boardLines(const QString &boardText)
{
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
    converter.setProgressMax(int(lines.size()));
    while (!converter.atEnd()) {
        converter.convertLine();
        converter.nextLine();
    }
    converter.finish();
    return page.lines();
}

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
