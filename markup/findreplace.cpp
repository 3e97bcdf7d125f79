#include "markup/findreplace.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

namespace TextSearch {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

namespace {

bool wholeWordAt(QStringView text, qsizetype at, qsizetype length)
{
    if (at > 0 && isWordCharacter(text.at(at - 1)))
        return false;
    const qsizetype end = at + length;
    return end >= text.size() || !isWordCharacter(text.at(end));
}

Qt::CaseSensitivity sensitivity(const Options &options)
{
    return options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

qsizetype forward(QStringView text, const QString &what, qsizetype from, const Options &options)
{
    if (what.isEmpty() || from < 0)
        return -1;
    for (qsizetype at = text.indexOf(what, from, sensitivity(options)); at >= 0;
         at = text.indexOf(what, at + 1, sensitivity(options))) {
        if (!options.wholeWord || wholeWordAt(text, at, what.size()))
            return at;
    }
    return -1;
}

qsizetype backward(QStringView text, const QString &what, qsizetype before, const Options &options)
{
    if (what.isEmpty())
        return -1;
    before = std::min(before, text.size());
    // One backward pass: the last start whose occurrence ends by `before`.
    for (qsizetype at = before - what.size(); at >= 0;) {
        at = text.lastIndexOf(what, at, sensitivity(options));
        if (at < 0)
            break;
        if (!options.wholeWord || wholeWordAt(text, at, what.size()))
            return at;
        --at;
    }
    return -1;
}

QList<qsizetype> all(QStringView text, const QString &what, const Options &options)
{
    QList<qsizetype> found;
    for (qsizetype at = forward(text, what, 0, options); at >= 0; at = forward(text, what, at + what.size(), options))
        found.append(at);
    return found;
}

qsizetype textLength(const QTextDocument *document)
{
    return document->characterCount() - 1;
}

QString textBetween(const QTextDocument *document, qsizetype from, qsizetype to)
{
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, textLength(document));
    QString out;
    if (from >= to)
        return out;
    out.reserve(to - from);
    // Blocks follow each other without a gap, each ending with its
    // paragraph break; in a text without tables that break is U+2029.
    const bool plain = document->rootFrame()->childFrames().isEmpty();
    QTextBlock block = document->findBlock(int(from));
    for (qsizetype start = block.position(); block.isValid() && start < to; block = block.next()) {
        const QString text = block.text();
        const qsizetype textEnd = start + text.size();
        const qsizetype end = start + block.length();
        if (from < textEnd)
            out += QStringView(text).mid(std::max(from, start) - start, std::min(to, textEnd) - std::max(from, start));
        for (qsizetype at = std::max(from, textEnd); at < std::min(to, end); ++at)
            out += plain ? QChar(QChar::ParagraphSeparator) : document->characterAt(int(at));
        start = end;
    }
    return out;
}

namespace {

// Stretches read at a time: small first, for the near hits of F3, then
// larger, yet small enough to stay in the processor's cache while searched.
constexpr qsizetype kFirstStretch = 4 * 1024;
constexpr qsizetype kLargestStretch = 32 * 1024;

// Calls found(at) for each occurrence from `from` on, from the left, none
// overlapping, until it returns false.
template <typename Found>
void scanForward(const QTextDocument *document, const QString &what, qsizetype from, const Options &options,
                 Found found)
{
    const qsizetype size = textLength(document);
    const qsizetype length = what.size();
    if (length == 0 || from < 0)
        return;
    qsizetype stretch = kFirstStretch;
    for (qsizetype start = from; start + length <= size;) {
        stretch = std::max(stretch, length);
        // One character on each side, for whole words.
        const qsizetype readFrom = std::max<qsizetype>(0, start - 1);
        const QString text = textBetween(document, readFrom, start + stretch + length + 1);
        const qsizetype last = start + stretch; // the last start taken from this stretch
        qsizetype next = start;
        for (qsizetype at = forward(text, what, next - readFrom, options); at >= 0 && at + readFrom <= last;
             at = forward(text, what, next - readFrom, options)) {
            if (!found(at + readFrom))
                return;
            next = at + readFrom + length;
        }
        start = std::max(last + 1, next);
        stretch = std::min(stretch * 2, kLargestStretch);
    }
}

} // namespace

qsizetype forward(const QTextDocument *document, const QString &what, qsizetype from, const Options &options)
{
    qsizetype hit = -1;
    scanForward(document, what, from, options, [&hit](qsizetype at) {
        hit = at;
        return false;
    });
    return hit;
}

qsizetype backward(const QTextDocument *document, const QString &what, qsizetype before, const Options &options)
{
    const qsizetype length = what.size();
    if (length == 0)
        return -1;
    before = std::min(before, textLength(document));
    qsizetype stretch = kFirstStretch;
    // Occurrences starting from `first` on and ending by `before`, nearest first.
    while (before - length >= 0) {
        stretch = std::max(stretch, 2 * length);
        const qsizetype first = std::max<qsizetype>(0, before - stretch);
        const qsizetype readFrom = std::max<qsizetype>(0, first - 1);
        const QString text = textBetween(document, readFrom, before + 1);
        // The last one, found going forward: a search backwards ignoring case
        // costs twice as much.
        qsizetype nearest = -1;
        for (qsizetype at = forward(text, what, first - readFrom, options); at >= 0 && at + readFrom + length <= before;
             at = forward(text, what, at + 1, options))
            nearest = at + readFrom;
        if (nearest >= 0)
            return nearest;
        if (first == 0)
            return -1;
        // Next, the occurrences that start before `first`.
        before = first - 1 + length;
        stretch = std::min(stretch * 2, kLargestStretch);
    }
    return -1;
}

QList<qsizetype> all(const QTextDocument *document, const QString &what, const Options &options)
{
    QList<qsizetype> found;
    scanForward(document, what, 0, options, [&found](qsizetype at) {
        found.append(at);
        return true;
    });
    return found;
}

} // namespace TextSearch

FindReplaceDialog::FindReplaceDialog(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setupUi(this);
    setModal(false);
    const bool replace = kind == Kind::Replace;
    setObjectName(replace ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(replace ? QStringLiteral("Remplacer") : QStringLiteral("Rechercher"));
    lblReplace->setVisible(replace);
    editReplace->setVisible(replace);
    btnReplace->setVisible(replace);
    btnReplaceAll->setVisible(replace);
    // The replace dialog searches in the direction chosen in the find dialog.
    gbDirection->setVisible(!replace);
    connect(editFind, &QLineEdit::textChanged, this, &FindReplaceDialog::updateButtons);
    connect(btnFindNext, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(btnReplace, &QPushButton::clicked, this, &FindReplaceDialog::replaceOne);
    connect(btnReplaceAll, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    updateButtons();
    adjustSize();
}

TextSearch::Options FindReplaceDialog::options() const
{
    TextSearch::Options o;
    o.matchCase = cbMatchCase->isChecked();
    o.wholeWord = cbWholeWord->isChecked();
    return o;
}

void FindReplaceDialog::updateButtons()
{
    const bool any = !editFind->text().isEmpty();
    btnFindNext->setEnabled(any);
    btnReplace->setEnabled(any);
    btnReplaceAll->setEnabled(any);
}
