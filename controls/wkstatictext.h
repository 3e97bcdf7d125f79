/*
 * TWkCustomStaticText keeps its state in plain fields; the setters, the kit's hooks and paintEvent
 * all work from them, and TWkStaticText only publishes them as Qt properties. TWkTextMargins holds
 * the two margins and calls OnChange after a real change, which the label wires to a repaint. A
 * changed caption or font refits the size when AutoSize is on, and a changed caption also regrabs
 * the accelerator shortcut. On mouse enter the hot font and colour replace the current ones, which
 * are saved and then restored on leave.
 */
#pragma once

// The widget kit's static text: a label with alignment, vertical layout,
// margins, word wrap, a border, automatic sizing, an accelerator that
// focuses another control and a font of its own while the mouse is over it.

#include "controls/wkcontrolbase.h"
#include "controls/wkutils.h"

#include <QFont>
#include <QPoint>
#include <QPointer>

#include <functional>

// The text's distance from the edges it is aligned to.
class TWkTextMargins
{
public:
    quint16 X() const { return m_x; }
    quint16 Y() const { return m_y; }
    void setX(quint16 value);
    void setY(quint16 value);
    // Called only after X or Y actually changes. When it is empty, changes are silent.
    std::function<void()> OnChange;

private:
    quint16 m_x = 0;
    quint16 m_y = 0;
};

class TWkCustomStaticText : public TWkExWinControl
{
    Q_OBJECT

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TTextLayout { tlTop, tlCenter, tlBottom };
    Q_ENUM(TTextLayout)
    enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
    Q_ENUM(TStaticBorderStyle)

    explicit TWkCustomStaticText(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    TAlignment alignment() const { return m_alignment; }
    void setAlignment(TAlignment value);
    TTextLayout layout() const { return m_layout; }
    void setLayout(TTextLayout value);
    using QWidget::setLayout;
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    TStaticBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TStaticBorderStyle value);
    QWidget *focusControl() const { return m_focusControl; }
    void setFocusControl(QWidget *control);
    bool showAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool value);
    // Gives direct access to the margins; setting them through this reference still repaints by
    // way of OnChange.
    TWkTextMargins &TextMargins() { return m_textMargins; }
    // The property form of the margins. setTextMargins clamps each coordinate to 0..65535.
    QPoint textMarginsPoint() const { return QPoint(m_textMargins.X(), m_textMargins.Y()); }
    void setTextMargins(const QPoint &margins);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool value);
    bool hotTrack() const { return m_hotTrack; }
    // Takes effect at the next mouse enter. A hot font already shown is still restored on leave.
    void setHotTrack(bool value) { m_hotTrack = value; }
    QFont hotTrackFont() const { return m_hotTrackFont; }
    void setHotTrackFont(const QFont &font);
    QColor hotTrackFontColor() const { return m_hotTrackColor; }
    void setHotTrackFontColor(const QColor &color) { m_hotTrackColor = color; }
    TWkTrackFontOptions hotTrackFontOptions() const { return m_hotTrackFontOptions; }
    void setHotTrackFontOptions(TWkTrackFontOptions options);

    QSize sizeHint() const override;

protected:
    // The text flags the caption is measured and drawn with.
    unsigned textFlags() const;
    // With AutoSize on, fits the control to its caption.
    void AdjustBounds();

    bool WantKey(int key, Qt::KeyboardModifiers shift, const QString &keyText) override;
    void FontChanged() override;
    void TextChanged() override;
    void MouseEnter(QWidget *control) override;
    void MouseLeave(QWidget *control) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize autoSizeFor() const;
    void updateAccelerator();
    void followFont();

    // The font and WindowText colour in use before the hot font was applied. They are meaningful
    // only while m_hotFontShown is true.
    QFont FFontSave;
    QColor m_fontColorSave;
    QFont m_hotTrackFont;
    QColor m_hotTrackColor;
    bool m_hotTrack = false;
    // True from a hot-track enter until the matching leave. followFont and MouseLeave rely on it.
    bool m_hotFontShown = false;
    TTextLayout m_layout = tlTop;
    TAlignment m_alignment = taLeftJustify;
    // On by default, so the caption drives both the size and sizeHint.
    bool m_autoSize = true;
    TStaticBorderStyle m_borderStyle = sbsNone;
    QPointer<QWidget> m_focusControl;
    bool m_showAccelChar = true;
    TWkTextMargins m_textMargins;
    bool m_wordWrap = false;
    TWkTrackFontOptions m_hotTrackFontOptions = hoFollowFont | hoPreserveColor | hoPreserveStyle;
    // The id returned by grabShortcut, or 0 when no shortcut is grabbed.
    int m_accelerator = 0;
};

class TWkStaticText : public TWkCustomStaticText
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TAlignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TTextLayout Layout READ layout WRITE setLayout)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(TStaticBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(bool ShowAccelChar READ showAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(QPoint TextMargins READ textMarginsPoint WRITE setTextMargins)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool HotTrack READ hotTrack WRITE setHotTrack)
    Q_PROPERTY(QFont HotTrackFont READ hotTrackFont WRITE setHotTrackFont)

public:
    explicit TWkStaticText(QWidget *parent = nullptr);
};
