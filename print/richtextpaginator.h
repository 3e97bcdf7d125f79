#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

class QPainter;
class TimerStop;
class TwipsDevice;

// Lays a copy of a rich text out in page bands, as the rich-edit control's
// page formatting does: the text is set in the width of a rectangle given in
// twips (1/1440 inch), and each band takes the whole lines that fit in the
// rectangle's height, starting at a character position. The preview, the PDF
// export and direct printing all paginate through it.
class RichTextPaginator
{
public:
    // The text is copied as the pages need it, a few pages ahead of them,
    // so that a long text costs nothing before its first page: source must
    // outlive the paginator. Should source change meanwhile, the pages that
    // follow are those of the text as it then stands. A text with lists or
    // tables, which its parts could not keep whole, is copied whole at once.
    explicit RichTextPaginator(const QTextDocument *source);
    ~RichTextPaginator();

    // Characters of the text; each paragraph break counts one.
    int textLength() const;
    // Colour of text that has none of its own (the board's font colour).
    void setDefaultTextColor(const QColor &color) { m_textColor = color; }

    // Draws on painter, when given, the band of text starting at start inside
    // rect (twips from the device's origin, whatever the painter's transform),
    // clipped to the band. Returns the first character of the next band,
    // textLength() once everything is drawn, or -1 when start lies at or past
    // the end. A band always advances: a line taller than the rectangle is cut
    // at its bottom, never skipped nor drawn again.
    int formatRange(QPainter *painter, const QRect &rect, int start);

    // The copy being laid out; how far its layout went tells what the pages cost.
    const QTextDocument *document() const { return m_document.get(); }

private:
    struct Band
    {
        qreal top = 0;
        qreal bottom = 0;
        qreal lastTop = 0; // top of the band's last line
        int next = -1;
        // The band's first paragraph when the band starts inside it, below its first line.
        QTextBlock splitBlock;
        int splitLine = 0; // its first line in the band
    };
    struct TableRow;
    Band measure(int start, qreal height);
    // Lays the copy out down to the paragraph of start, cut above it when it
    // lies too deep; gives start in the copy.
    int reach(int start);
    void attachLayout();
    // A copy of the whole text, cut at its top once laid out too deep, above
    // position; gives how far the text below moved up.
    int dropBefore(int position);
    void restoreWhole();
    // A copy of the text in parts: a new copy that begins at position of the
    // text (where a paragraph or a part of a tall one begins), and the next
    // part of the text added to it; false once all of it is in.
    void startCopyAt(int position);
    bool copyMore();
    // Where the paragraph, or the part of a tall one, that holds position begins.
    int partStart(int position);
    // Where a paragraph of source too tall for the layout is cut, at the
    // first width: offsets of the spaces that become paragraph breaks.
    const QList<int> &cutsOf(const QTextBlock &block);

    QPointer<const QTextDocument> m_source;
    bool m_inParts = false;
    bool m_sourceChanged = false;
    std::unique_ptr<TwipsDevice> m_device;
    std::unique_ptr<TimerStop> m_timerStop;
    std::unique_ptr<QTextDocument> m_document;
    // The text as copied, once the copy was cut; what was cut off its top.
    std::unique_ptr<QTextDocument> m_whole;
    // Whole copy: characters cut off its top, but for its first, empty
    // paragraph. Copy in parts: where in the text the copy begins.
    int m_dropped = 0;
    int m_copiedTo = 0; // copy in parts: where in the text the next part begins
    int m_reached = 0;  // the farthest paragraph laid out, in the copy
    QColor m_textColor = Qt::black;
    int m_width = -1;
    int m_cutWidth = -1; // the first width, at which tall paragraphs are cut
    bool m_cut = false;  // the tall paragraphs of a whole copy, at the first width
    // Characters a line and line height of the text's formats, at the first width.
    QHash<int, std::pair<qreal, qreal>> m_measures;
    int m_cutsBlock = -1; // the paragraph of source whose cuts are known
    QList<int> m_cuts;
};
