#include "print/richtextpaginator.h"

#include "platform/pagemetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int TwipsPerInch = 1440;

// The layout stops placing paragraphs somewhere below a few million twips
// (at 33 million, some 2000 pages, for lines of a small font; at 8 million
// for paragraphs a page apart), and a text laid out deeper never gets its
// next paragraph placed. The copy is cut above a paragraph lying lower than
// this, some 130 pages down, which leaves the rest of a step of the layout,
// or a paragraph hundreds of pages long, room below it.
constexpr qreal DeepestTop = 2'000'000;

// A paragraph is laid out whole at once: one of a few thousand lines runs
// deeper than the layout can go by itself. One taller than this, as its
// characters, font and the page's width let foresee, is laid out in parts
// about PartHeight high, cut at a space; the line before each cut may end
// a few words early. A shorter paragraph is laid out as it is.
constexpr qreal TallestParagraph = 4'000'000;
constexpr qreal PartHeight = 1'000'000;
// How far past a part's length a space is looked for; a part without one is left whole.
constexpr int SpaceSearch = 2'000;

// How many characters a line of a paragraph holds and how high its lines
// are, as its characters, font and the page's width let foresee, by the
// format of its text: a text has few formats and many paragraphs.
using Measures = QHash<int, std::pair<qreal, qreal>>;

// Characters a line and line height of a paragraph, by its text's own
// first format (the paragraph's is that of its break).
std::pair<qreal, qreal> measureOf(const QTextBlock &block, QPaintDevice *device, int width, Measures &measures)
{
    const QTextDocument *doc = block.document();
    const int index = block.begin().atEnd() ? block.charFormatIndex() : block.begin().fragment().charFormatIndex();
    auto measure = measures.constFind(index);
    if (measure == measures.cend()) {
        const QTextCharFormat format = doc->allFormats().value(index).toCharFormat();
        const QFontMetricsF metrics(format.font().resolve(doc->defaultFont()), device);
        measure = measures.insert(index, {std::max<qreal>(width / std::max<qreal>(metrics.averageCharWidth(), 1), 1),
                                          std::max<qreal>(metrics.lineSpacing(), 1)});
    }
    return measure.value();
}

// Where a paragraph too tall for the layout is cut: the offsets of the
// spaces that become paragraph breaks, none for a paragraph short enough.
QList<int> tallParagraphCuts(const QTextBlock &block, QPaintDevice *device, int width, Measures &measures)
{
    const auto [perLine, lineHeight] = measureOf(block, device, width, measures);
    QList<int> cuts;
    if (block.length() / perLine * lineHeight <= TallestParagraph)
        return cuts;
    const int partLength = std::max(int(PartHeight / lineHeight * perLine), 1000);
    const QString text = block.text();
    int from = 0;
    while (text.size() - from > partLength) {
        const int space = text.indexOf(QLatin1Char(' '), from + partLength);
        if (space < 0 || space > from + partLength + SpaceSearch)
            break;
        cuts << space;
        from = space + 1;
    }
    return cuts;
}

// Only the first part of a cut paragraph keeps its indent and space above,
// only the last its space below.
QTextBlockFormat partFormat(QTextBlockFormat format, int part, int parts)
{
    if (part > 0) {
        format.setTextIndent(0);
        format.setTopMargin(0);
    }
    if (part + 1 < parts)
        format.setBottomMargin(0);
    return format;
}

// Cuts the paragraphs of a copy too tall for the layout into parts, each
// space at a cut becoming a paragraph break: the text keeps its length and
// positions.
void cutTallParagraphs(QTextDocument *doc, QPaintDevice *device, int width)
{
    Measures measures;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QList<int> cuts = tallParagraphCuts(block, device, width, measures);
        if (cuts.isEmpty())
            continue;
        const int start = block.position();
        const int end = start + block.length() - 1;
        const QTextBlockFormat format = block.blockFormat();
        QTextCursor cursor(doc);
        for (int i = 0; i < cuts.size(); ++i) {
            cursor.setPosition(start + cuts.at(i));
            cursor.setPosition(start + cuts.at(i) + 1, QTextCursor::KeepAnchor);
            cursor.setBlockFormat(partFormat(format, i, cuts.size() + 1));
            cursor.insertBlock(partFormat(format, i + 1, cuts.size() + 1));
        }
        block = doc->findBlock(end);
    }
}

// Whether a text can be copied in parts that keep it as it is: its lists
// and tables would come apart (a list numbered again in each part).
bool copiesInParts(const QTextDocument *doc)
{
    if (!doc->rootFrame()->childFrames().isEmpty())
        return false;
    const QList<QTextFormat> formats = doc->allFormats();
    return std::none_of(formats.cbegin(), formats.cend(), [](const QTextFormat &format) {
        return format.isListFormat() || format.isTableFormat() || format.isTableCellFormat() ||
               (format.isBlockFormat() && format.objectIndex() != -1);
    });
}

// How much of the text a part of the copy holds, as its characters or as
// high as it foreseeably lies: a few pages, which the layout lays out as
// they come in, and which must leave it room below the deepest place the
// copy is laid out to before it is begun again lower.
constexpr int PartLength = 4096;
constexpr qreal PartDepth = 1'000'000;
// Paragraph spacing is given in pixels of 96 dpi.
constexpr qreal TwipsPerSpacingPixel = TwipsPerInch / 96.0;

} // namespace

// The layout's own measuring device: one pixel is one twip, so the text is set
// the same whatever page device it is drawn on afterwards.
class TwipsDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        return PageMetrics(QSize(TwipsPerInch * 100, TwipsPerInch * 100), TwipsPerInch, TwipsPerInch).metric(m);
    }
};

// Keeps the timers of the object it filters from firing.
class TimerStop : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }
};

namespace {

// A copy of part of a text: it takes the text's settings, and the images
// the text names come from the text.
class PartCopy : public QTextDocument
{
public:
    explicit PartCopy(const QTextDocument *source) : m_source(source)
    {
        setUndoRedoEnabled(false);
        setDefaultFont(source->defaultFont());
        setDefaultTextOption(source->defaultTextOption());
        setIndentWidth(source->indentWidth());
        setUseDesignMetrics(source->useDesignMetrics());
        setBaseUrl(source->baseUrl());
        rootFrame()->setFrameFormat(source->rootFrame()->frameFormat());
        setDocumentMargin(0);
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        return m_source ? m_source->resource(type, name) : QVariant();
    }

private:
    QPointer<const QTextDocument> m_source;
};

// The format of the character at offset in a paragraph.
QTextCharFormat charFormatAt(const QTextBlock &block, int offset)
{
    const int position = block.position() + offset;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return block.charFormat();
}

// Where a paragraph's lines are placed from, in the text: its layout's own
// position is taken in the table cell or frame that holds it. Asking for the
// paragraph's place lays the text out up to it.
QPointF blockOrigin(QAbstractTextDocumentLayout *layout, const QTextBlock &block)
{
    // The layout gives the paragraph's rectangle the place of its origin.
    return layout->blockBoundingRect(block).topLeft();
}

// Whether the copy may be cut above a paragraph: not inside a table, which
// would come apart, but at the first cell of a row of a table that stands in
// the text itself (not in another table), below its first row.
bool cutsAt(const QTextBlock &block)
{
    const QTextTable *table = QTextCursor(block).currentTable();
    if (!table)
        return true;
    if (table->parentFrame() != block.document()->rootFrame())
        return false;
    const QTextTableCell cell = table->cellAt(block.position());
    return cell.row() > 0 && cell.column() == 0 && block.position() == cell.firstPosition();
}

} // namespace

// A table row met by a band, from its first paragraph in the text: where it
// begins, and where the band stood before it.
struct RichTextPaginator::TableRow
{
    int start = -1;       // -1: the row stays in the band it begins in
    bool entered = false; // met at its first paragraph
    // Between the row's frame and the row above, or the table's top: where a
    // page that leaves the row to the next ends, and the next one begins.
    qreal edge = 0;
    qreal bottomBefore = 0;
    qreal lastTopBefore = 0;
    const QTextTable *table = nullptr;
    int index = -1;

    void enter(const QTextBlock &block, const Band &band, qreal height, QAbstractTextDocumentLayout *layout)
    {
        QTextTable *in = QTextCursor(block).currentTable();
        if (!in) {
            *this = TableRow();
            return;
        }
        const QTextTableCell cell = in->cellAt(block.position());
        if (in == table && cell.row() == index)
            return;
        table = in;
        index = cell.row();
        bottomBefore = band.bottom;
        lastTopBefore = band.lastTop;
        entered = block.position() == cell.firstPosition();
        if (!entered) {
            start = -1; // a band that begins inside the row cannot leave it to the next
            return;
        }
        const qreal top = layout->blockBoundingRect(block).top();
        edge = index == 0 ? layout->frameBoundingRect(in).top() : (bottomOfRow(index - 1, in, layout) + top) / 2;
        // Nor can a row taller than a band: it would only leave a page blank.
        start = topOfRow(index + 1, in, layout) - edge <= height ? block.position() : -1;
    }

    // The top of a row's first paragraph, or the table's foot below the last row.
    static qreal topOfRow(int row, QTextTable *in, QAbstractTextDocumentLayout *layout)
    {
        for (int column = 0; row < in->rows() && column < in->columns(); ++column) {
            const QTextTableCell cell = in->cellAt(row, column);
            if (cell.row() == row)
                return layout->blockBoundingRect(cell.firstCursorPosition().block()).top();
        }
        return layout->frameBoundingRect(in).bottom();
    }
    // The foot of the lowest paragraph of the cells that end with a row.
    static qreal bottomOfRow(int row, QTextTable *in, QAbstractTextDocumentLayout *layout)
    {
        qreal bottom = 0;
        for (int column = 0; column < in->columns(); ++column) {
            const QTextTableCell cell = in->cellAt(row, column);
            if (cell.row() + cell.rowSpan() - 1 == row)
                bottom = std::max(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
        }
        return bottom;
    }
};

RichTextPaginator::RichTextPaginator(const QTextDocument *source)
    : m_source(source), m_inParts(copiesInParts(source)), m_device(std::make_unique<TwipsDevice>()),
      m_timerStop(std::make_unique<TimerStop>())
{
    if (m_inParts) {
        // Copied once the page's width is known, a few pages at a time.
        m_document = std::make_unique<PartCopy>(source);
        QObject::connect(source, &QTextDocument::contentsChanged, m_timerStop.get(),
                         [this] { m_sourceChanged = true; });
        return;
    }
    // The copy is not laid out yet, and is laid out here with no width at all:
    // it keeps the width of the window the text came from, which counted in
    // twips is a few words wide, and a long paragraph set in lines of a few
    // words costs more than the whole rest of the pagination. Everything that
    // changes the layout goes before the layout exists, so that the text is
    // set once here and once at the page's width.
    m_document.reset(source->clone());
    m_document->setUndoRedoEnabled(false);
    m_document->setDocumentMargin(0);
    m_document->setTextWidth(-1);
    attachLayout();
}

RichTextPaginator::~RichTextPaginator() = default;

void RichTextPaginator::attachLayout()
{
    m_document->documentLayout()->setPaintDevice(m_device.get());
    // The copy is never shown, and is laid out as far as the pages asked
    // for. Its layout would also go on by itself from a timer, in a pass
    // over the whole copy, whenever the caller lets events run between two
    // pages (the preview window does, to stay responsive); on a text of a
    // few megabytes that pass costs more than all the pages together.
    m_document->documentLayout()->installEventFilter(m_timerStop.get());
}

int RichTextPaginator::textLength() const
{
    if (m_inParts)
        return m_source ? m_source->characterCount() - 1 : 0;
    return m_dropped + m_document->characterCount() - 1;
}

int RichTextPaginator::dropBefore(int position)
{
    // Copied and cut with no layout, then laid out again from the top: the
    // copy would lay the whole text out, and the layout's own mending of a
    // cut would walk what it had laid out below it.
    m_document->setDocumentLayout(nullptr);
    // The whole text is kept aside the first time, for a page asked for
    // again above the cut.
    if (!m_whole)
        m_whole.reset(m_document->clone());
    QTextCursor kept(m_document.get());
    kept.setPosition(position);
    QTextCursor cut(m_document.get());
    cut.beginEditBlock();
    // A cut at a table's row takes the rows above it: the table keeps its
    // frame and format, and the text above it goes.
    int above = position;
    if (QTextTable *table = kept.currentTable()) {
        table->removeRows(0, table->cellAt(position).row());
        above = table->firstPosition();
    }
    // The first paragraph is left empty above the cut: the paragraph below
    // keeps its own format, which it would lose by being joined to it.
    cut.setPosition(above - 1, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.endEditBlock();
    attachLayout();
    m_document->setTextWidth(m_width);
    const int dropped = position - kept.position();
    m_dropped += dropped;
    m_reached = 0;
    return dropped;
}

void RichTextPaginator::restoreWhole()
{
    m_document.reset(m_whole->clone());
    m_document->setUndoRedoEnabled(false);
    m_document->setTextWidth(-1);
    attachLayout();
    m_document->setTextWidth(m_width);
    m_dropped = 0;
    m_reached = 0;
}

const QList<int> &RichTextPaginator::cutsOf(const QTextBlock &block)
{
    if (block.blockNumber() != m_cutsBlock) {
        m_cuts = tallParagraphCuts(block, m_device.get(), m_cutWidth, m_measures);
        m_cutsBlock = block.blockNumber();
    }
    return m_cuts;
}

int RichTextPaginator::partStart(int position)
{
    const QTextBlock block = m_source->findBlock(position);
    int start = block.position();
    for (int cut : cutsOf(block))
        if (block.position() + cut + 1 <= position)
            start = block.position() + cut + 1;
    return start;
}

void RichTextPaginator::startCopyAt(int position)
{
    // The settings, the width and the layout go before the text, so that
    // the text is set once, at the page's width on the page's measures.
    m_document = std::make_unique<PartCopy>(m_source);
    m_document->setTextWidth(m_width);
    attachLayout();
    m_dropped = position;
    m_copiedTo = position;
    m_reached = 0;
    copyMore();
}

bool RichTextPaginator::copyMore()
{
    const int length = textLength();
    if (!m_source || m_copiedTo > length)
        return false;
    QTextCursor cursor(m_document.get());
    cursor.movePosition(QTextCursor::End);
    // One change for the layout: it lays the part out at once.
    cursor.beginEditBlock();
    int copied = 0;
    qreal depth = 0;
    while (m_copiedTo <= length && copied < PartLength && depth < PartDepth) {
        const QTextBlock block = m_source->findBlock(m_copiedTo);
        if (!block.isValid())
            break;
        const int offset = m_copiedTo - block.position();
        // The paragraph, or the part of a tall paragraph, that begins here.
        const QList<int> &cuts = cutsOf(block);
        const int part = int(std::upper_bound(cuts.cbegin(), cuts.cend(), offset - 1) - cuts.cbegin());
        const int end = part < cuts.size() ? cuts.at(part) : block.length() - 1;
        const QTextBlockFormat format = partFormat(block.blockFormat(), part, cuts.size() + 1);
        // A part begun at a cut has the format of the space it replaced.
        const QTextCharFormat charFormat = part == 0 ? block.charFormat() : charFormatAt(block, offset - 1);
        if (m_copiedTo == m_dropped) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(charFormat);
        } else {
            cursor.insertBlock(format, charFormat);
        }
        const int from = block.position() + offset;
        const int to = block.position() + end;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int a = std::max(from, fragment.position());
            const int b = std::min(to, fragment.position() + fragment.length());
            if (a < b)
                cursor.insertText(fragment.text().mid(a - fragment.position(), b - a), fragment.charFormat());
        }
        copied += end - offset + 1;
        const auto [perLine, lineHeight] = measureOf(block, m_device.get(), m_cutWidth, m_measures);
        depth += std::ceil(std::max(end - offset, 1) / perLine) * lineHeight +
                 (format.topMargin() + format.bottomMargin()) * TwipsPerSpacingPixel;
        m_copiedTo = block.position() + end + 1;
    }
    cursor.endEditBlock();
    return true;
}

int RichTextPaginator::reach(int start)
{
    if (m_inParts) {
        // A text changed meanwhile is copied again, and a page above the
        // copy or past it starts a copy of its own.
        if (m_sourceChanged || start < m_dropped || start >= m_copiedTo) {
            if (std::exchange(m_sourceChanged, false)) {
                m_cutsBlock = -1;
                m_measures.clear();
            }
            startCopyAt(partStart(start));
        }
    } else if (start < m_dropped) {
        restoreWhole();
    }
    int local = start - m_dropped;
    // Paragraph after paragraph from the farthest one laid out: asked for
    // at once, the layout would go past what its coordinates hold before
    // the copy could be cut.
    const int first = m_inParts ? 0 : 1; // a whole copy keeps an empty paragraph above its cut
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock block = m_document->findBlock(std::min(m_reached, local)); block.isValid(); block = block.next()) {
        if (block.position() > first && layout->blockBoundingRect(block).top() > DeepestTop && cutsAt(block)) {
            const int position = block.position();
            if (m_inParts) {
                startCopyAt(m_dropped + position);
                local -= position;
            } else {
                local -= dropBefore(position);
            }
            layout = m_document->documentLayout();
            block = m_document->findBlock(first);
        }
        m_reached = block.position();
        if (block.position() + block.length() > local)
            break;
        if (m_inParts && !block.next().isValid())
            copyMore();
    }
    return local;
}

RichTextPaginator::Band RichTextPaginator::measure(int start, qreal height)
{
    Band band;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    QTextBlock block = m_document->findBlock(start);
    bool first = true;
    // The table row the band is in, from its first paragraph: a row cut by
    // the band's foot goes whole to the next band, unless the band begins
    // with it.
    TableRow row;
    for (; block.isValid(); block = block.next()) {
        // The text below comes in before the band reaches the copy's end.
        if (m_inParts && !block.next().isValid())
            copyMore();
        const QTextLayout *tl = block.layout();
        const qreal origin = blockOrigin(layout, block).y();
        row.enter(block, band, height, layout);
        const int lines = tl->lineCount();
        // The lines that end before start are passed over at once: a paragraph
        // many pages long would otherwise be walked from its top on each page.
        int i = 0;
        if (first) {
            const int offset = start - block.position();
            int count = lines;
            while (count > 0) {
                const int half = count / 2;
                const QTextLine line = tl->lineAt(i + half);
                if (line.textStart() + line.textLength() < offset) {
                    i += half + 1;
                    count -= half + 1;
                } else {
                    count = half;
                }
            }
        }
        for (; i < lines; ++i) {
            const QTextLine line = tl->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            if (first) {
                if (start > lineEnd || (start == lineEnd && i + 1 < lines))
                    continue;
                band.top = origin + line.y();
                band.bottom = band.top;
                band.lastTop = band.top;
                // A row that begins the band comes with its frame.
                if (row.entered && block.position() == start && i == 0)
                    band.top = std::min(band.top, row.edge);
                if (i > 0) {
                    band.splitBlock = block;
                    band.splitLine = i;
                }
            }
            const qreal bottom = origin + line.y() + line.height();
            if (!first && bottom - band.top > height) {
                band.next = lineStart;
                if (row.start > start) {
                    band.next = row.start;
                    band.bottom = std::clamp(row.edge, row.bottomBefore, band.top + height);
                    band.lastTop = row.lastTopBefore;
                }
                return band;
            }
            if (first && bottom - band.top > height) {
                // Taller than the page: cut at the band's foot, then go on after it.
                band.bottom = band.top + height;
                first = false;
                continue;
            }
            first = false;
            // The cells of a table row, one after the other, go down and up again.
            band.bottom = std::max(band.bottom, bottom);
            band.lastTop = std::max(band.lastTop, origin + line.y());
        }
    }
    band.next = m_document->characterCount() - 1;
    return band;
}

int RichTextPaginator::formatRange(QPainter *painter, const QRect &rect, int start)
{
    const int length = textLength();
    if (start < 0 || start >= length || rect.width() <= 0 || rect.height() <= 0)
        return -1;
    if (m_cutWidth < 0)
        m_cutWidth = rect.width();
    if (rect.width() != m_width) {
        // Cut where the page's width makes a paragraph too tall, with no
        // layout, which would lay the copy out at each cut; a copy in parts
        // is cut as it comes in.
        if (!m_cut && !m_inParts) {
            m_document->setDocumentLayout(nullptr);
            cutTallParagraphs(m_document.get(), m_device.get(), rect.width());
            attachLayout();
            m_cut = true;
        }
        m_width = rect.width();
        m_document->setTextWidth(m_width);
        m_reached = 0;
    }
    Band band = measure(reach(start), rect.height());
    band.next += m_dropped;
    if (painter) {
        const QPaintDevice *device = painter->device();
        painter->save();
        // Twips from the device's origin, as the control's own page drawing goes.
        painter->setWorldTransform(QTransform::fromScale(device->logicalDpiX() / qreal(TwipsPerInch),
                                                         device->logicalDpiY() / qreal(TwipsPerInch)));
        painter->translate(rect.left(), rect.top() - band.top);
        const QRectF clip(0, band.top, m_width, band.bottom - band.top);
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout *layout = m_document->documentLayout();
        // Only the lines whose top lies in the band are drawn; the painter's
        // clip cuts whatever sticks out of it. The layout's own drawing also
        // draws the line just above its clip rectangle inside a paragraph, so a
        // paragraph that began on an earlier page has its lines drawn here one by one.
        qreal restTop = band.top;
        if (band.splitBlock.isValid() && !QTextCursor(band.splitBlock).currentTable()) {
            const QTextLayout *tl = band.splitBlock.layout();
            const QPointF origin = blockOrigin(layout, band.splitBlock);
            painter->setPen(m_textColor);
            for (int i = band.splitLine; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const qreal top = origin.y() + line.y();
                if (top > band.lastTop + 0.01)
                    break;
                if (top >= band.top - 0.01)
                    line.draw(painter, origin);
            }
            restTop = layout->blockBoundingRect(band.splitBlock).bottom() - 1;
        }
        // Line heights are rounded up, so neighbouring lines may overlap by a fraction of a twip.
        if (restTop <= band.lastTop) {
            QAbstractTextDocumentLayout::PaintContext context;
            context.palette.setColor(QPalette::Text, m_textColor);
            context.clip = QRectF(0, restTop + 1.5, m_width, std::max<qreal>(band.lastTop - restTop, 1));
            layout->draw(painter, context);
        }
        painter->restore();
    }
    return band.next;
}
