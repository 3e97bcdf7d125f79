#pragma once

#include "markup/previewline.h"
#include "markup/previewpage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

// The rules that turn forum markup into HTML, applied line after line to the
// preview page in a fixed order (case folding, code blocks, inline tags, words,
// links and sizes, fonts and blocks, line breaks). Later rules see what earlier
// ones produced, and the page's items shift as blocks are split into lines: the
// rules always work on whatever item stands at the current index.
class HtmlConverter
{
public:
    struct Options
    {
        bool vrNews = false;              // the VRNews dialect has its own size and attribute forms
        bool imagesFromAddresses = false; // the toolbar's cbVGB: image addresses become images
    };

    // numberedListOpen is the module flag shared with the callers, who reset it.
    HtmlConverter(PreviewPage &page, const Options &options, bool &numberedListOpen);

    // Every page fold the rules may ask for, for pages that index them.
    static QList<IndexedPreviewPage::Fold> pageFolds();

    int line() const { return m_i; }
    bool atEnd() const { return m_i >= m_page.count(); }
    void convertLine(); // the rules on the current line; the index does not move
    void nextLine() { ++m_i; }
    // The closing code tag nobody reached, then the footer.
    void finish();

    int progressMax() const { return m_progressMax; }
    void setProgressMax(int value) { m_progressMax = value; }
    bool inlineTagsOn() const { return m_inlineTagsOn; }
    bool noLineBreak() const { return m_noLineBreak; }

    // Called for a line that quotes a link.
    std::function<void()> onQuotedLink;
    // Called every few tens of milliseconds while one long line converts, so
    // the windows can be kept alive.
    std::function<void()> onLongLine;

    // The texts the word rules ask the line about.
    static QStringList lineQueries();
    // Replaces the line the word rules work on; a line given here is also
    // asked again for every word, even where the text has not changed since
    // the same rule last found nothing to do (for checking against the fast one).
    void setLiteralLine(std::unique_ptr<PreviewLine> line);

private:
    QString L() const { return m_page.at(m_i); }
    void setL(const QString &s) { m_page.set(m_i, s); }
    void foldL(const QString &from, const QString &to);
    bool lHas(const QString &s) const { return L().contains(s); }

    void groupA();
    void groupB();
    void groupC();
    void wordRules(const QStringList &words);
    void groupE(const QString &w);
    void groupF();
    void groupG();
    // The word rules that depend on the line alone.
    enum Site { FileLinks, WebLinks, MailLinks, PlainLinks, NumericSizes, HexColours, SiteCount };
    bool unchangedSinceNoOp(Site site) const;
    void noteRun(Site site, quint64 before);
    bool piece(const QString &sep, int k, qsizetype &start, qsizetype &end) const;
    void pageFold(const QString &from, const QString &to);
    void linkConversion(Site site, const QString &x, const QString &r, const QString &q, const QString &c);
    void bareAddress(const QString &w);
    void plainLinkTags();
    void numericSizes();
    void hexColours();

    PreviewPage &m_page;
    Options m_options;
    bool &m_numberedListOpen;
    int m_i = 8;
    bool m_inlineTagsOn = true;
    bool m_noLineBreak = false;
    int m_progressMax = 0;
    std::unique_ptr<PreviewLine> m_line;
    bool m_remember = true;
    std::array<quint64, SiteCount> m_noOpAt{};
};

namespace Preview {

// A double quote of the board's text while the rules run: the rules tell it
// from the quotes they write themselves, so that it can never end an attribute.
inline constexpr QChar UserQuote = QChar(0xFDD0);

// The board's lines as the page receives them: split at CR, LF or CR LF, with
// "&", "<" and ">" written as character references (forums show them literally)
// and the double quote as UserQuote.
QStringList boardLines(const QString &boardText);
QString escapeHtml(const QString &line);
// A page line as it is shown while the page is built.
QString shownLine(const QString &line);
// The page's body once converted, footer included, read as a browser reads
// it (tags, comments, quoted and unquoted values): a tag holding an event
// handler ("on..."), or an href or src whose scheme is not http, https, ftp,
// mailto or news (an address without one is the page's own file: scheme),
// is made inert: a link keeps only its text, an image shows its address as
// text, any other tag is shown as text. The board's double quotes are
// written "%22" in href and src values, "&quot;" elsewhere in a tag and as
// they are in text. Keeps the item count.
QStringList secureAttributes(const QStringList &items);
// Whether an href or src value may stay a live address in the page.
bool allowedAddress(const QString &value);
// The page from the board's lines: header, converted lines, footer. Runs the
// whole conversion without waits.
QStringList convertBoard(const QStringList &boardLines, const HtmlConverter::Options &options, bool &numberedListOpen,
                         const std::function<void()> &onQuotedLink = {});
// Windows-1252 bytes; a character outside the code page becomes "&#N;".
QByteArray encodePage(const QString &text);

} // namespace Preview
