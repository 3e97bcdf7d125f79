#pragma once

#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>

#include "skinkind.h"

class QStyleOptionMenuItem;
class TSkinData;

// The `skinTag` property of a widget: 99 keeps it unskinned, 5555 paints the
// parent's background under a button's image, 7777 puts a close box on every tab.
namespace SkinTags {
inline constexpr int Disable = 99;
inline constexpr int ParentBackground = 5555;
inline constexpr int TabCloseBox = 7777;
inline constexpr const char *Property = "skinTag";
} // namespace SkinTags

// Which painter `control` gets with the skin of `data`: the `Skin3rd` lines
// first (class name "=" kind word), then the classes the program uses, each
// gated by its `SkinControls` bit. Our own painted controls keep their look.
SkinKind SkinMapControl(const QWidget *control, const TSkinData *data);
// True when `control` is kept unskinned by its tag, or by the tag of the
// radio or check group it belongs to.
bool SkinTagDisabled(const QWidget *control, const TSkinData *data);

// What the style keeps of one skinned control: its kind, its state as the
// painters see it, and what polishing changed on it.
struct SkinControlState
{
    SkinKind kind = SkinKind::None;
    bool hover = false;
    bool pressed = false;
    bool focus = false;
    // Off: the control is painted as without the skin.
    bool paintOn = true;
    bool parentBackground = false; // tag 5555
    bool tabCloseBox = false;      // tag 7777
    bool hadHover = false;         // WA_Hover before polishing
    // Panels, tool bars and status bars take the skin's face colour and fill
    // their background; what they had comes back when the skin goes.
    bool faceColour = false;
    bool hadOwnPalette = false;
    bool hadAutoFill = false;
    QPalette savedPalette;
};

// The style of the program while the skin is on: Fusion underneath, the menu
// bar and the popup menus drawn from the skin, and one state per skinned
// control. `polish` attaches a control, `unpolish` gives back what it changed.
class SkinStyle : public QProxyStyle
{
    Q_OBJECT

public:
    explicit SkinStyle(TSkinData *data);
    ~SkinStyle() override;

    TSkinData *skinData() const { return m_data; }
    // The state of a polished control; null for a control left alone.
    const SkinControlState *state(const QWidget *control) const;
    // Switches the skin's painting of one control off and on.
    void setPainting(QWidget *control, bool on);

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &at,
                                     const QWidget *widget = nullptr) const override;

    // The skin's colours of a disabled menu text, and of an item's frame when hot.
    QColor disabledMenuText() const;

    // Installs the style on the application, remembering the style it
    // replaces; `remove` puts that one back.
    static void install(TSkinData *data);
    // The skin of the style's data changed: every control is mapped and
    // coloured again.
    void reskin();
    static void remove();
    static SkinStyle *current();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachControl(QWidget *widget, bool hadHover);
    // The painter of a control: the application's answer, else the mapping.
    SkinKind askedKind(QWidget *widget) const;
    // Gives back what attaching changed; answers the hover attribute the
    // control had before.
    bool detachControl(QWidget *widget);
    bool skinsMenus(const QWidget *widget, SkinKind kind) const;
    // The skinned parent of a part that has no painter of its own (a status
    // bar's panels and size grip).
    bool skinsParent(const QWidget *widget, SkinKind kind) const;
    void applyFaceColour(QWidget *widget, SkinControlState &s) const;
    bool drawButtonControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const;
    void drawMenuBarBackground(QPainter *p, const QRect &barRect, const QRect &clip, bool active) const;
    void drawMenuItem(const QStyleOptionMenuItem *item, QPainter *p, const QWidget *widget) const;
    // Where a skinned menu bar's first item starts, from the bar's edge.
    int menuBarStart(const QWidget *bar) const;
    // The skin's menu background shows inside a popup menu, not only in its frame.
    bool menuShowsBackground() const;

    QPointer<TSkinData> m_data;
    QHash<const QWidget *, SkinControlState> m_states;
};
