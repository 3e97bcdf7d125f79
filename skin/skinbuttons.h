#pragma once

#include <QStyle>

class QPainter;
class QStyleOptionButton;
class QStyleOptionComplex;
class QStyleOptionFrame;
class QStyleOptionGroupBox;
class QStyleOptionToolButton;
class QWidget;
class TSkinData;
struct SkinControlState;

// Where a glyph and its caption go in a button, relative to the button.
struct SkinGlyphLayout
{
    QRect glyph;
    QRect text;
};

// The skin's painters of push, glyph, drop-down and speed buttons, check
// boxes, radio buttons, group boxes, status bars with their size grip,
// panels and tool bars. Each answers false when the skin lacks what it draws
// from, and the control then keeps the look of the style underneath.
class SkinButtonPainter
{
public:
    SkinButtonPainter(const TSkinData &data, const QStyle *base, const QStyle *proxy)
        : m_data(data), m_base(base), m_proxy(proxy)
    {
    }

    // The frame of the "Buttons" image a push button shows: 1 normal,
    // 2 pressed, 3 disabled, 4 hot, 5 focused or default. A drop-down button
    // shows 4 when focused and has no default look.
    static int pushButtonFrame(QStyle::State state, bool hot, bool isDefault, bool dropDown);
    // A speed button's frame; 0 when a flat button shows no skin frame.
    static int speedButtonFrame(QStyle::State state, bool hot, bool flat);
    // A button of a tool bar: 2 pressed, 4 hot or focused, nothing (0)
    // otherwise, checked and disabled included.
    static int toolBarButtonFrame(QStyle::State state, bool hot);
    // The check box's frame in an image of `frames` frames.
    static int checkBoxFrame(QStyle::State state, int frames);
    static int radioButtonFrame(QStyle::State state, int frames);
    // Glyph and caption laid out along the width (or the height, `top`),
    // centred together, and each centred across. A speed button's margin is
    // one pixel more than a glyph button's.
    static SkinGlyphLayout glyphLayout(const QSize &area, const QSize &glyph, const QSize &text, bool top, int spacing,
                                       bool speedButton);

    bool drawPushButton(const QStyleOptionButton &option, QPainter &p, const QWidget *widget,
                        const SkinControlState &s) const;
    bool drawSpeedButton(const QStyleOptionToolButton &option, QPainter &p, const QWidget *widget,
                         const SkinControlState &s) const;
    bool drawToolBarButton(const QStyleOptionToolButton &option, QPainter &p, const QWidget *widget,
                           const SkinControlState &s) const;
    bool drawToolBarBackground(const QStyleOption &option, QPainter &p) const;
    bool drawCheck(const QStyleOptionButton &option, QPainter &p, const QWidget *widget, bool radio) const;
    // The box alone, where another control asks for one (a checkable group box).
    bool drawCheckIndicator(const QStyleOption &option, QPainter &p, bool radio) const;
    QSize indicatorSize(bool radio) const;
    bool drawGroupBox(const QStyleOptionGroupBox &option, QPainter &p, const QWidget *widget) const;
    // A panel of a status bar, framed by its bevel: lowered, raised or none.
    bool drawStatusPanel(const QStyleOption &option, QPainter &p) const;
    bool drawSizeGrip(const QStyleOption &option, QPainter &p) const;
    // The colour of a status bar's texts; invalid when the skin gives none.
    QColor statusTextColour() const;

private:
    bool hasButtonImage() const;
    QColor textColour(const QColor &own, int frame, bool enabled) const;
    QColor systemShadow() const;
    // Tag 5555 or the skin's option: the parent shows under the control.
    bool transparent(const SkinControlState &s) const;
    void fillBackground(QPainter &p, const QRect &rect, const QWidget *widget, const SkinControlState &s) const;
    void drawFocusBox(QPainter &p, const QRect &box, const QRect &clip, const QColor &colour) const;
    int mnemonicFlag(const QStyleOption &option, const QWidget *widget) const;

    const TSkinData &m_data;
    const QStyle *m_base;
    const QStyle *m_proxy;
};
