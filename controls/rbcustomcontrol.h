#pragma once

#include "controls/rbdrawcore.h"
#include "controls/rbstylemanager.h"

#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QWidget>

// The base of the painted Rb controls: caption, colours, the style-manager
// link and the hover and press fade. Descendants cache their faces in
// BuildFaceBitmap and only copy and blend them when painting.
//
// Events are signals: a handler runs only when one is connected.
class TRbCustomControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(bool TextShadow READ textShadow WRITE setTextShadow)
    Q_PROPERTY(TRbStyleManager *RbStyleManager READ rbStyleManager WRITE setRbStyleManager)
    Q_PROPERTY(QString About READ about WRITE setAbout)
    Q_PROPERTY(bool ShowCaption READ showCaption WRITE setShowCaption)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor)
    Q_PROPERTY(QColor FontColor READ fontColor WRITE setFontColor)
public:
    // The enumerators are reachable through every Rb class, as form
    // descriptions name them (TRbPanel::gtRadial).
    using enum RbDrawCore::TGradientType;
    using enum RbDrawCore::TFadeSpeed;

    explicit TRbCustomControl(QWidget *parent = nullptr);
    ~TRbCustomControl() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // The caption is the control's text, as on every captioned control.
    QString text() const { return m_caption; }
    void setText(const QString &text) { setCaption(text); }
    bool textShadow() const { return m_textShadow; }
    void setTextShadow(bool on);
    TRbStyleManager *rbStyleManager() const { return m_styleManager; }
    void setRbStyleManager(TRbStyleManager *manager);
    QString about() const;
    void setAbout(const QString &) {}
    bool showCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool on);
    QColor fontColor() const;
    void setFontColor(const QColor &color);

    // The state of the fade, as the painting reads it.
    int hoverPercent() const { return m_hoverPercent; }
    int clickedPercent() const { return m_clickedPercent; }
    bool isMouseOver() const { return m_state & MouseOver; }
    bool isPressed() const { return m_state & Pressed; }
    bool isFading() const { return m_fadeTimer.isActive(); }

    virtual void BuildFaceBitmap() = 0;

    // Called by a style manager that goes away while this control names it.
    void styleManagerGone(TRbStyleManager *manager);

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void mouseMoved(Qt::KeyboardModifiers shift, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void focusEntered();
    void focusLeft();
    void keyDown(int key, Qt::KeyboardModifiers shift);
    void keyPressed(const QString &text);
    void keyUp(int key, Qt::KeyboardModifiers shift);

protected:
    enum StateFlag { MouseOver = 1, Pressed = 2 };

    virtual void EnabledChanged() { update(); }
    virtual void FocusChanged() {}
    virtual void LeftButtonDown();
    virtual void LeftButtonUp() {}
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMoved() {}
    virtual void ParentColorChanged() {}
    virtual void Resized() {}
    virtual void TextChanged() { update(); }
    virtual void ColorChanged() { update(); }
    // Runs once, before the control is first shown or rendered: a form
    // description has set every property by then.
    virtual void Loaded() {}
    bool isLoaded() const { return m_loaded; }
    virtual void FadeOutStep();
    virtual void FadeInStep();

    // A descendant picks the step, then starts the timer.
    void fadeIn() { m_timerStep = &TRbCustomControl::FadeInStep; }
    void fadeOut() { m_timerStep = &TRbCustomControl::FadeOutStep; }
    void StartFadeTimer();
    void setFadeSpeed(RbDrawCore::TFadeSpeed speed) { m_fadeSpeed = speed; }
    RbDrawCore::TFadeSpeed fadeSpeed() const { return m_fadeSpeed; }
    void setStateFlag(StateFlag flag, bool on);
    // Fires the click: the framework's part of a click, for descendants that
    // add their own before it.
    virtual void Click() { emit clicked(); }

    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

    int m_hoverPercent = 0;
    int m_clickedPercent = 0;
    int m_state = 0;

private:
    void adoptParentColor();
    void applyColor(const QColor &color);

    QString m_caption;
    bool m_textShadow = true;
    bool m_showCaption = true;
    QColor m_color;
    bool m_parentColor = true;
    QPointer<TRbStyleManager> m_styleManager;
    RbDrawCore::TFadeSpeed m_fadeSpeed = RbDrawCore::fsSlow;
    void (TRbCustomControl::*m_timerStep)() = &TRbCustomControl::FadeInStep;
    QBasicTimer m_fadeTimer;
    bool m_pressedInside = false;
    bool m_loaded = false;
};
