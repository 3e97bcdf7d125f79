/*
 * Declares a button built on TRbCustomControl that holds three cached face images and publishes
 * its look and behaviour as Qt properties, so a form description can set them by name. The faces
 * come from BuildFaceBitmap. The base's Loaded hook triggers it once, after the first polish.
 * TRbControlColors::Changed calls it again on its owner whenever a colour actually changes.
 * Painting then only reads the cached images. Mouse, focus, resize and click handling arrive
 * through the base class's virtual hooks, and the button also overrides event and eventFilter and
 * keeps a second window through a guarded pointer.
 */
#pragma once

#include "controls/rbcolors.h"
#include "controls/rbcustomcontrol.h"

#include <QImage>
#include <QPixmap>

// A push or toggle button whose face is three pre-rendered gradients (normal,
// under the mouse, pressed) blended by the fade, with a glyph, a shadowed
// caption, Default and Cancel keys, a modal result and radio-style groups.
class TRbButton : public TRbCustomControl
{
    Q_OBJECT
    Q_PROPERTY(TRbControlColors *Colors READ colors)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(TButtonLayout Layout READ layout WRITE setLayout)
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)
    Q_PROPERTY(int Spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(bool ShowFocusRect READ showFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool HotTrack READ hotTrack WRITE setHotTrack)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
    Q_PROPERTY(bool Cancel READ isCancel WRITE setCancel)
    Q_PROPERTY(bool GradientBorder READ gradientBorder WRITE setGradientBorder)
    Q_PROPERTY(bool Down READ isDown WRITE setDown)
    Q_PROPERTY(bool AllowAllUp READ allowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(RbDrawCore::TGradientType GradientType READ gradientType WRITE setGradientType)
    Q_PROPERTY(RbDrawCore::TFadeSpeed FadeSpeed READ fadeSpeed WRITE setFadeSpeed)
public:
    // Where the glyph sits relative to the caption; m_layout starts at blGlyphLeft.
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TButtonLayout)

    explicit TRbButton(QWidget *parent = nullptr);

    TRbControlColors *colors() const { return m_colors; }
    QPixmap glyph() const { return m_glyphSource; }
    void setGlyph(const QPixmap &glyph);
    TButtonLayout layout() const { return m_layout; }
    using QWidget::setLayout;
    void setLayout(TButtonLayout layout);
    int modalResult() const { return m_modalResult; }
    // Stores the value only; nothing is repainted or rebuilt.
    void setModalResult(int result) { m_modalResult = result; }
    int spacing() const { return m_spacing; }
    // Negative spacing is stored as zero, so setSpacing(-3) leaves 0.
    void setSpacing(int spacing) { m_spacing = spacing < 0 ? 0 : spacing; }
    bool showFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);
    bool hotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);
    bool isDefault() const { return m_default; }
    void setDefault(bool on);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool on);
    bool gradientBorder() const { return m_gradientBorder; }
    void setGradientBorder(bool on);
    bool isDown() const { return m_down; }
    void setDown(bool down);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on) { m_allowAllUp = on; }
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index) { m_groupIndex = index; }
    RbDrawCore::TGradientType gradientType() const { return m_gradientType; }
    void setGradientType(RbDrawCore::TGradientType type);
    // The base keeps these accessors protected; the public wrappers let the FadeSpeed property
    // read and write them.
    RbDrawCore::TFadeSpeed fadeSpeed() const { return TRbCustomControl::fadeSpeed(); }
    void setFadeSpeed(RbDrawCore::TFadeSpeed speed) { TRbCustomControl::setFadeSpeed(speed); }

    // The cached faces, as painting blends them.
    QImage normalFace() const { return m_normalFace; }
    QImage hoverFace() const { return m_hoverFace; }
    QImage pressedFace() const { return m_pressedFace; }

    // Runs from Loaded, and again each time the colour set's Changed calls its owner.
    void BuildFaceBitmap() override;

    // Clicks the button as the mouse would.
    void click() { Click(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

    void Loaded() override { BuildFaceBitmap(); }
    // A focus change only repaints; the cached faces stay as built.
    void FocusChanged() override { update(); }
    void LeftButtonDown() override;
    void LeftButtonUp() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Resized() override;
    void Click() override;

private:
    // Return and Escape that no control of the window took.
    bool dialogKey(QKeyEvent *event);
    void watchWindow();
    bool canFocus() const;
    QList<TRbButton *> groupSiblings() const;

    // The Colors property has no setter, so callers change colours inside this set rather than
    // replacing it.
    TRbControlColors *m_colors;
    QImage m_normalFace;
    QImage m_hoverFace;
    QImage m_pressedFace;
    // What glyph() returns, as given to setGlyph; m_glyph is a separate image.
    QPixmap m_glyphSource;
    QImage m_glyph;
    TButtonLayout m_layout = blGlyphLeft;
    int m_modalResult = 0;
    int m_spacing = 2;
    bool m_showFocusRect = true;
    bool m_hotTrack = false;
    bool m_default = false;
    bool m_cancel = false;
    bool m_gradientBorder = true;
    bool m_down = false;
    bool m_allowAllUp = false;
    int m_groupIndex = 0;
    RbDrawCore::TGradientType m_gradientType = RbDrawCore::gtVertical;
    // A QPointer reads null once the widget it names is destroyed, so a closed window leaves no
    // dangling pointer here.
    QPointer<QWidget> m_watchedWindow;
};
