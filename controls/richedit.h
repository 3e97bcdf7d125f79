#pragma once

#include <QPoint>
#include <QPointer>
#include <QTextEdit>

class LinkHighlighter;

// The rich-edit control the program's text views are built on: a QTextEdit
// that holds either plain text (text documents) or formatted text (RTF
// documents) and detects web links in its text as the user types.
class TRichEdit : public QTextEdit
{
    Q_OBJECT
public:
    enum class ScrollBars { None, Horizontal, Vertical, Both };

    explicit TRichEdit(QWidget *parent = nullptr);
    ~TRichEdit() override;

    // When on, the control keeps no undo history and leaves Ctrl+Z, Ctrl+C,
    // Ctrl+V, Ctrl+X and Ctrl+A to the window's commands (the board's undo
    // ring and paste rules); otherwise it edits as any Qt text field.
    bool editKeysToProgram() const { return m_editKeysToProgram; }
    void setEditKeysToProgram(bool on);

    // Plain-text mode: pasted and loaded text carries no formatting.
    bool plainTextMode() const { return m_plainText; }
    void setPlainTextMode(bool on);

    // The background colour and the colour of unformatted text.
    QColor color() const;
    void setColor(const QColor &color);
    QColor fontColor() const;
    void setFontColor(const QColor &color);

    bool isModified() const;
    void setModified(bool modified);

    bool wordWrap() const;
    void setWordWrap(bool on);
    ScrollBars scrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollBars bars);

    int selStart() const;
    int selLength() const;
    // Caret column (x) and line (y), both counted from 0; lines are the hard
    // lines of the text, whatever the width of the window.
    QPoint caretPos() const;
    // Hard lines of the text; an empty board has none, and a final line
    // break adds none.
    int lineCount() const;

    // The detected link under a point of the viewport, or an empty string;
    // start and length give its place in the document.
    QString linkAt(const QPoint &viewportPos, int *start = nullptr, int *length = nullptr) const;

    // The links found in one line of text, as (start, length) pairs.
    static QList<QPair<int, int>> findLinks(const QString &line);

protected:
    // For views of texts of any length: in plain-text mode the text is laid
    // out line by line (LineLayout), so typing costs the same wherever the
    // caret is; formatted text keeps the full rich-text layout.
    void setLineLayoutForPlainText(bool on);

    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void updateLayout();

    bool m_lineLayout = false;
    bool m_plainText = true;
    bool m_editKeysToProgram = false;
    ScrollBars m_scrollBars = ScrollBars::Both;
    // The document the layout was last chosen for.
    QPointer<QTextDocument> m_laidOut;
    // Finds the links under the rich-text layout only; a child of the document.
    QPointer<LinkHighlighter> m_links;
};

// Reports a click on a detected link when the left button is released over it.
class TRichEditEx : public TRichEdit
{
    Q_OBJECT
public:
    explicit TRichEditEx(QWidget *parent = nullptr);

signals:
    void OnLinkClicked(const QString &linkClicked);
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};

// The main window's board: the link handling of TRichEditEx inside a frame
// drawn by the current style, which follows the enabled state. Its editing
// keys belong to the program.
class TRichXP : public TRichEditEx
{
    Q_OBJECT
public:
    explicit TRichXP(QWidget *parent = nullptr);

    // The paragraph being written opens with a small indent (5 points), set
    // by every change of the board, and by the copy kept of a formatted
    // document as it is read again.
    qreal paragraphIndent() const;
    static void indentParagraph(QTextCursor caret, qreal indent);

protected:
    void changeEvent(QEvent *e) override;
};

// A link list: pressing the left button on a link selects it and reports it.
class TRichEditURL : public TRichEdit
{
    Q_OBJECT
public:
    explicit TRichEditURL(QWidget *parent = nullptr);

signals:
    void OnURLClick(const QString &url);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};
