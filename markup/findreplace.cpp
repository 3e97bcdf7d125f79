#include "markup/findreplace.h"

#include "controls/boardtext.h"
#include "platform/desktop.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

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

// Every unit of the Basic Multilingual Plane case-folded, as QString's
// searches ignoring case fold it. A surrogate stays as it is: it only ever
// meets another surrogate, and a text searched for with one in it is left to
// QString's own search.
const char16_t *foldedUnits()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        std::unique_ptr<char16_t[]> units(new char16_t[0x10000]);
        for (char32_t c = 0; c < 0x10000; ++c)
            units[c] = QChar::isSurrogate(c) ? char16_t(c) : char16_t(QChar::toCaseFolded(c));
        return units;
    }();
    return table.get();
}

// Finds what QStringView's searches find. Ignoring case, they fold each unit
// through Unicode's tables as they go, which costs tens of milliseconds on a
// long text, searching up twice that: here units are folded through a table,
// and a window that does not match moves on by Horspool's rule, both ways,
// the skips kept by the low byte of the folded unit.
class Finder
{
public:
    Finder(const QString &what, const Options &options) : m_what(what), m_options(options)
    {
        const qsizetype n = what.size();
        m_folding =
            !options.matchCase && std::none_of(what.begin(), what.end(), [](QChar c) { return c.isSurrogate(); });
        if (!m_folding)
            return;
        const char16_t *fold = foldedUnits();
        m_folded.resize(n);
        for (qsizetype i = 0; i < n; ++i)
            m_folded[i] = fold[what.at(i).unicode()];
        m_skipRight.fill(n);
        m_skipLeft.fill(n);
        for (qsizetype i = 0; i + 1 < n; ++i)
            m_skipRight[m_folded[i] & 0xff] = n - 1 - i;
        for (qsizetype i = n - 1; i > 0; --i)
            m_skipLeft[m_folded[i] & 0xff] = i;
    }

    // The first occurrence starting at or after from, or -1.
    qsizetype next(QStringView text, qsizetype from) const
    {
        for (qsizetype at = nextAny(text, from); at >= 0; at = nextAny(text, at + 1)) {
            if (!m_options.wholeWord || wholeWordAt(text, at, m_what.size()))
                return at;
        }
        return -1;
    }

    // The last occurrence starting at or before last, or -1.
    qsizetype previous(QStringView text, qsizetype last) const
    {
        for (qsizetype at = previousAny(text, last); at >= 0; at = previousAny(text, at - 1)) {
            if (!m_options.wholeWord || wholeWordAt(text, at, m_what.size()))
                return at;
        }
        return -1;
    }

private:
    Qt::CaseSensitivity sensitivity() const { return m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive; }

    bool foldedMatch(const char16_t *units) const
    {
        const char16_t *fold = foldedUnits();
        for (qsizetype i = 0; i < m_what.size(); ++i) {
            if (fold[units[i]] != m_folded[i])
                return false;
        }
        return true;
    }

    qsizetype nextAny(QStringView text, qsizetype from) const
    {
        if (!m_folding)
            return text.indexOf(m_what, from, sensitivity());
        const char16_t *fold = foldedUnits();
        const char16_t *units = text.utf16();
        const qsizetype n = m_what.size();
        const char16_t last = m_folded[n - 1];
        for (qsizetype at = from; at <= text.size() - n;) {
            const char16_t c = fold[units[at + n - 1]];
            if (c == last && foldedMatch(units + at))
                return at;
            at += m_skipRight[c & 0xff];
        }
        return -1;
    }

    qsizetype previousAny(QStringView text, qsizetype last) const
    {
        // QStringView reads a negative start as counted from the end.
        if (last < 0)
            return -1;
        if (!m_folding)
            return text.lastIndexOf(m_what, last, sensitivity());
        const char16_t *fold = foldedUnits();
        const char16_t *units = text.utf16();
        const char16_t first = m_folded[0];
        for (qsizetype at = std::min(last, text.size() - m_what.size()); at >= 0;) {
            const char16_t c = fold[units[at]];
            if (c == first && foldedMatch(units + at))
                return at;
            at -= m_skipLeft[c & 0xff];
        }
        return -1;
    }

    QString m_what;
    Options m_options;
    bool m_folding = false;
    std::u16string m_folded;
    // How far a window may move when the unit at its far end folds to one
    // with this low byte.
    std::array<qsizetype, 256> m_skipRight{};
    std::array<qsizetype, 256> m_skipLeft{};
};

} // namespace

qsizetype forward(QStringView text, const QString &what, qsizetype from, const Options &options)
{
    if (what.isEmpty() || from < 0)
        return -1;
    return Finder(what, options).next(text, from);
}

qsizetype backward(QStringView text, const QString &what, qsizetype before, const Options &options)
{
    if (what.isEmpty())
        return -1;
    // One backward pass: the last start whose occurrence ends by `before`.
    return Finder(what, options).previous(text, std::min(before, text.size()) - what.size());
}

QList<qsizetype> all(QStringView text, const QString &what, const Options &options)
{
    QList<qsizetype> found;
    if (what.isEmpty())
        return found;
    const Finder finder(what, options);
    for (qsizetype at = finder.next(text, 0); at >= 0; at = finder.next(text, at + what.size()))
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

namespace {

const QString StartReached = QStringLiteral("Début du texte atteint à la recherche de l'occurrence \"%1\"");
const QString EndReached = QStringLiteral(
    "Fin du texte atteinte à la recherche de l'occurrence  \"%1\" \r\nDésirez-vous poursuivre cette recherche en "
    "début de texte ?");

void selectIn(QTextEdit *editor, qsizetype from, qsizetype length)
{
    QTextCursor c = editor->textCursor();
    const qsizetype end = textLength(editor->document());
    c.setPosition(int(std::min(from, end)));
    c.setPosition(int(std::min(from + length, end)), QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
}

} // namespace

void findNext(QTextEdit *editor, const QString &what, bool down, const Options &options, const WrapAround &wrap)
{
    QTextDocument *text = editor->document();
    const QTextCursor current = editor->textCursor();
    const qsizetype start = down ? current.selectionEnd() : current.selectionStart();
    // Upwards: the nearest occurrence that ends at or before the selection.
    const qsizetype hit = down ? forward(text, what, start, options) : backward(text, what, start, options);
    if (hit >= 0) {
        editor->setFocus();
        selectIn(editor, hit, what.size());
        editor->ensureCursorVisible();
        return;
    }
    Desktop::beep(Desktop::Beep::Asterisk);
    QWidget *window = editor->window();
    if (start == 0) {
        Desktop::messageBox(window, StartReached.arg(what), QStringLiteral("Pastelmoirine"));
        return;
    }
    if (Desktop::messageBox(window, EndReached.arg(what), wrap.questionTitle, Desktop::Buttons::YesNo,
                            Desktop::Icon::Information) == Desktop::IdYes) {
        // The user searches again to go on.
        editor->setFocus();
        selectIn(editor, 0, wrap.selectAtStart ? what.size() : 0);
        editor->ensureCursorVisible();
    } else {
        editor->setFocus();
        selectIn(editor, current.selectionStart(), what.size());
    }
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
