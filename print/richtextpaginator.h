#pragma once

#include <QColor>
#include <QRect>
#include <QTextBlock>

#include <memory>

class QPainter;
class QTextDocument;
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
    // The text is copied: later edits of source do not reach the pages.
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
    Band measure(int start, qreal height);
    // Lays the copy out down to the paragraph of start, cut above it when it
    // lies too deep; gives start in the copy.
    int reach(int start);
    void attachLayout();
    void dropBefore(int position);
    void restoreWhole();

    std::unique_ptr<TwipsDevice> m_device;
    std::unique_ptr<TimerStop> m_timerStop;
    std::unique_ptr<QTextDocument> m_document;
    // The text as copied, once the copy was cut; what was cut off its top.
    std::unique_ptr<QTextDocument> m_whole;
    int m_dropped = 0;
    int m_reached = 0; // the farthest paragraph laid out, in the copy
    QColor m_textColor = Qt::black;
    int m_width = -1;
    bool m_cut = false; // the tall paragraphs, at the first width
};
