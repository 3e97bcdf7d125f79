/*
 * Declares the style manager: its properties, the control registry and the shared settings. The
 * two colour objects are created in the constructor with the manager as their parent and are never
 * replaced, which is why their properties are read-only; AssignTo copies their contents instead.
 * Each plain setter only stores the value and notifies nobody, so registered controls see a change
 * only when they read the manager again. The controls list holds non-owning pointers kept by
 * RegisterControl and UnregisterControl.
 */
#pragma once

#include "controls/rbcolors.h"
#include "controls/rbdrawcore.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>

class TRbCustomControl;

// A shared look for Rb controls: it keeps the controls that name it. Its
// setters only store; controls read it when they choose to.
class TRbStyleManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TRbControlColors *Colors READ colors)
    Q_PROPERTY(bool ShowFocusRect READ showFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(bool HotTrack READ hotTrack WRITE setHotTrack)
    Q_PROPERTY(bool GradientBorder READ gradientBorder WRITE setGradientBorder)
    Q_PROPERTY(bool TextShadow READ textShadow WRITE setTextShadow)
    Q_PROPERTY(QColor CheckColor READ checkColor WRITE setCheckColor)
    Q_PROPERTY(RbDrawCore::TFadeSpeed FadeSpeed READ fadeSpeed WRITE setFadeSpeed)
    Q_PROPERTY(QColor PanelColor READ panelColor WRITE setPanelColor)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(TRbSplitterColors *SplitterColors READ splitterColors)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
public:
    explicit TRbStyleManager(QObject *parent = nullptr);
    ~TRbStyleManager() override;

    TRbControlColors *colors() const { return m_colors; }
    bool showFocusRect() const { return m_showFocusRect; }
    bool hotTrack() const { return m_hotTrack; }
    bool gradientBorder() const { return m_gradientBorder; }
    bool textShadow() const { return m_textShadow; }
    QColor checkColor() const { return m_checkColor; }
    RbDrawCore::TFadeSpeed fadeSpeed() const { return m_fadeSpeed; }
    QColor panelColor() const { return m_panelColor; }
    QColor borderColor() const { return m_borderColor; }
    TRbSplitterColors *splitterColors() const { return m_splitterColors; }
    QFont font() const { return m_font; }

    void setShowFocusRect(bool on) { m_showFocusRect = on; }
    void setHotTrack(bool on) { m_hotTrack = on; }
    void setGradientBorder(bool on) { m_gradientBorder = on; }
    void setTextShadow(bool on) { m_textShadow = on; }
    void setCheckColor(const QColor &color) { m_checkColor = color; }
    void setFadeSpeed(RbDrawCore::TFadeSpeed speed) { m_fadeSpeed = speed; }
    void setPanelColor(const QColor &color) { m_panelColor = color; }
    void setBorderColor(const QColor &color) { m_borderColor = color; }
    void setFont(const QFont &font) { m_font = font; }

    void AssignTo(TRbStyleManager *dest) const;

    // Adding a control that is already listed, or a null pointer, has no effect.
    void RegisterControl(TRbCustomControl *control);
    void UnregisterControl(TRbCustomControl *control);
    // Returns a copy, so callers may walk it while controls register or unregister.
    QList<TRbCustomControl *> controls() const { return m_controls; }

private:
    // Created in the constructor with the manager as parent; AssignTo copies its contents but
    // never the pointer.
    TRbControlColors *m_colors;
    TRbSplitterColors *m_splitterColors;
    bool m_showFocusRect = true;
    bool m_hotTrack = false;
    bool m_gradientBorder = true;
    bool m_textShadow = true;
    QColor m_checkColor;
    // The fade speed that controls read; RbDrawCore::fadeInterval turns it into a timer interval
    // in milliseconds.
    RbDrawCore::TFadeSpeed m_fadeSpeed = RbDrawCore::fsSlow;
    QColor m_panelColor;
    QColor m_borderColor;
    QFont m_font;
    // Non-owning pointers, with no duplicates and no nulls.
    QList<TRbCustomControl *> m_controls;
    // Set only by the destructor, so that UnregisterControl leaves the list alone while it is
    // being walked.
    bool m_destroying = false;
};
