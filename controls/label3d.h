/*
 * Declares the 3D label. Each form property pairs a getter with a setter that repaints or resizes,
 * and the signals report clicks and raw mouse events. drawText and click are virtual, so
 * subclasses can replace how the caption is drawn and what a click does. Private helpers split
 * painting into flag choice, elision and single passes, and adjustBounds sizes the label to its
 * text.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A label whose text stands out raised, recessed or with a shadow, may be
// turned by an angle, framed, cut short with an ellipsis, and may act as a
// link to a web page or an e-mail address.
class TLabel3D : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int Escapement READ escapement WRITE setEscapement)
    Q_PROPERTY(TTextStyle TextStyle READ textStyle WRITE setTextStyle)
    Q_PROPERTY(TLabelStyle LabelStyle READ labelStyle WRITE setLabelStyle)
    Q_PROPERTY(QString Address READ address WRITE setAddress)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(Qt::PenStyle BorderPenStyle READ borderPenStyle WRITE setBorderPenStyle)
    Q_PROPERTY(TBorderType BorderType READ borderType WRITE setBorderType)
    Q_PROPERTY(bool Border READ border WRITE setBorder)
    Q_PROPERTY(TEllipsesStyle EllipsesStyle READ ellipsesStyle WRITE setEllipsesStyle)
    Q_PROPERTY(int Shift READ shift WRITE setShift)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TTextLayout Layout READ textLayout WRITE setLayout)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool ShowAccelChar READ showAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    // tsRaised and tsShadow put a dark copy below and right, and tsLightRaised adds a light one
    // above and left. tsRecessed puts a light copy below and right, and tsHeavyRecessed adds a
    // dark one above and left.
    enum TTextStyle { tsNone, tsRaised, tsLightRaised, tsRecessed, tsHeavyRecessed, tsShadow };
    Q_ENUM(TTextStyle)
    enum TLabelStyle { lsDefault, lsWWWAddress, lsEMailAddress };
    // lsWWWAddress and lsEMailAddress make the label a link: under the mouse it is underlined in
    // the hover colour, and a click opens the address.
    Q_ENUM(TLabelStyle)
    enum TBorderType { btDefault, btRecessed, btRaised };
    Q_ENUM(TBorderType)
    enum TEllipsesStyle { esNone, esEnd, esPath };
    Q_ENUM(TEllipsesStyle)
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)

    explicit TLabel3D(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int escapement() const { return m_escapement; }
    // Any angle is brought into [0, 360]; a non-zero angle draws the caption without elision.
    void setEscapement(int degrees);
    TTextStyle textStyle() const { return m_textStyle; }
    void setTextStyle(TTextStyle style);
    TLabelStyle labelStyle() const { return m_labelStyle; }
    // Read at the next enter, leave or click; nothing is repainted when it changes.
    void setLabelStyle(TLabelStyle style) { m_labelStyle = style; }
    QString address() const { return m_address; }
    // Opened by click() for link styles; an e-mail style prefixes mailto:.
    void setAddress(const QString &address) { m_address = address; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    Qt::PenStyle borderPenStyle() const { return m_borderPenStyle; }
    void setBorderPenStyle(Qt::PenStyle style);
    TBorderType borderType() const { return m_borderType; }
    void setBorderType(TBorderType type);
    bool border() const { return m_border; }
    void setBorder(bool border);
    TEllipsesStyle ellipsesStyle() const { return m_ellipsesStyle; }
    // Any style but esNone turns AutoSize off.
    void setEllipsesStyle(TEllipsesStyle style);
    int shift() const { return m_shift; }
    void setShift(int shift);
    Qt::Alignment alignment() const { return m_alignment; }
    // Horizontal bits only. With AutoSize, a right-aligned label keeps its right edge when it
    // resizes.
    void setAlignment(Qt::Alignment alignment);
    TTextLayout textLayout() const { return m_layout; }
    // Named for the form property; QWidget's own setLayout stays reachable.
    void setLayout(TTextLayout layout);
    using QWidget::setLayout;
    bool autoSize() const { return m_autoSize; }
    // While true, the label takes its text's size once polished, and again after each caption,
    // angle, wrap, mnemonic or font change.
    void setAutoSize(bool autoSize);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool show);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    // An invalid colour (the default) is the parent's background.
    QColor color() const;
    void setColor(const QColor &color);

    // The box a text turned by the label's angle takes.
    QSize rotatedExtent() const;

signals:
    // Emitted by click(), after any link has been opened.
    void clicked();
    void doubleClicked();
    // Reported for every press, including the second press of a double click.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseEnter();
    void mouseExit();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

    // Draws the caption in the label's style within rect; overridable as the
    // text drawing of the label.
    virtual void drawText(QPainter &painter, const QRect &rect, int flags);
    // Runs on a left click released inside the label. It opens the address for link styles, then
    // emits clicked.
    virtual void click();

private:
    int textFlags() const;
    QString shownText(const QRect &rect, int flags) const;
    // Draws the text once in one colour; a turned pass is placed using the caption's measured
    // width and height.
    void drawPass(QPainter &painter, const QRect &rect, int flags, const QString &text, const QColor &color);
    // Does nothing unless AutoSize is on and the label is polished.
    void adjustBounds();
    bool isLink() const { return m_labelStyle != lsDefault; }

    QString m_caption;
    // Kept in [0, 360] by setEscapement; 0 means unturned.
    int m_escapement = 0;
    TTextStyle m_textStyle = tsRaised;
    TLabelStyle m_labelStyle = lsDefault;
    QColor m_hoverColor;
    // The text colour from before the mouse entered a link; invalid until then.
    QColor m_savedFontColor;
    QString m_address;
    QColor m_borderColor;
    int m_borderWidth = 1;
    Qt::PenStyle m_borderPenStyle = Qt::SolidLine;
    TBorderType m_borderType = btDefault;
    bool m_border = false;
    TEllipsesStyle m_ellipsesStyle = esNone;
    // How far the tsShadow copy is offset, in pixels, both right and down.
    int m_shift = 1;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TTextLayout m_layout = tlTop;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    QColor m_color;
    // Set by a left press, cleared by the release or by a double click.
    bool m_clickArmed = false;
    // Keeps adjustBounds from running inside itself while it sets the geometry.
    bool m_adjusting = false;
};
