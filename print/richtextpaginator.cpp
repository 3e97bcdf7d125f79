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

// Cuts the paragraphs too tall for the layout into parts, each space at a
// cut becoming a paragraph break: the text keeps its length and positions.
void cutTallParagraphs(QTextDocument *doc, QPaintDevice *device, int width)
{
    // Characters a line and line height, by format: a text has few formats and many paragraphs.
    QHash<int, std::pair<qreal, qreal>> measures;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // The text's own first format: the paragraph's is that of its break.
        const int index = block.begin().atEnd() ? block.charFormatIndex() : block.begin().fragment().charFormatIndex();
        auto measure = measures.constFind(index);
        if (measure == measures.cend()) {
            const QTextCharFormat format = doc->allFormats().value(index).toCharFormat();
            const QFontMetricsF metrics(format.font().resolve(doc->defaultFont()), device);
            measure =
                measures.insert(index, {std::max<qreal>(width / std::max<qreal>(metrics.averageCharWidth(), 1), 1),
                                        std::max<qreal>(metrics.lineSpacing(), 1)});
        }
        const auto [perLine, lineHeight] = measure.value();
        if (block.length() / perLine * lineHeight <= TallestParagraph)
            continue;
        const int partLength = std::max(int(PartHeight / lineHeight * perLine), 1000);
        const QString text = block.text();
        const int start = block.position();
        // Only the first part keeps the paragraph's indent and space above,
        // only the last its space below.
        QTextBlockFormat continued = block.blockFormat();
        continued.setTextIndent(0);
        continued.setTopMargin(0);
        QTextBlockFormat ended = block.blockFormat();
        ended.setBottomMargin(0);
        QTextCursor cursor(doc);
        int from = 0;
        while (text.size() - from > partLength) {
            const int space = text.indexOf(QLatin1Char(' '), from + partLength);
            if (space < 0 || space > from + partLength + SpaceSearch)
                break;
            cursor.setPosition(start + space);
            cursor.setPosition(start + space + 1, QTextCursor::KeepAnchor);
            cursor.setBlockFormat(ended);
            cursor.insertBlock(continued);
            ended = continued;
            ended.setBottomMargin(0);
            from = space + 1;
        }
        block = doc->findBlock(start + text.size());
    }
}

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

RichTextPaginator::RichTextPaginator(const QTextDocument *source)
    : m_device(std::make_unique<TwipsDevice>()), m_timerStop(std::make_unique<TimerStop>()), m_document(source->clone())
{
    // The copy is not laid out yet, and is laid out here with no width at all:
    // it keeps the width of the window the text came from, which counted in
    // twips is a few words wide, and a long paragraph set in lines of a few
    // words costs more than the whole rest of the pagination. Everything that
    // changes the layout goes before the layout exists, so that the text is
    // set once here and once at the page's width.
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
    return m_dropped + m_document->characterCount() - 1;
}

void RichTextPaginator::dropBefore(int position)
{
    // Copied and cut with no layout, then laid out again from the top: the
    // copy would lay the whole text out, and the layout's own mending of a
    // cut would walk what it had laid out below it.
    m_document->setDocumentLayout(nullptr);
    // The whole text is kept aside the first time, for a page asked for
    // again above the cut.
    if (!m_whole)
        m_whole.reset(m_document->clone());
    // The first paragraph is left empty above the cut: the paragraph below
    // keeps its own format, which it would lose by being joined to it.
    QTextCursor cut(m_document.get());
    cut.beginEditBlock();
    cut.setPosition(position - 1, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    cut.endEditBlock();
    attachLayout();
    m_document->setTextWidth(m_width);
    m_dropped += position - 1;
    m_reached = 0;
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

int RichTextPaginator::reach(int start)
{
    if (start < m_dropped)
        restoreWhole();
    int local = start - m_dropped;
    // Paragraph after paragraph from the farthest one laid out: asked for
    // at once, the layout would go past what its coordinates hold before
    // the copy could be cut.
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    for (QTextBlock block = m_document->findBlock(std::min(m_reached, local)); block.isValid(); block = block.next()) {
        if (block.position() > 1 && layout->blockBoundingRect(block).top() > DeepestTop) {
            const int position = block.position();
            dropBefore(position);
            local -= position - 1;
            layout = m_document->documentLayout();
            block = m_document->begin().next();
        }
        m_reached = block.position();
        if (block.position() + block.length() > local)
            break;
    }
    return local;
}

RichTextPaginator::Band RichTextPaginator::measure(int start, qreal height)
{
    Band band;
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    QTextBlock block = m_document->findBlock(start);
    bool first = true;
    for (; block.isValid(); block = block.next()) {
        // Asking for the block's place lays the text out up to it.
        layout->blockBoundingRect(block);
        const QTextLayout *tl = block.layout();
        const qreal origin = tl->position().y();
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
                if (i > 0) {
                    band.splitBlock = block;
                    band.splitLine = i;
                }
            }
            const qreal bottom = origin + line.y() + line.height();
            if (!first && bottom - band.top > height) {
                band.next = lineStart;
                return band;
            }
            if (first && bottom - band.top > height) {
                // Taller than the page: cut at the band's foot, then go on after it.
                band.bottom = band.top + height;
                first = false;
                continue;
            }
            first = false;
            band.bottom = bottom;
            band.lastTop = origin + line.y();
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
    if (rect.width() != m_width) {
        // Cut where the page's width makes a paragraph too tall, with no
        // layout, which would lay the copy out at each cut.
        if (!m_cut) {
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
        if (band.splitBlock.isValid()) {
            const QTextLayout *tl = band.splitBlock.layout();
            const QPointF origin = tl->position();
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
