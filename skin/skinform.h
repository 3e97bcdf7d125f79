#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QMargins>
#include <QMenu>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QShortcut>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class SkinStyle;
class TSkinData;
class TSkinFrame;
struct TSkinContent;
struct TDataSkinBorder;
struct TDataSkinSysButton;

// What a window of the skin engine is told through posted events.
namespace SkinEvents {
// Posted to a form skin object right after it was made: it finishes there.
inline const QEvent::Type FinishSkin = QEvent::Type(QEvent::User + 0x3503);
// Posted to a skinned window when a caption button with an action of the
// skin's own is released (a `TSkinActionEvent`).
inline const QEvent::Type CaptionAction = QEvent::Type(QEvent::User + 0x3514);
} // namespace SkinEvents

// A caption button's action that the skin engine leaves to the window.
class TSkinActionEvent : public QEvent
{
public:
    explicit TSkinActionEvent(int action) : QEvent(SkinEvents::CaptionAction), m_action(action) {}
    int action() const { return m_action; }

private:
    int m_action;
};

// The program's standard dialogs (message boxes, file and colour choosers...).
bool SkinIsStandardDialog(const QWidget *w);

// One caption button of a skinned frame: its skin record, its rectangle in
// window coordinates and its state.
struct TWinSysButton
{
    enum State { Normal = 1, Pressed = 2, Hot = 3 };
    const TDataSkinSysButton *data = nullptr;
    QRect rect;
    bool visible = false;
    bool enabled = true;
    int state = Normal;
};

// The skin object of one top-level window. The window becomes frameless, its
// content moves inside the skin's borders, and an overlay child (`TSkinFrame`)
// paints caption, borders and caption buttons and takes their mouse input.
// `Unskin` gives everything back: flags, margins, sizes, palette, positions.
class TSkinForm : public QObject
{
    Q_OBJECT

public:
    // Window-system commands of the caption buttons and the system menu.
    enum SysCommand { ScRestore, ScMove, ScSize, ScMinimize, ScMaximize, ScClose };
    // Where a point of the window lies (window coordinates).
    enum Hit {
        HitClient,
        HitCaption,
        HitButton,
        HitLeft,
        HitRight,
        HitTop,
        HitBottom,
        HitTopLeft,
        HitTopRight,
        HitBottomLeft,
        HitBottomRight
    };

    TSkinForm(QWidget *window, TSkinData *data, QObject *parent = nullptr);
    ~TSkinForm() override;

    QWidget *window() const { return m_window; }
    TSkinData *skinData() const { return m_data; }
    QString className() const { return m_className; }
    enum LifeState { Made = 0, Finished = 1, Resizing = 5, FinishedWith = 6 };
    int lifeState() const { return m_lifeState; }
    bool frameSkinned() const { return m_frameSkinned; }
    bool isActive() const { return m_active; }
    enum ShowState { ShownNormal = 0, ShownMaximized = 1, ShownMinimized = 2 };
    ShowState showState() const;
    enum BorderKind { SizeableFrame = 0, FixedFrame = 1, NoCaption = 2, DialogFrame = 3 };
    BorderKind borderKind() const { return m_borderKind; }
    // The skin's border sizes (left, caption, right, bottom) this window got.
    QMargins frameMargins() const { return m_frame; }
    // What the skin's frame added to the window's size, taken off by Unskin.
    QSize addedSize() const { return m_resized ? m_grow + QSize(m_widened, 0) : QSize(0, 0); }
    TSkinFrame *frameWidget() const { return m_overlay; }

    // The frame is applied at once; the rest waits for the posted finish.
    void attach();
    // False when the window is a dialog still running: it is unskinned when
    // it closes, and the object then goes by itself.
    bool Unskin(bool restoreSize = true);
    // The skin data changed: borders, buttons and colours are taken again.
    void ReloadSkinData();

    // Caption buttons, laid out for the window's current size and state.
    const std::vector<TWinSysButton> &buttons() const { return m_buttons; }
    void LayoutButtons();
    bool ButtonVisible(int index);
    int buttonAt(const QPoint &pos) const;
    Hit hitTest(const QPoint &pos) const;
    void carryOutAction(int action);

    // The window's shape: the borders without their magenta pixels, and the inside.
    QRegion windowRegion() const;
    void PaintFrame(QPainter &p);
    void PaintCaption(QPainter &p);

    // The skinned system menu at a screen point; it runs until closed.
    void showSystemMenu(const QPoint &globalPos);
    // The menu last built, while it is open (tests look at it).
    QMenu *systemMenu() const { return m_sysMenu; }
    void sysCommand(SysCommand command);

    // Mouse input of the overlay.
    void framePress(QMouseEvent *e);
    void frameMove(QMouseEvent *e);
    void frameRelease(QMouseEvent *e);
    void frameDoubleClick(QMouseEvent *e);
    void frameLeave();

signals:
    // Fired once the window is finished (after the posted finish event).
    void skinned();
    // Fired each time the window has taken its skin data again (a new skin).
    void reloaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    // Where the caption text goes: the text with its back margins, and the
    // right end it is clipped at.
    struct CaptionText
    {
        QRect rect;
        int clip = 0;
    };
    CaptionText captionText() const;
    // The left edge of the visible buttons placed from the right, INT_MAX without any.
    int rightButtonsLeft() const;
    // Whether one of a caption button's two visibility codes holds; the
    // second code reads a few values its own way, one of them as the first's result.
    bool visibilityHolds(int code, bool second, bool firstResult) const;
    void paintButtons(QPainter &p);
    void readWindowKind();
    void finish();
    // A window skinned from other skin data than the application style's (a
    // component that skins its own window only) gets a style of its own for
    // its controls when it is finished; unskinning gives theirs back.
    void attachControls();
    void attachControl(QWidget *control);
    void detachControls();
    void applyGeometry();
    void applyFaceColour();
    void updateShape();
    void setHover(int index);
    void timerStep();
    void drawBorder(QPainter &p, const TDataSkinBorder *side, const QRect &rect, bool verticalFrames) const;
    bool hasMaximizeBox() const;
    bool hasMinimizeBox() const;
    bool hasHelpBox() const;
    bool hasSystemMenu() const;
    bool isSizeable() const;
    void startTracking(Hit hit, const QPoint &globalPos);
    void trackTo(const QPoint &globalPos);
    bool modalRunning() const;

    QPointer<QWidget> m_window;
    QPointer<TSkinData> m_data;
    // Declared before what it paints, so that it goes after them.
    std::unique_ptr<SkinStyle> m_ownStyle;
    std::vector<QPointer<QWidget>> m_styled;
    QPointer<TSkinFrame> m_overlay;
    QPointer<QShortcut> m_altSpace;
    QPointer<QMenu> m_sysMenu;
    // Keeps the frameless window's place true when it is shown.
    QPointer<QObject> m_placeKeeper;
    QString m_className;
    int m_lifeState = Made;
    bool m_frameSkinned = false;
    bool m_frameApplied = false;
    bool m_unskinOnHide = false;
    bool m_active = false;
    bool m_dialog = false;
    BorderKind m_borderKind = SizeableFrame;
    QMargins m_frame;
    std::vector<TWinSysButton> m_buttons;
    // The skin the buttons' records belong to, held so that they outlive a
    // skin replaced under them.
    std::shared_ptr<const TSkinContent> m_buttonsContent;
    int m_hover = -1;
    int m_pressed = -1;
    QTimer m_timer;
    QElapsedTimer m_lastSysMenu;

    // What is given back by Unskin.
    Qt::WindowFlags m_savedFlags;
    QMargins m_savedMargins;
    QSize m_savedMin, m_savedMax;
    bool m_minAdjusted = false, m_maxAdjusted = false;
    QPalette m_savedPalette;
    bool m_hadOwnPalette = false;
    bool m_hadAutoFill = false;
    QRegion m_savedMask;
    QSize m_grow;
    bool m_resized = false;
    int m_widened = 0;
    std::vector<std::pair<QPointer<QWidget>, QPoint>> m_movedChildren;

    // Moving or sizing by hand, where the window system cannot.
    Hit m_tracking = HitClient;
    QPoint m_trackStart;
    QRect m_trackGeometry;
};

// The overlay child that paints a skinned window's frame; masked to the frame
// so the content below keeps its own input.
class TSkinFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TSkinFrame(TSkinForm *form, QWidget *window);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *) override;

private:
    TSkinForm *m_form;
};
