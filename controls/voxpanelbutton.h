/*
 * Declares a painted button that owns an optional pop-up panel, with its colours, margins,
 * alignment, picture, caption and panel placement exposed as Qt properties. The implementation
 * moves a set panel onto the window and keeps it hidden until a click. The mouse-state flags set
 * by the event handlers choose the colours and frame each paint uses. Clicking one button closes
 * the panels of its sibling buttons.
 */
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// A flat text button that lights up under the mouse, with an optional
// picture, and that can open and close a panel of its own below or beside it.
// Of the buttons sharing a parent, only one keeps its panel open.
class TvoxPanelButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QWidget *Panel READ panel WRITE setPanel)
    Q_PROPERTY(bool HotTrack READ hotTrack WRITE setHotTrack)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(QColor HotColor READ hotColor WRITE setHotColor)
    Q_PROPERTY(QColor HotFontColor READ hotFontColor WRITE setHotFontColor)
    Q_PROPERTY(int MarginHorizontal READ marginHorizontal WRITE setMarginHorizontal)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int MarginVertical READ marginVertical WRITE setMarginVertical)
    Q_PROPERTY(QColor DownColor READ downColor WRITE setDownColor)
    Q_PROPERTY(QColor DownFontColor READ downFontColor WRITE setDownFontColor)
    Q_PROPERTY(bool Flat READ flat WRITE setFlat)
    Q_PROPERTY(TPanelPosition PanelPosition READ panelPosition WRITE setPanelPosition)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int PanelOffset READ panelOffset WRITE setPanelOffset)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    // Where the panel opens: under the button's left edge or past its right edge at the top.
    enum TPanelPosition { ppPanelDown, ppPanelRight };
    // Registering the enum lets the PanelPosition property be read and written by name through the
    // meta-object system.
    Q_ENUM(TPanelPosition)

    explicit TvoxPanelButton(QWidget *parent = nullptr);

    QWidget *panel() const { return m_panel; }
    // Setting a panel reparents it to the top-level window where possible, moves it next to the
    // button and hides it.
    void setPanel(QWidget *panel);
    bool hotTrack() const { return m_hotTrack; }
    // Turning hot-tracking off keeps the normal colours under the mouse; a flat button still shows
    // its raised frame then.
    void setHotTrack(bool hotTrack) { m_hotTrack = hotTrack; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor hotColor() const { return m_hotColor; }
    // Unlike setColor, these plain setters do not repaint; the new colour shows at the next paint.
    void setHotColor(const QColor &color) { m_hotColor = color; }
    QColor hotFontColor() const { return m_hotFontColor; }
    void setHotFontColor(const QColor &color) { m_hotFontColor = color; }
    int marginHorizontal() const { return m_marginHorizontal; }
    void setMarginHorizontal(int margin);
    Qt::Alignment alignment() const { return m_alignment; }
    // Only the horizontal part is kept; the caption is always centred vertically.
    void setAlignment(Qt::Alignment alignment);
    int marginVertical() const { return m_marginVertical; }
    void setMarginVertical(int margin);
    QColor downColor() const { return m_downColor; }
    void setDownColor(const QColor &color) { m_downColor = color; }
    QColor downFontColor() const { return m_downFontColor; }
    void setDownFontColor(const QColor &color) { m_downFontColor = color; }
    bool flat() const { return m_flat; }
    void setFlat(bool flat);
    TPanelPosition panelPosition() const { return m_panelPosition; }
    // Moves an already floating panel right away, without the panel offset.
    void setPanelPosition(TPanelPosition position);
    QPixmap glyph() const { return m_glyph; }
    // The picture's bottom-left pixel colour is made transparent before it is stored.
    void setGlyph(const QPixmap &glyph);
    int panelOffset() const { return m_panelOffset; }
    void setPanelOffset(int offset);
    QString caption() const { return m_caption; }
    // A "&" before a letter makes that letter both an underlined mnemonic and a window shortcut
    // that clicks the button.
    void setCaption(const QString &caption);

    bool isHot() const { return m_hot; }
    // True between a left press and its release; the button then draws sunken with the down
    // colours.
    bool isPressed() const { return m_pressed; }

public slots:
    // Closes the panels of the other buttons beside this one, opens or closes
    // this one's panel, then tells that the button was clicked.
    void click();

signals:
    // Emitted after the panel toggle, for every click, whether by mouse, mnemonic or a direct
    // call.
    void clicked();

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void hidePanel();
    static void hidePanelsInside(QWidget *container);
    QPoint panelPoint(int offset) const;
    void updateShortcut();

    // A guarded pointer: it reads as null once the panel is destroyed, so the button never touches
    // a deleted panel.
    QPointer<QWidget> m_panel;
    bool m_pressed = false;
    // Set while the mouse is over the button, between enter and leave events.
    bool m_hot = false;
    bool m_hotTrack = true;
    QColor m_color;
    QColor m_hotColor;
    QColor m_hotFontColor;
    int m_marginHorizontal = 8;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_marginVertical = 4;
    QColor m_downColor;
    QColor m_downFontColor;
    // Flat by default: no frame is drawn until the mouse is over the button.
    bool m_flat = true;
    TPanelPosition m_panelPosition = ppPanelDown;
    QPixmap m_glyph;
    // The gap in pixels between the button edge and the panel, used when setPanel places it.
    int m_panelOffset = 2;
    QString m_caption;
    // The id returned by grabShortcut; 0 means no mnemonic is grabbed.
    int m_shortcutId = 0;
};
