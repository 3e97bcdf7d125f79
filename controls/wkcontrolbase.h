#pragma once

// The widget kit's control base: the framework's notifications (enter, leave,
// parent colour, hint, focus...) arrive as overridable hooks whose default
// keeps the stock behaviour, so a widget overrides only what it changes.

#include <QColor>
#include <QFlags>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;

namespace Wk {
// Colour values of HintColor beside ordinary $BBGGRR values.
inline constexpr int clNone = 0x1FFFFFFF;    // the application's hint colour
inline constexpr int clDefault = 0x20000000; // ask the parent

// What a hint-show hook receives and may change before the hint appears.
struct HintInfo
{
    QWidget *control = nullptr;
    QPoint globalPos;
    QString text;
    QColor color;
};

// Asks a widget whether it belongs to the kit (the kit's private query).
bool isKitControl(QWidget *widget);
// The application's hint colour (tool windows change it for the whole program).
QColor applicationHintColor();
} // namespace Wk

// What the hooks share between windowed and window-less kit controls.
class WkExControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor)
    Q_PROPERTY(int HintColor READ hintColor WRITE setHintColor)

public:
    ~WkExControl() override;

    QColor color() const;
    void setColor(const QColor &color);
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool value);

    // $BBGGRR, or Wk::clNone / Wk::clDefault.
    int hintColor() const { return m_hintColor; }
    void setHintColor(int value) { m_hintColor = value; }
    // The colour this control's hint is shown in, HintColor resolved.
    QColor resolvedHintColor();

    bool MouseOver() const { return m_mouseOver; }

signals:
    void OnMouseEnter();
    void OnMouseLeave();
    void OnParentColorChange();
    void clicked();
    void doubleClicked();

protected:
    explicit WkExControl(QWidget *parent = nullptr);

    // The caption of controls that show one.
    QString text() const { return m_text; }
    void setText(const QString &text);

    // Hooks of both kinds of kit control. Each default hands the notification
    // to the stock handling (inheritedEvent), so an override that calls the
    // inherited hook keeps it.
    virtual bool WantKey(int key, Qt::KeyboardModifiers shift, const QString &keyText);
    virtual void FocusChanged(QWidget *control);
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    virtual bool HitTest(int x, int y);
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void MouseEnter(QWidget *control);
    virtual void MouseLeave(QWidget *control);
    virtual void ParentShowHintChanged();
    virtual bool HintShow(Wk::HintInfo &info);

    // The stock handling of the notification being dispatched; false when
    // the hook was called outside a dispatch.
    bool inheritedEvent();
    // Runs the hook for one event with that event as the one to forward.
    template <typename F> auto dispatch(QEvent *event, F hook)
    {
        QEvent *const saved = m_forward;
        m_forward = event;
        struct Restore
        {
            QEvent *&slot;
            QEvent *value;
            ~Restore() { slot = value; }
        } restore{m_forward, saved};
        return hook();
    }

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void watchParent();
    void applyColorToPalette();
    void showHint(const Wk::HintInfo &info);

    QColor m_color;
    bool m_parentColor = true;
    int m_hintColor = Wk::clDefault;
    bool m_mouseOver = false;
    bool m_pressed = false;
    QString m_text;
    QPointer<QWidget> m_watchedParent;
    QColor m_parentBackground;
    QEvent *m_forward = nullptr;
};

// Base of the kit's window-less controls (LED, image, graphic button).
class TWkExGraphicControl : public WkExControl
{
    Q_OBJECT

public:
    explicit TWkExGraphicControl(QWidget *parent = nullptr);
};

// What a windowed kit control asks for when a key would move the focus.
enum class WkDlgCode { WantArrows = 0x1, WantTab = 0x2, WantAllKeys = 0x4, WantChars = 0x80 };
Q_DECLARE_FLAGS(WkDlgCodes, WkDlgCode)
Q_DECLARE_OPERATORS_FOR_FLAGS(WkDlgCodes)

// Base of the kit's windowed controls (static text) and, through its panel,
// of the clock.
class TWkExWinControl : public WkExControl
{
    Q_OBJECT
    Q_PROPERTY(bool DotNetHighlighting READ DotNetHighlighting WRITE setDotNetHighlighting)
    Q_PROPERTY(bool Ctl3D READ ctl3D WRITE setCtl3D)
    Q_PROPERTY(bool ParentCtl3D READ parentCtl3D WRITE setParentCtl3D)

public:
    explicit TWkExWinControl(QWidget *parent = nullptr);

    bool DotNetHighlighting() const { return m_dotNetHighlighting; }
    void setDotNetHighlighting(bool value);
    // The framework's 3-D look, inherited from a windowed kit parent while
    // ParentCtl3D is on.
    bool ctl3D() const;
    void setCtl3D(bool value);
    bool parentCtl3D() const { return m_parentCtl3D; }
    void setParentCtl3D(bool value);

protected:
    virtual void CursorChanged();
    virtual void ShowingChanged();
    virtual void ShowHintChanged();
    // A control removed by its destruction is already gone when these run:
    // compare it, never use it.
    virtual void ControlsListChanging(QWidget *control, bool inserting);
    virtual void ControlsListChanged(QWidget *control, bool inserting);
    virtual void DoSetFocus(QWidget *previous);
    virtual void DoKillFocus(QWidget *next);
    virtual void DoBoundsChanged();
    virtual bool DoEraseBackground(QPainter &canvas, int param);
    virtual void DoGetDlgCode(WkDlgCodes &codes);
    // The 3-D look changed (own value or the parent's).
    virtual void Ctl3DChanged();

    bool event(QEvent *event) override;

private:
    void notifyCtl3DChildren();
    void paintDotNetFrame();
    bool focusedOrHovered() const;

    bool m_dotNetHighlighting = false;
    bool m_ctl3D = true;
    bool m_parentCtl3D = true;
    QHash<QObject *, QWidget *> m_childControls;
};
