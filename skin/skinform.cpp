/*
 * Skins one top-level window in stages. `attach` saves the window's flags, palette, margins,
 * limits and mask, makes it frameless, moves its content inside the skin's borders and lays a
 * `TSkinFrame` overlay over it. It then posts `FinishSkin`, so `finish` widens narrow dialogs,
 * styles the controls and starts the hover timer only after control returns to the event loop. The
 * event filter keeps the overlay, buttons and shape in step with resizes, activation and title or
 * state changes. `Unskin` gives back everything saved, and `m_lifeState` tells every stage whether
 * the window is still being skinned, done or given back.
 */
#include "skinform.h"

#include "skindata.h"
#include "skinelements.h"
#include "skinformparts.h"
#include "skinstyle.h"

#include "platform/windowplace.h"

#include <QApplication>
#include <QChildEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStyleHints>
#include <QWindow>

using namespace SkinFrameParts;

namespace {

// Matched with `inherits`, so subclasses of these classes count as standard dialogs too.
const char *const StandardDialogs[] = {"QMessageBox",   "QFileDialog",  "QColorDialog",
                                       "QFontDialog",   "QInputDialog", "QProgressDialog",
                                       "QErrorMessage", "QPrintDialog", "QPageSetupDialog"};

// Adds side by side: saved margins (2,2,2,2) grown by a frame (4,22,4,4) give (6,24,6,6).
QMargins grown(const QMargins &a, const QMargins &b)
{
    return QMargins(a.left() + b.left(), a.top() + b.top(), a.right() + b.right(), a.bottom() + b.bottom());
}

void setFlagsInPlace(QWidget *w, Qt::WindowFlags flags)
{
    // Changed in place, so that a shown window stays shown (and a running
    // dialog is not ended by a hide).
    w->overrideWindowFlags(flags);
    // A widget not yet shown has no native window, and then only the widget's own flags change.
    if (QWindow *handle = w->windowHandle())
        handle->setFlags(flags);
}

// The item texts of the skinned system menu, with their commands.
struct SysItem
{
    TSkinForm::SysCommand command;
    const char *text;
    // An index into the skin's menu glyphs, -1 for none; `showSystemMenu` skips indexes outside
    // the list.
    int glyph;
};

} // namespace

bool SkinIsStandardDialog(const QWidget *w)
{
    // True as soon as any one of the names matches, false after all nine fail.
    for (const char *name : StandardDialogs) {
        if (w->inherits(name))
            return true;
    }
    return false;
}

TSkinForm::TSkinForm(QWidget *window, TSkinData *data, QObject *parent)
    : QObject(parent), m_window(window), m_data(data)
{
    // Taken once here and passed to both `OnBeforeSkinForm` and `OnAfterSkinForm`.
    m_className = QString::fromLatin1(window->metaObject()->className());
    // The timer runs `timerStep` every 250 ms, and only while the window is active and
    // `m_lifeState` is `Finished`.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &TSkinForm::timerStep);
    // The window may go first: then there is nothing left to give back.
    connect(window, &QObject::destroyed, this, [this] {
        // `FinishedWith` makes the destructor skip `Unskin` and makes a pending `finish` return at
        // once.
        m_lifeState = FinishedWith;
        m_timer.stop();
        deleteLater();
    });
}

TSkinForm::~TSkinForm()
{
    // `false`: a window still there when the skin object goes keeps its grown size, while flags,
    // margins and palette are still given back.
    if (m_lifeState != FinishedWith && m_window)
        Unskin(false);
}

void TSkinForm::readWindowKind()
{
    QWidget *w = m_window;
    const Qt::WindowFlags f = w->windowFlags();
    m_dialog = SkinIsStandardDialog(w);
    const bool captionless = f.testFlag(Qt::FramelessWindowHint) ||
                             (f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::WindowTitleHint));
    // Checked in order: a window without a caption is `NoCaption` even if it is a dialog; a
    // standard dialog is always `DialogFrame`, another `QDialog` only when it cannot be resized.
    if (captionless)
        m_borderKind = NoCaption;
    else if (m_dialog || (qobject_cast<QDialog *>(w) && !isSizeable()))
        m_borderKind = DialogFrame;
    else
        m_borderKind = isSizeable() ? SizeableFrame : FixedFrame;
    // The frame is skinned only when the skin's controls include `xcMainMenu` and the window has a
    // caption.
    m_frameSkinned = m_data && (m_data->SkinControls() & skinControl(xcMainMenu)) && m_borderKind != NoCaption;
}

bool TSkinForm::isSizeable() const
{
    const QSize min = m_window->minimumSize();
    const QSize max = m_window->maximumSize();
    // A window fixed with `setFixedSize` has equal limits and is not sizeable; differing in either
    // direction is enough.
    return min.width() != max.width() || min.height() != max.height();
}

bool TSkinForm::hasMaximizeBox() const
{
    // The saved flags are read, because the window's current ones carry `FramelessWindowHint`
    // while skinned.
    const Qt::WindowFlags f = m_savedFlags;
    const Qt::WindowType type = Qt::WindowType(int(f & Qt::WindowType_Mask));
    if (f.testFlag(Qt::CustomizeWindowHint) || type == Qt::Dialog || type == Qt::Tool)
        return f.testFlag(Qt::WindowMaximizeButtonHint);
    return isSizeable();
}

bool TSkinForm::hasMinimizeBox() const
{
    const Qt::WindowFlags f = m_savedFlags;
    const Qt::WindowType type = Qt::WindowType(int(f & Qt::WindowType_Mask));
    // Only a plain `Qt::Window` without `CustomizeWindowHint` always has a minimize box; others
    // need the explicit hint.
    if (f.testFlag(Qt::CustomizeWindowHint) || type != Qt::Window)
        return f.testFlag(Qt::WindowMinimizeButtonHint);
    return true;
}

bool TSkinForm::hasHelpBox() const
{
    return m_savedFlags.testFlag(Qt::WindowContextHelpButtonHint);
}

bool TSkinForm::hasSystemMenu() const
{
    const Qt::WindowFlags f = m_savedFlags;
    // A customized window has a system menu when it asks for either the menu or the close button.
    if (f.testFlag(Qt::CustomizeWindowHint))
        return f.testFlag(Qt::WindowSystemMenuHint) || f.testFlag(Qt::WindowCloseButtonHint);
    return true;
}

bool TSkinForm::modalRunning() const
{
    // Modal and with a visible native window counts as running; a modal dialog not yet shown does
    // not.
    return m_window && m_window->isModal() && m_window->windowHandle() && m_window->windowHandle()->isVisible();
}

TSkinForm::ShowState TSkinForm::showState() const
{
    if (!m_window)
        return ShownNormal;
    const Qt::WindowStates s = m_window->windowState();
    // Minimized is tested first, so a minimized window that was maximized reports
    // `ShownMinimized`; full screen counts as maximized.
    if (s & Qt::WindowMinimized)
        return ShownMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return ShownMaximized;
    return ShownNormal;
}

void TSkinForm::attach()
{
    QWidget *w = m_window;
    if (!w || !m_data)
        return;
    emit m_data->OnBeforeSkinForm(m_data, w, m_className);
    // Handlers of the signal may delete the window or the skin data; the guarded pointers are
    // checked again.
    if (!m_window || !m_data)
        return;
    // Saved before any change; the `has...Box` checks and `Unskin` read these flags.
    m_savedFlags = w->windowFlags();
    readWindowKind();
    // A dialog already running keeps its window-system frame: changing its
    // flags now could end it.
    if (modalRunning())
        m_frameSkinned = false;
    m_active = w->isActiveWindow();

    // Whether the palette was set explicitly decides both `applyFaceColour` and what `Unskin`
    // restores.
    m_hadOwnPalette = w->testAttribute(Qt::WA_SetPalette);
    m_savedPalette = w->palette();
    m_hadAutoFill = w->autoFillBackground();
    applyFaceColour();

    if (m_frameSkinned)
        applyGeometry();
    else
        m_lifeState = Finished;
    // Installed in both cases, for the hide, activation and resize events.
    w->installEventFilter(this);
    QCoreApplication::postEvent(this, new QEvent(SkinEvents::FinishSkin));
}

void TSkinForm::applyFaceColour()
{
    // A window that chose its own colours (the note strip's yellow) keeps them.
    if (m_hadOwnPalette)
        return;
    QPalette pal = m_window->palette();
    pal.setColor(QPalette::Window, m_data->colours().ButtonFace);
    m_window->setPalette(pal);
}

void TSkinForm::applyGeometry()
{
    QWidget *w = m_window;
    // `m_grow` sums opposite borders: a frame of (4,22,4,4) gives (8,26).
    m_frame = frameOf(m_data->content());
    m_grow = QSize(m_frame.left() + m_frame.right(), m_frame.top() + m_frame.bottom());
    m_savedMask = w->mask();
    m_savedMin = w->minimumSize();
    m_savedMax = w->maximumSize();
    m_savedMargins = w->contentsMargins();

    setFlagsInPlace(w, m_savedFlags | Qt::FramelessWindowHint);
    // The margins keep a layout's content clear of the borders and caption.
    w->setContentsMargins(grown(m_savedMargins, m_frame));
    if (w->layout()) {
        // Activated so that the layout places its children inside the new margins at once.
        w->layout()->activate();
    } else {
        // Placed by hand: every child moves inside the borders.
        const QPoint shift(m_frame.left(), m_frame.top());
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            child->move(child->pos() + shift);
            // Each shift is kept so that `Unskin` moves the child back by exactly as much.
            m_movedChildren.emplace_back(child, shift);
        }
    }
    // A layout grows the limits with the margins itself; limits set by hand are grown here.
    m_minAdjusted = w->minimumSize() == m_savedMin && !m_savedMin.isEmpty();
    if (m_minAdjusted)
        w->setMinimumSize(m_savedMin + m_grow);
    const QSize max = w->maximumSize();
    // A bounded side grows while an unbounded one stays `QWIDGETSIZE_MAX`: a maximum of
    // 400×`QWIDGETSIZE_MAX` becomes 408×`QWIDGETSIZE_MAX`.
    m_maxAdjusted = max == m_savedMax && (max.width() < QWIDGETSIZE_MAX || max.height() < QWIDGETSIZE_MAX);
    if (m_maxAdjusted) {
        w->setMaximumSize(max.width() < QWIDGETSIZE_MAX ? max.width() + m_grow.width() : QWIDGETSIZE_MAX,
                          max.height() < QWIDGETSIZE_MAX ? max.height() + m_grow.height() : QWIDGETSIZE_MAX);
    }
    // Only a normal window grows; a maximized or minimized one keeps its size and is not shrunk by
    // `Unskin`.
    m_resized = showState() == ShownNormal;
    if (m_resized) {
        // `lifeState()` reports `Resizing` only for the length of this resize.
        m_lifeState = Resizing;
        w->resize(w->size() + m_grow);
        m_lifeState = Made;
    }

    // The overlay covers the whole window above its content; `updateShape` then fits it to the
    // frame.
    m_overlay = new TSkinFrame(this, w);
    m_overlay->setGeometry(w->rect());
    m_overlay->raise();
    m_overlay->show();
    m_altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), w);
    m_altSpace->setContext(Qt::WindowShortcut);
    connect(m_altSpace, &QShortcut::activated, this, [this] {
        if (m_window)
            showSystemMenu(m_window->mapToGlobal(m_window->contentsRect().topLeft()));
    });
    m_frameApplied = true;
    // Made once; `Unskin` deletes it.
    if (!m_placeKeeper)
        m_placeKeeper = WindowPlace::keepPlaceWhenShown(w);
    LayoutButtons();
    updateShape();
}

void TSkinForm::customEvent(QEvent *event)
{
    if (event->type() == SkinEvents::FinishSkin)
        finish();
}

void TSkinForm::finish()
{
    QWidget *w = m_window;
    if (!w || m_lifeState == FinishedWith)
        return;
    // Only a skinned dialog frame in normal state is widened.
    if (m_frameApplied && m_borderKind == DialogFrame && showState() == ShownNormal && m_data) {
        // A dialog too narrow for its caption is widened, its content kept in the middle.
        const TDataSkinTitle *title = m_data->content().Title.get();
        const QFontMetrics fm(m_data->captionFont());
        // With a 300-pixel caption, title margins of 30 and 60 and a 350-pixel dialog, `extra` is
        // 40.
        const int needed = fm.horizontalAdvance(w->windowTitle()) + (title ? title->margins.left() : 0) +
                           (title ? title->margins.right() : 0);
        int extra = needed - w->width();
        // However long the caption, the dialog stays within its screen.
        if (const QScreen *screen = w->screen())
            extra = qMin(extra, screen->availableGeometry().width() - w->width());
        if (extra > 0) {
            // A bounded maximum is raised so that the resize is not clipped; `Unskin` puts the
            // saved maximum back.
            if (w->maximumWidth() < QWIDGETSIZE_MAX)
                w->setMaximumWidth(w->maximumWidth() + extra);
            w->resize(w->width() + extra, w->height());
            m_widened = extra;
            for (auto &[child, shift] : m_movedChildren) {
                if (child)
                    child->move(child->pos() + QPoint(extra / 2, 0));
                shift += QPoint(extra / 2, 0);
            }
        }
    }
    attachControls();
    if (m_data)
        emit m_data->OnAfterSkinForm(m_data, w, m_className);
    // A handler of `OnAfterSkinForm` may have destroyed the window.
    if (!m_window)
        return;
    m_lifeState = Finished;
    // `m_active` was read in `attach` and is kept up by activation events.
    if (m_active)
        m_timer.start();
    if (m_overlay)
        m_overlay->update();
    emit skinned();
}

void TSkinForm::attachControls()
{
    if (!m_window || !m_data)
        return;
    // The application's style paints them already.
    const SkinStyle *app = SkinStyle::current();
    // Then the controls are painted with this skin already and get no style of their own.
    if (app && app->skinData() == m_data)
        return;
    // `detachControls` drops the style, so attaching again after a reload builds one on the new
    // skin data.
    if (!m_ownStyle)
        m_ownStyle = std::make_unique<SkinStyle>(m_data);
    // The window's filter also brings its `ChildPolished` events, through which later children are
    // styled.
    m_window->installEventFilter(this);
    for (QWidget *control : m_window->findChildren<QWidget *>())
        attachControl(control);
}

void TSkinForm::attachControl(QWidget *control)
{
    // Controls of the window itself, not of windows it holds, nor the frame.
    if (!m_ownStyle || control->isWindow() || control->window() != m_window || qobject_cast<TSkinFrame *>(control) ||
        control->style() == m_ownStyle.get())
        return;
    // A control that chose a style of its own keeps it.
    if (control->testAttribute(Qt::WA_SetStyle))
        return;
    // Guarded, so that controls deleted in the meantime are skipped by `detachControls`.
    m_styled.emplace_back(control);
    control->setStyle(m_ownStyle.get());
    // Controls added later are seen once polished.
    control->installEventFilter(this);
}

void TSkinForm::detachControls()
{
    for (const QPointer<QWidget> &control : m_styled) {
        if (!control)
            continue;
        control->removeEventFilter(this);
        // Only controls still on this style are handed back; `setStyle(nullptr)` returns them to
        // the application style.
        if (control->style() == m_ownStyle.get())
            control->setStyle(nullptr);
    }
    m_styled.clear();
    // Dropped only after every control has let go of it.
    m_ownStyle.reset();
}

bool TSkinForm::Unskin(bool restoreSize)
{
    QWidget *w = m_window;
    // The deferred unskin runs on the dialog's `Hide` event, followed by `deleteLater`; until then
    // this returns false and changes nothing.
    if (w && m_frameApplied && modalRunning() && m_lifeState != FinishedWith) {
        // A running dialog keeps its frame until it closes.
        m_unskinOnHide = true;
        return false;
    }
    m_timer.stop();
    // The system menu goes whether or not the window is still there.
    if (m_sysMenu)
        delete m_sysMenu.data();
    if (!w)
        return true;
    w->removeEventFilter(this);
    if (m_frameApplied) {
        m_frameApplied = false;
        // The overlay, the Alt+Space shortcut and the place keeper exist only while the frame is
        // applied.
        delete m_overlay.data();
        delete m_altSpace.data();
        delete m_placeKeeper.data();
        for (auto &[child, shift] : m_movedChildren) {
            if (child)
                child->move(child->pos() - shift);
        }
        m_movedChildren.clear();
        w->setContentsMargins(m_savedMargins);
        if (w->layout())
            w->layout()->activate();
        // Limits go back only where `applyGeometry` or `finish` changed them; widening may have
        // raised the maximum.
        if (m_minAdjusted)
            w->setMinimumSize(m_savedMin);
        if (m_maxAdjusted || m_widened)
            w->setMaximumSize(m_savedMax);
        if (restoreSize && m_resized && showState() == ShownNormal)
            w->resize(w->size() - m_grow - QSize(m_widened, 0));
        // An empty saved mask stands for no mask at all.
        if (m_savedMask.isEmpty())
            w->clearMask();
        else
            w->setMask(m_savedMask);
        setFlagsInPlace(w, m_savedFlags);
        m_widened = 0;
        m_resized = false;
    }
    detachControls();
    if (m_hadOwnPalette)
        w->setPalette(m_savedPalette);
    else
        w->setPalette(QPalette());
    w->setAutoFillBackground(m_hadAutoFill);
    w->update();
    // The destructor will not unskin again.
    m_lifeState = FinishedWith;
    return true;
}

void TSkinForm::ReloadSkinData()
{
    QWidget *w = m_window;
    if (!w || !m_data)
        return;
    // The caption buttons are taken again from the new skin.
    m_buttons.clear();
    m_buttonsContent.reset();
    m_hover = -1;
    m_pressed = -1;
    // A running dialog keeps its frame; only its buttons are laid out and painted again.
    if (modalRunning()) {
        LayoutButtons();
        if (m_overlay)
            m_overlay->update();
        emit reloaded();
        return;
    }
    // Borders of another size: the frame is taken off and put on again;
    // the same size only needs the new pictures.
    const QMargins frame = frameOf(m_data->content());
    const bool wanted = (m_data->SkinControls() & skinControl(xcMainMenu)) && m_borderKind != NoCaption;
    if (m_frameApplied && (frame != m_frame || !wanted)) {
        // `Unskin` leaves `FinishedWith`; the old state is put back so the object goes on serving
        // the window.
        const int state = m_lifeState;
        Unskin(true);
        m_lifeState = state;
        // `Unskin` removed the filter; without it, resizes and activation would no longer reach
        // the overlay.
        w->installEventFilter(this);
        applyFaceColour();
        if (wanted)
            applyGeometry();
    } else if (!m_frameApplied && wanted && m_frameSkinned) {
        applyGeometry();
    } else {
        applyFaceColour();
    }
    // From here on it says whether a frame is actually applied.
    m_frameSkinned = m_frameApplied;
    LayoutButtons();
    updateShape();
    if (m_overlay)
        m_overlay->update();
    // Controls of a style of the window's own are attached again, with the new skin.
    if (m_lifeState == Finished) {
        detachControls();
        attachControls();
    }
    emit reloaded();
}

bool TSkinForm::eventFilter(QObject *watched, QEvent *event)
{
    // Seen for the window and for every styled control, all of which carry this filter, before the
    // watched object is checked.
    if (event->type() == QEvent::ChildPolished && m_ownStyle) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            attachControl(child);
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Hide:
        if (m_unskinOnHide) {
            m_unskinOnHide = false;
            Unskin();
            deleteLater();
        }
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Deactivation stops the timer and clears the hovered button before the buttons are
        // painted again.
        m_active = event->type() == QEvent::WindowActivate;
        if (m_active && m_lifeState == Finished)
            m_timer.start();
        else
            m_timer.stop();
        if (!m_active)
            setHover(-1);
        if (m_frameApplied && m_overlay) {
            LayoutButtons();
            m_overlay->update();
        }
        break;
    case QEvent::Resize:
        if (m_frameApplied && m_overlay) {
            // The overlay follows the window's size and stays above its content.
            m_overlay->setGeometry(m_window->rect());
            m_overlay->raise();
            LayoutButtons();
            updateShape();
        }
        break;
    case QEvent::WindowStateChange:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
        if (m_frameApplied && m_overlay) {
            LayoutButtons();
            m_overlay->update();
        }
        break;
    default:
        break;
    }
    return false;
}

void TSkinForm::sysCommand(SysCommand command)
{
    QWidget *w = m_window;
    if (!w)
        return;
    switch (command) {
    case ScRestore:
        w->showNormal();
        break;
    case ScMinimize:
        w->showMinimized();
        break;
    case ScMaximize:
        w->showMaximized();
        break;
    case ScClose:
        w->close();
        break;
    case ScMove:
    case ScSize: {
        // The window system moves or sizes from the pointer; where it
        // cannot, the window follows the pointer until the next click.
        const QPoint at = QCursor::pos();
        QWindow *handle = w->windowHandle();
        const bool byWindowSystem =
            handle &&
            (command == ScMove ? handle->startSystemMove() : handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge));
        if (!byWindowSystem && m_overlay) {
            startTracking(command == ScMove ? HitCaption : HitBottomRight, at);
            // The grab sends the pointer's moves to the overlay until the next click ends the
            // tracking.
            m_overlay->grabMouse();
        }
        break;
    }
    }
}

void TSkinForm::showSystemMenu(const QPoint &globalPos)
{
    QWidget *w = m_window;
    if (!w || !m_data)
        return;
    // A second request while a caption button is hovered, within the
    // double-click time, closes the window.
    const bool quick =
        m_lastSysMenu.isValid() && m_lastSysMenu.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Restarted on every request, so the time is measured from the previous request.
    m_lastSysMenu.start();
    if (quick && m_hover >= 0) {
        if (m_sysMenu)
            m_sysMenu->close();
        m_timer.stop();
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScClose); }, Qt::QueuedConnection);
        return;
    }
    if (m_sysMenu)
        m_sysMenu->close();
    auto *menu = new QMenu(w);
    menu->setObjectName(QStringLiteral("SkinSystemMenu"));
    menu->setProperty("skinTag", 33333);
    // The menu deletes itself when closed, and the guarded `m_sysMenu` then reads null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<QImage> glyphs = m_data->menuGlyphs();
    const ShowState state = showState();
    const bool maxBox = hasMaximizeBox();
    const bool minBox = hasMinimizeBox();
    // clang-format off
    const SysItem items[] = {
        {ScRestore,  "&Restaurer", 0},
        {ScMove,     "&Déplacer",  -1},
        {ScSize,     "&Taille",    -1},
        {ScMinimize, "Réd&uire",   2},
        {ScMaximize, "Agrandi&r",  1},
    };
    // clang-format on
    for (const SysItem &item : items) {
        // A window without either box has no such commands, as a dialog.
        const bool boxCommand = item.command != ScMove;
        if (boxCommand && !maxBox && !minBox)
            continue;
        QAction *a = menu->addAction(QString::fromUtf8(item.text));
        if (item.glyph >= 0 && item.glyph < glyphs.size())
            a->setIcon(QIcon(QPixmap::fromImage(glyphs.at(item.glyph))));
        bool enabled = true;
        switch (item.command) {
        case ScRestore:
            enabled = state != ShownNormal;
            break;
        case ScMove:
            enabled = state != ShownMaximized;
            break;
        case ScSize:
            // Sizing also needs a sizeable border kind and differing size limits.
            enabled = state != ShownMaximized && m_borderKind == SizeableFrame && isSizeable();
            break;
        case ScMinimize:
            enabled = minBox && state != ShownMinimized;
            break;
        case ScMaximize:
            enabled = maxBox && state != ShownMaximized;
            break;
        default:
            break;
        }
        a->setEnabled(enabled);
        const SysCommand command = item.command;
        connect(a, &QAction::triggered, this, [this, command] {
            // Queued, so the command runs once the menu's own handling of the trigger has
            // returned.
            QMetaObject::invokeMethod(
                this, [this, command] { sysCommand(command); }, Qt::QueuedConnection);
        });
    }
    menu->addSeparator();
    QAction *close = menu->addAction(QStringLiteral("&Fermer") + QLatin1Char('\t') + QStringLiteral("Alt+F4"));
    // The close item's glyph is the fourth in the list, when there is one.
    if (3 < glyphs.size())
        close->setIcon(QIcon(QPixmap::fromImage(glyphs.at(3))));
    connect(close, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScClose); }, Qt::QueuedConnection);
    });
    m_sysMenu = menu;
    // `popup` does not block; this returns while the menu is open.
    menu->popup(globalPos);
}
