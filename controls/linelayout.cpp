#include "controls/linelayout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The width of a line that never wraps: wider than any screen, well inside
// what the text engine's fixed-point numbers hold.
constexpr qreal Unbounded = 1e7;
// The longest block whose glyphs are kept while it is typed in: beyond, the
// memory they take is no longer small beside the text's.
constexpr int KeptGlyphsLength = 64 * 1024;

// A block's decoration, kept until its text changes.
struct Decorated : QTextBlockUserData
{
    int revision = 0;
    int length = 0;
    QList<QTextLayout::FormatRange> formats;
};

} // namespace

bool LineLayout::Setting::operator==(const Setting &other) const
{
    return font == other.font && option.wrapMode() == other.option.wrapMode() &&
           option.flags() == other.option.flags() && option.tabStopDistance() == other.option.tabStopDistance() &&
           option.tabs() == other.option.tabs() && option.textDirection() == other.option.textDirection();
}

LineLayout::LineLayout(QTextDocument *document) : QAbstractTextDocumentLayout(document)
{
}

void LineLayout::setDecoration(Decoration decoration)
{
    m_decoration = std::move(decoration);
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        b.setUserData(nullptr);
    emit update();
}

QList<QTextLayout::FormatRange> LineLayout::decorationOf(const QTextBlock &block) const
{
    if (!m_decoration)
        return {};
    auto *kept = static_cast<Decorated *>(block.userData());
    if (!kept || kept->revision != block.revision() || kept->length != block.length()) {
        if (!kept) {
            kept = new Decorated;
            QTextBlock(block).setUserData(kept);
        }
        kept->revision = block.revision();
        kept->length = block.length();
        kept->formats = m_decoration(block.text());
    }
    return kept->formats;
}

LineLayout::Setting LineLayout::currentSetting() const
{
    return {document()->defaultFont(), document()->defaultTextOption()};
}

qreal LineLayout::lineHeight() const
{
    if (m_lineHeight > 0)
        return m_lineHeight;
    QTextLayout probe(QStringLiteral("X"), document()->defaultFont());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(Unbounded);
    probe.endLayout();
    const_cast<LineLayout *>(this)->m_lineHeight = std::max<qreal>(1, line.height());
    return m_lineHeight;
}

bool LineLayout::wraps() const
{
    return document()->pageSize().width() > 0 && document()->defaultTextOption().wrapMode() != QTextOption::NoWrap;
}

qreal LineLayout::lineWidth() const
{
    if (!wraps())
        return Unbounded;
    return std::max<qreal>(1, document()->pageSize().width() - 2 * document()->documentMargin());
}

void LineLayout::ensureLaidOut(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    const qreal width = lineWidth();
    if (layout->lineCount() > 0 && std::abs(layout->lineAt(0).x() + layout->lineAt(0).width() - width) < 0.5)
        return;
    layout->setTextOption(document()->defaultTextOption());
    const bool typed = m_typedBlock >= 0 && block.contains(m_typedBlock);
    layout->setCacheEnabled(typed);
    m_typedBlockShaped = m_typedBlockShaped || typed;
    // The paragraph's first line keeps its indent, as the board gives the one being written.
    qreal indent = block.blockFormat().textIndent();
    layout->beginLayout();
    qreal height = 0;
    qreal widest = m_widest;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(std::max<qreal>(1, width - indent));
        line.setPosition(QPointF(indent, height));
        height += line.height();
        widest = std::max(widest, indent + line.naturalTextWidth());
        indent = 0;
    }
    layout->endLayout();
    // A line in a taller font (a fallback for a rare character) takes a
    // further line's height rather than overlap the next block.
    const int lines = block.isVisible() ? std::max(1, int(std::ceil(height / lineHeight() - 0.01))) : 0;
    bool resized = widest > m_widest && !wraps();
    m_widest = widest;
    if (block.lineCount() != lines) {
        QTextBlock(block).setLineCount(lines);
        resized = true;
    }
    if (resized)
        reportSizeLater();
}

void LineLayout::reportSizeLater() const
{
    if (m_sizeReportPending)
        return;
    m_sizeReportPending = true;
    auto *self = const_cast<LineLayout *>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->m_sizeReportPending = false;
            if (self->documentSize() != self->m_reportedSize) {
                self->reportSize();
                emit self->update();
            }
        },
        Qt::QueuedConnection);
}

void LineLayout::reportSize()
{
    m_reportedSize = documentSize();
    emit documentSizeChanged(m_reportedSize);
}

QSizeF LineLayout::documentSize() const
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const qreal width = wraps() ? doc->pageSize().width() : m_widest + 2 * margin + m_cursorWidth;
    return QSizeF(width, doc->lineCount() * lineHeight() + 2 * margin);
}

QRectF LineLayout::frameBoundingRect(QTextFrame *) const
{
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF LineLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    ensureLaidOut(block);
    const qreal margin = document()->documentMargin();
    const qreal width = wraps() ? lineWidth() : block.layout()->boundingRect().width();
    return QRectF(margin, margin + block.firstLineNumber() * lineHeight(), width, block.lineCount() * lineHeight());
}

int LineLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const qreal y = point.y() - margin;
    if (y < 0 && accuracy == Qt::ExactHit)
        return -1;
    QTextBlock block = doc->findBlockByLineNumber(std::max(0, int(y / lineHeight())));
    if (!block.isValid()) {
        if (accuracy == Qt::ExactHit)
            return -1;
        block = doc->lastBlock();
    }
    const QRectF box = blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const QPointF inBlock = point - box.topLeft();
    QTextLine line = layout->lineAt(layout->lineCount() - 1);
    for (int i = 0; i < layout->lineCount(); ++i) {
        if (inBlock.y() < layout->lineAt(i).rect().bottom()) {
            line = layout->lineAt(i);
            break;
        }
    }
    if (!line.isValid())
        return block.position();
    if (accuracy == Qt::ExactHit) {
        if (inBlock.y() < line.y() || inBlock.y() >= line.rect().bottom() || inBlock.x() < line.x() ||
            inBlock.x() >= line.x() + line.naturalTextWidth())
            return -1;
        return block.position() + line.xToCursor(inBlock.x(), QTextLine::CursorOnCharacter);
    }
    return block.position() + line.xToCursor(inBlock.x());
}

void LineLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QTextDocument *doc = document();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, Unbounded, Unbounded * 100);
    const qreal margin = doc->documentMargin();
    painter->setPen(context.palette.color(QPalette::Text));
    QTextBlock block = doc->findBlockByLineNumber(std::max(0, int((clip.top() - margin) / lineHeight())));
    for (; block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF box = blockBoundingRect(block);
        if (box.top() > clip.bottom())
            break;
        QTextLayout *layout = block.layout();
        const int start = block.position();
        const int length = block.length();
        // Drawn as selections are, beneath the real ones: formats given to the
        // layout itself would count as a change of the document.
        QList<QTextLayout::FormatRange> selections = decorationOf(block);
        for (const Selection &range : context.selections) {
            const int from = range.cursor.selectionStart() - start;
            const int to = range.cursor.selectionEnd() - start;
            if (from < length && to > 0 && to > from) {
                selections.append({from, to - from, range.format});
            } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                       block.contains(range.cursor.position())) {
                const QTextLine line = layout->lineForTextPosition(range.cursor.position() - start);
                selections.append({line.textStart(), line.textLength(), range.format});
            }
        }
        layout->draw(painter, box.topLeft(), selections, clip);
        const int caret = context.cursorPosition;
        if (caret >= start && caret < start + length)
            layout->drawCursor(painter, box.topLeft(), caret - start, m_cursorWidth);
        else if (caret < -1 && !layout->preeditAreaText().isEmpty())
            layout->drawCursor(painter, box.topLeft(), layout->preeditAreaPosition() - (caret + 2), m_cursorWidth);
    }
}

void LineLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    QTextDocument *doc = document();
    const int length = doc->characterCount();
    const bool noEdit = from == 0 && charsRemoved == 0 && charsAdded == length && length == m_lastLength;
    m_lastLength = length;

    // The typed block's place follows the edit.
    if (m_typedBlock >= from + charsRemoved)
        m_typedBlock += charsAdded - charsRemoved;
    else if (m_typedBlock > from)
        m_typedBlock = from;

    // A new font or text option changes every line; they are laid out again when drawn.
    const Setting setting = currentSetting();
    if (!(setting == m_setting)) {
        keepGlyphsOf(-1);
        m_setting = setting;
        m_lineHeight = 0;
        m_widest = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            b.clearLayout();
        reportSize();
        emit update();
        return;
    }
    // A new page width (or this layout just set): lines of another width are laid out again when drawn.
    if (noEdit) {
        reportSize();
        emit update();
        return;
    }

    // The blocks changed are laid out again when drawn or measured (the
    // caret's block at once, to show the caret): a highlighter refreshing
    // the formats of every block of a new text lays none of them out.
    const QTextBlock first = doc->findBlock(from);
    QTextBlock last = doc->findBlock(std::max(from, from + charsAdded - 1));
    if (!last.isValid())
        last = doc->lastBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        b.clearLayout();
        if (b == last)
            break;
    }
    keepGlyphsOf(first == last && first.length() <= KeptGlyphsLength ? first.position() : -1);
    const qreal top = doc->documentMargin() + first.firstLineNumber() * lineHeight();
    if (documentSize() != m_reportedSize || first != last) {
        reportSize();
        emit update(QRectF(0, top, Unbounded, Unbounded * 100));
    } else {
        emit update(QRectF(0, top, Unbounded, first.lineCount() * lineHeight()));
    }
}

void LineLayout::keepGlyphsOf(int position)
{
    const QTextBlock typed = m_typedBlock >= 0 ? document()->findBlock(m_typedBlock) : QTextBlock();
    if (m_typedBlockShaped && typed.isValid() && !(position >= 0 && typed.contains(position))) {
        // Laying the block out again with the cache off frees them; it is
        // laid out for good when next drawn or measured.
        QTextLayout *layout = typed.layout();
        layout->setCacheEnabled(false);
        layout->beginLayout();
        layout->endLayout();
        m_typedBlockShaped = false;
    }
    m_typedBlock = position;
}
