#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextLayout>
#include <QTextOption>

#include <functional>

class QTextBlock;

// A layout for plain text of any length: every line takes the same height,
// so a block's place follows from the number of lines before it, which the
// document keeps counted. An edit lays out the blocks it touched and moves
// nothing else; a block is laid out only once it is drawn or measured, so
// opening a large text costs no layout beyond the screen. Character formats
// (colours, the links' look) are drawn as the rich-text layout draws them;
// tables, frames, images and paragraph alignment are not laid out.
class LineLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    // Read and set by the text control that draws the caret.
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)
public:
    explicit LineLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return m_cursorWidth; }
    void setCursorWidth(int width) { m_cursorWidth = width; }

    // Formats drawn over a block's text (the look of its links), found when
    // the block is first drawn and again once its text changed: a block
    // never drawn is never looked at, and they lay nothing out again. Only
    // the colours and lines of the formats count, not their fonts.
    using Decoration = std::function<QList<QTextLayout::FormatRange>(const QString &text)>;
    void setDecoration(Decoration decoration);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // What every block's lines depend on besides its own text.
    struct Setting
    {
        QFont font;
        QTextOption option;
        bool operator==(const Setting &other) const;
    };
    Setting currentSetting() const;
    qreal lineHeight() const;
    qreal lineWidth() const;
    bool wraps() const;
    QList<QTextLayout::FormatRange> decorationOf(const QTextBlock &block) const;
    // Lays the block out unless its lines are already there at the width in force.
    void ensureLaidOut(const QTextBlock &block) const;
    // The block at the position (none for -1) keeps its glyphs from now on;
    // the one that kept them until now frees them.
    void keepGlyphsOf(int position);
    // The document's size may have changed while drawing: tell the view once the painting is over.
    void reportSizeLater() const;
    void reportSize();

    int m_cursorWidth = 1;
    Decoration m_decoration;
    Setting m_setting;
    qreal m_lineHeight = 0;
    int m_lastLength = 0;
    QSizeF m_reportedSize;
    mutable qreal m_widest = 0;
    mutable bool m_sizeReportPending = false;
    // A position in the block a key last changed, or -1. Its layout keeps
    // its shaped glyphs, so they are shaped once per key rather than for
    // the layout, the caret's place and the drawing each.
    int m_typedBlock = -1;
    mutable bool m_typedBlockShaped = false;
};
