#include "markup/findreplace.h"

#include "controls/boardtext.h"

#include <QTextDocument>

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

// The document's text copy is searched whole: reading the text back from the
// document would cost more than the search itself.
qsizetype forward(QTextDocument *document, const QString &what, qsizetype from, const Options &options)
{
    return forward(BoardText::of(document)->view(), what, from, options);
}

qsizetype backward(QTextDocument *document, const QString &what, qsizetype before, const Options &options)
{
    return backward(BoardText::of(document)->view(), what, before, options);
}

QList<qsizetype> all(QTextDocument *document, const QString &what, const Options &options)
{
    return all(BoardText::of(document)->view(), what, options);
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
