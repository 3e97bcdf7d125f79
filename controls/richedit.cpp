#include "controls/richedit.h"

#include "controls/linelayout.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <memory>
#include <utility>

namespace {

// What counts as a link: a known scheme followed by anything up to a blank,
// or an address beginning with "www.". Square brackets end a link too, as
// forum tags such as [url]...[/url] usually stand right against it.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression re(
        QStringLiteral("(?<![\\w@.])(?:(?:https?|ftp|file|mailto|news|nntp|telnet|gopher|wais|prospero):"
                       "[^\\s<>\"\\[\\]]+|www\\.[^\\s<>\"\\[\\]]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

bool isTrailingPunctuation(QChar c)
{
    return QStringLiteral(".,;:!?'").contains(c);
}

QList<QTextLayout::FormatRange> linkFormats(const QString &text)
{
    static const QTextCharFormat look = [] {
        QTextCharFormat f;
        f.setForeground(QColor(0, 0, 255));
        f.setFontUnderline(true);
        return f;
    }();
    QList<QTextLayout::FormatRange> formats;
    for (const auto &[start, length] : TRichEdit::findLinks(text))
        formats.append({start, length, look});
    return formats;
}

bool laidOut(const QTextBlock &block)
{
    return !block.isVisible() || block.layout()->lineCount() > 0;
}

// Qt's rich-text layout lays a large document out in the background, a few
// pages at a time. A change made while that pass is under way ends it: the
// paragraphs it had not reached are left without lines, take no room (the end
// of the document never shows) and are walked again at every later change.
// After such a change the pass starts again from the top, as it does for a
// document given whole, so that the key itself costs no more than the change.
void keepLayoutPassWhole(QTextDocument *doc)
{
    static const QString name = QStringLiteral("layoutPassKeeper");
    if (doc->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *keeper = new QObject(doc);
    keeper->setObjectName(name);
    auto underWay = std::make_shared<bool>(false);
    QObject::connect(doc, &QTextDocument::contentsChange, keeper, [doc, underWay](int from, int, int added) {
        // A document given whole starts a pass of its own.
        const bool whole = from == 0 && added >= doc->characterCount() - 1;
        *underWay = !whole && !doc->pageSize().isNull() && !laidOut(doc->lastBlock()) &&
                    !qobject_cast<LineLayout *>(doc->documentLayout());
    });
    QObject::connect(doc, &QTextDocument::contentsChanged, keeper, [doc, underWay] {
        if (std::exchange(*underWay, false) && !laidOut(doc->lastBlock()))
            doc->setPageSize(doc->pageSize());
    });
}

bool matchesProgramShortcut(QKeyEvent *e)
{
    return e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::Copy) ||
           e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::SelectAll);
}

} // namespace

// Shows detected links as links (blue, underlined) without changing the
// document's own formatting, one block at a time as the text changes. Only
// for the rich-text layout: the line layout finds them itself, for the lines
// it shows.
class LinkHighlighter : public QSyntaxHighlighter
{
public:
    explicit LinkHighlighter(QTextDocument *doc) : QSyntaxHighlighter(doc) {}

protected:
    void highlightBlock(const QString &text) override
    {
        for (const QTextLayout::FormatRange &link : linkFormats(text))
            setFormat(link.start, link.length, link.format);
    }
};

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(false);
    setMouseTracking(true);
    updateLayout();
    // A new document (setDocument) must be laid out and watched too.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (m_laidOut != document())
            updateLayout();
    });
}

TRichEdit::~TRichEdit()
{
    // The highlighter belongs to the document, which may outlive the control.
    delete m_links;
}

void TRichEdit::setLineLayoutForPlainText(bool on)
{
    m_lineLayout = on;
    updateLayout();
}

void TRichEdit::updateLayout()
{
    QTextDocument *doc = document();
    m_laidOut = doc;
    const bool lines = m_lineLayout && m_plainText;
    if (lines == (qobject_cast<LineLayout *>(doc->documentLayout()) != nullptr)) {
        // The layout stands; the highlighter follows the document.
        if (m_links && (lines || m_links->document() != doc))
            delete m_links;
        if (!lines && !m_links)
            m_links = new LinkHighlighter(doc);
        if (!lines)
            keepLayoutPassWhole(doc);
        return;
    }
    const int caretWidth = cursorWidth();
    if (lines) {
        // The highlighter goes first: leaving, it visits every block's
        // layout, which the new layout is about to drop anyway.
        delete m_links;
        auto *layout = new LineLayout(doc);
        layout->setDecoration(linkFormats);
        doc->setDocumentLayout(layout);
    } else {
        delete m_links;
        // Without a layout of its own, the document makes its rich-text one
        // again. The highlighter comes after it: a new layout drops every
        // block's highlighting.
        doc->setDocumentLayout(nullptr);
        if (doc->isEmpty()) {
            m_links = new LinkHighlighter(doc);
        } else {
            // The rich-text layout would lay the text out again at every block
            // the highlighting changes, unless the page has no size: it lays it
            // out once, when the page gets its size back.
            const QSizeF page = doc->pageSize();
            doc->setPageSize(QSizeF(0, 0));
            m_links = new LinkHighlighter(doc);
            m_links->rehighlight();
            doc->setPageSize(page);
        }
        keepLayoutPassWhole(doc);
    }
    setCursorWidth(caretWidth);
}

void TRichEdit::setEditKeysToProgram(bool on)
{
    m_editKeysToProgram = on;
    setUndoRedoEnabled(!on);
}

void TRichEdit::setPlainTextMode(bool on)
{
    m_plainText = on;
    setAcceptRichText(!on);
    updateLayout();
}

QColor TRichEdit::color() const
{
    return palette().color(QPalette::Base);
}

void TRichEdit::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

QColor TRichEdit::fontColor() const
{
    return palette().color(QPalette::Text);
}

void TRichEdit::setFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

bool TRichEdit::isModified() const
{
    return document()->isModified();
}

void TRichEdit::setModified(bool modified)
{
    document()->setModified(modified);
}

bool TRichEdit::wordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit::setWordWrap(bool on)
{
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TRichEdit::setScrollBars(ScrollBars bars)
{
    m_scrollBars = bars;
    const bool h = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool v = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TRichEdit::selStart() const
{
    return textCursor().selectionStart();
}

int TRichEdit::selLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

QPoint TRichEdit::caretPos() const
{
    const QTextCursor c = textCursor();
    return QPoint(c.positionInBlock(), c.blockNumber());
}

int TRichEdit::lineCount() const
{
    const QTextDocument *doc = document();
    if (doc->isEmpty())
        return 0;
    // A final line break ends the last line; it opens no new one.
    const int blocks = doc->blockCount();
    return blocks > 1 && doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

QList<QPair<int, int>> TRichEdit::findLinks(const QString &line)
{
    QList<QPair<int, int>> links;
    auto it = linkPattern().globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        QString link = m.captured();
        // Punctuation that ends a sentence, and a closing bracket without its
        // opening one, belong to the text around the link.
        for (;;) {
            if (!link.isEmpty() && isTrailingPunctuation(link.back()))
                link.chop(1);
            else if (link.endsWith(QLatin1Char(')')) && link.count(QLatin1Char('(')) < link.count(QLatin1Char(')')))
                link.chop(1);
            else
                break;
        }
        // A scheme alone is no link.
        if (link.endsWith(QLatin1Char(':')) || link.size() <= 4)
            continue;
        links.append({int(m.capturedStart()), int(link.size())});
    }
    return links;
}

QString TRichEdit::linkAt(const QPoint &viewportPos, int *start, int *length) const
{
    const QTextCursor c = cursorForPosition(viewportPos);
    const QTextBlock block = c.block();
    if (!block.isValid())
        return {};
    // cursorForPosition gives the nearest gap between characters; the point
    // must lie over the link's text itself.
    const QRect caret = cursorRect(c);
    const int inBlock = c.positionInBlock() - (viewportPos.x() < caret.x() ? 1 : 0);
    const QString text = block.text();
    for (const auto &[s, n] : findLinks(text)) {
        if (inBlock >= s && inBlock < s + n) {
            if (viewportPos.y() < caret.top() || viewportPos.y() > caret.bottom())
                return {};
            if (start)
                *start = block.position() + s;
            if (length)
                *length = n;
            return text.mid(s, n);
        }
    }
    return {};
}

bool TRichEdit::event(QEvent *e)
{
    // The program's commands own the editing shortcuts: Qt's own handling of
    // them would bypass the undo ring and the paste rules.
    if (m_editKeysToProgram && e->type() == QEvent::ShortcutOverride &&
        matchesProgramShortcut(static_cast<QKeyEvent *>(e))) {
        e->ignore();
        return true;
    }
    return QTextEdit::event(e);
}

void TRichEdit::keyPressEvent(QKeyEvent *e)
{
    if (m_editKeysToProgram && matchesProgramShortcut(e)) {
        e->ignore();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void TRichEdit::mouseMoveEvent(QMouseEvent *e)
{
    QTextEdit::mouseMoveEvent(e);
    if (e->buttons() == Qt::NoButton)
        viewport()->setCursor(linkAt(e->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

TRichEditEx::TRichEditEx(QWidget *parent) : TRichEdit(parent)
{
}

void TRichEditEx::mouseReleaseEvent(QMouseEvent *e)
{
    TRichEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) {
        const QString link = linkAt(e->position().toPoint());
        if (!link.isEmpty())
            emit OnLinkClicked(link);
    }
}

void TRichEditEx::enterEvent(QEnterEvent *e)
{
    TRichEdit::enterEvent(e);
    if (isEnabled())
        emit OnMouseEnter();
}

void TRichEditEx::leaveEvent(QEvent *e)
{
    TRichEdit::leaveEvent(e);
    if (isEnabled())
        emit OnMouseLeave();
}

TRichXP::TRichXP(QWidget *parent) : TRichEditEx(parent)
{
    setLineLayoutForPlainText(true);
    setEditKeysToProgram(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

qreal TRichXP::paragraphIndent() const
{
    return 5.0 * logicalDpiX() / 72.0;
}

void TRichXP::indentParagraph(QTextCursor caret, qreal indent)
{
    // Set only when it differs, since the change itself reaches the change handler again.
    if (!qFuzzyCompare(caret.blockFormat().textIndent(), indent)) {
        QTextBlockFormat format;
        format.setTextIndent(indent);
        caret.mergeBlockFormat(format);
    }
}

void TRichXP::changeEvent(QEvent *e)
{
    TRichEditEx::changeEvent(e);
    // The style draws the frame in the disabled state; repaint it at once.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::StyleChange)
        update();
}

TRichEditURL::TRichEditURL(QWidget *parent) : TRichEdit(parent)
{
    setLineLayoutForPlainText(true);
}

void TRichEditURL::mousePressEvent(QMouseEvent *e)
{
    TRichEdit::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    int start = 0;
    int length = 0;
    const QString link = linkAt(e->position().toPoint(), &start, &length);
    if (link.isEmpty())
        return;
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
    emit OnURLClick(c.selectedText());
}
