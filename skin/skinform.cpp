#include "skinform.h"

#include "skindata.h"
#include "skindraw.h"
#include "skinelements.h"

#include "platform/windowplace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleHints>
#include <QWhatsThis>
#include <QWindow>

namespace {

// Within this distance of a corner a border drag sizes both ways.
constexpr int CornerGrip = 12;
// A click in the top pixels of the caption sizes the window instead of moving it.
constexpr int TopGrip = 3;
constexpr int SmallIcon = 16;

const char *const StandardDialogs[] = {"QMessageBox",   "QFileDialog",  "QColorDialog",
                                       "QFontDialog",   "QInputDialog", "QProgressDialog",
                                       "QErrorMessage", "QPrintDialog", "QPageSetupDialog"};

int frameCount(const TDataSkinObject *o)
{
    return o ? qMax(1, o->Frame) : 1;
}

// The thickness of a border: one frame of its strip, across the side.
int borderSize(const TDataSkinBorder *b, bool framesStacked)
{
    if (!b || b->Bitmap.isNull())
        return 0;
    return framesStacked ? b->Bitmap.height() / frameCount(b) : b->Bitmap.width() / frameCount(b);
}

QMargins grown(const QMargins &a, const QMargins &b)
{
    return QMargins(a.left() + b.left(), a.top() + b.top(), a.right() + b.right(), a.bottom() + b.bottom());
}

void setFlagsInPlace(QWidget *w, Qt::WindowFlags flags)
{
    // Changed in place, so that a shown window stays shown (and a running
    // dialog is not ended by a hide).
    w->overrideWindowFlags(flags);
    if (QWindow *handle = w->windowHandle())
        handle->setFlags(flags);
}

// The item texts of the skinned system menu, with their commands.
struct SysItem
{
    TSkinForm::SysCommand command;
    const char *text;
    int glyph;
};

} // namespace

bool SkinIsStandardDialog(const QWidget *w)
{
    for (const char *name : StandardDialogs) {
        if (w->inherits(name))
            return true;
    }
    return false;
}

TSkinForm::TSkinForm(QWidget *window, TSkinData *data, QObject *parent)
    : QObject(parent), m_window(window), m_data(data)
{
    m_className = QString::fromLatin1(window->metaObject()->className());
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &TSkinForm::timerStep);
    // The window may go first: then there is nothing left to give back.
    connect(window, &QObject::destroyed, this, [this] {
        m_lifeState = FinishedWith;
        m_timer.stop();
        deleteLater();
    });
}

TSkinForm::~TSkinForm()
{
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
    if (captionless)
        m_borderKind = 2;
    else if (m_dialog || (qobject_cast<QDialog *>(w) && !isSizeable()))
        m_borderKind = 3;
    else
        m_borderKind = isSizeable() ? 0 : 1;
    m_frameSkinned = m_data && (m_data->SkinControls() & skinControl(xcMainMenu)) && m_borderKind != 2;
}

bool TSkinForm::isSizeable() const
{
    const QSize min = m_window->minimumSize();
    const QSize max = m_window->maximumSize();
    return min.width() != max.width() || min.height() != max.height();
}

bool TSkinForm::hasMaximizeBox() const
{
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
    if (f.testFlag(Qt::CustomizeWindowHint))
        return f.testFlag(Qt::WindowSystemMenuHint) || f.testFlag(Qt::WindowCloseButtonHint);
    return true;
}

bool TSkinForm::modalRunning() const
{
    return m_window && m_window->isModal() && m_window->windowHandle() && m_window->windowHandle()->isVisible();
}

int TSkinForm::showState() const
{
    if (!m_window)
        return 0;
    const Qt::WindowStates s = m_window->windowState();
    if (s & Qt::WindowMinimized)
        return 2;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 1;
    return 0;
}

void TSkinForm::attach()
{
    QWidget *w = m_window;
    if (!w || !m_data)
        return;
    emit m_data->OnBeforeSkinForm(m_data, w, m_className);
    if (!m_window || !m_data)
        return;
    m_savedFlags = w->windowFlags();
    readWindowKind();
    // A dialog already running keeps its window-system frame: changing its
    // flags now could end it.
    if (modalRunning())
        m_frameSkinned = false;
    m_active = w->isActiveWindow();

    m_hadOwnPalette = w->testAttribute(Qt::WA_SetPalette);
    m_savedPalette = w->palette();
    m_hadAutoFill = w->autoFillBackground();
    applyFaceColour();

    if (m_frameSkinned)
        applyGeometry();
    else
        m_lifeState = Finished;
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
    const TSkinContent &c = m_data->content();
    m_frame = QMargins(borderSize(c.Left.get(), false), borderSize(c.Top.get(), true), borderSize(c.Right.get(), false),
                       borderSize(c.Bottom.get(), true));
    m_grow = QSize(m_frame.left() + m_frame.right(), m_frame.top() + m_frame.bottom());
    m_savedMask = w->mask();
    m_savedMin = w->minimumSize();
    m_savedMax = w->maximumSize();
    m_savedMargins = w->contentsMargins();

    setFlagsInPlace(w, m_savedFlags | Qt::FramelessWindowHint);
    w->setContentsMargins(grown(m_savedMargins, m_frame));
    if (w->layout()) {
        w->layout()->activate();
    } else {
        // Placed by hand: every child moves inside the borders.
        const QPoint shift(m_frame.left(), m_frame.top());
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow())
                continue;
            child->move(child->pos() + shift);
            m_movedChildren.emplace_back(child, shift);
        }
    }
    // A layout grows the limits with the margins itself; limits set by hand are grown here.
    m_minAdjusted = w->minimumSize() == m_savedMin && !m_savedMin.isEmpty();
    if (m_minAdjusted)
        w->setMinimumSize(m_savedMin + m_grow);
    const QSize max = w->maximumSize();
    m_maxAdjusted = max == m_savedMax && (max.width() < QWIDGETSIZE_MAX || max.height() < QWIDGETSIZE_MAX);
    if (m_maxAdjusted) {
        w->setMaximumSize(max.width() < QWIDGETSIZE_MAX ? max.width() + m_grow.width() : QWIDGETSIZE_MAX,
                          max.height() < QWIDGETSIZE_MAX ? max.height() + m_grow.height() : QWIDGETSIZE_MAX);
    }
    m_resized = showState() == 0;
    if (m_resized) {
        m_lifeState = Resizing;
        w->resize(w->size() + m_grow);
        m_lifeState = Made;
    }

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
    if (m_frameApplied && m_borderKind == 3 && showState() == 0 && m_data) {
        // A dialog too narrow for its caption is widened, its content kept in the middle.
        const TDataSkinTitle *title = m_data->content().Title.get();
        const QFontMetrics fm(m_data->captionFont());
        const int needed = fm.horizontalAdvance(w->windowTitle()) + (title ? title->margins.left() : 0) +
                           (title ? title->margins.right() : 0);
        const int extra = needed - w->width();
        if (extra > 0) {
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
    if (m_data)
        emit m_data->OnAfterSkinForm(m_data, w, m_className);
    if (!m_window)
        return;
    m_lifeState = Finished;
    if (m_active)
        m_timer.start();
    if (m_overlay)
        m_overlay->update();
    emit skinned();
}

bool TSkinForm::Unskin(bool restoreSize)
{
    QWidget *w = m_window;
    if (w && m_frameApplied && modalRunning() && m_lifeState != FinishedWith) {
        // A running dialog keeps its frame until it closes.
        m_unskinOnHide = true;
        return false;
    }
    m_timer.stop();
    if (m_sysMenu)
        delete m_sysMenu.data();
    if (!w)
        return true;
    w->removeEventFilter(this);
    if (m_frameApplied) {
        m_frameApplied = false;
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
        if (m_minAdjusted)
            w->setMinimumSize(m_savedMin);
        if (m_maxAdjusted || m_widened)
            w->setMaximumSize(m_savedMax);
        if (restoreSize && m_resized && showState() == 0)
            w->resize(w->size() - m_grow - QSize(m_widened, 0));
        if (m_savedMask.isEmpty())
            w->clearMask();
        else
            w->setMask(m_savedMask);
        setFlagsInPlace(w, m_savedFlags);
        m_widened = 0;
        m_resized = false;
    }
    if (m_hadOwnPalette)
        w->setPalette(m_savedPalette);
    else
        w->setPalette(QPalette());
    w->setAutoFillBackground(m_hadAutoFill);
    w->update();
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
    if (modalRunning()) {
        LayoutButtons();
        if (m_overlay)
            m_overlay->update();
        return;
    }
    // Borders of another size: the frame is taken off and put on again;
    // the same size only needs the new pictures.
    const TSkinContent &c = m_data->content();
    const QMargins frame(borderSize(c.Left.get(), false), borderSize(c.Top.get(), true),
                         borderSize(c.Right.get(), false), borderSize(c.Bottom.get(), true));
    const bool wanted = (m_data->SkinControls() & skinControl(xcMainMenu)) && m_borderKind != 2;
    if (m_frameApplied && (frame != m_frame || !wanted)) {
        const int state = m_lifeState;
        Unskin(true);
        m_lifeState = state;
        w->installEventFilter(this);
        applyFaceColour();
        if (wanted)
            applyGeometry();
    } else if (!m_frameApplied && wanted && m_frameSkinned) {
        applyGeometry();
    } else {
        applyFaceColour();
    }
    m_frameSkinned = m_frameApplied;
    LayoutButtons();
    updateShape();
    if (m_overlay)
        m_overlay->update();
}

bool TSkinForm::eventFilter(QObject *watched, QEvent *event)
{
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

bool TSkinForm::ButtonVisible(int index)
{
    TWinSysButton &b = m_buttons[size_t(index)];
    const TDataSkinSysButton &d = *b.data;
    const bool maximised = showState() == 1;
    const bool minMax = hasMinimizeBox() || hasMaximizeBox();
    bool first = false;
    switch (d.Visibility) {
    // clang-format off
    case 0: first = true; break;
    case 1: first = maximised; break;
    case 2: first = !maximised; break;
    case 3: first = m_active; break;
    case 4: first = !m_active; break;
    case 6: case 8: first = minMax && hasSystemMenu(); break;
    case 7: first = !hasMaximizeBox(); break;
    case 9: first = !hasMinimizeBox(); break;
    case 10: first = hasHelpBox() && !minMax; break;
    case 200: first = m_borderKind == 3 && !m_dialog; break;
    default: first = d.Visibility >= 201 && d.Visibility <= 999; break;
        // clang-format on
    }
    bool second = false;
    switch (d.Visibility1) {
    // clang-format off
    case 0: second = true; break;
    case 1: second = maximised; break;
    case 2: second = !maximised; break;
    case 3: second = m_active; break;
    case 4: second = !m_active; break;
    case 6: case 8: second = minMax; break;
    case 7: second = !hasMaximizeBox(); break;
    case 9: second = !hasMinimizeBox(); break;
    case 10: second = hasHelpBox(); break;
    case 100: second = first; break;
    default: second = false; break;
        // clang-format on
    }
    bool visible = first && second;
    b.enabled = true;
    switch (d.Action) {
    case SysButtonAction::Close:
        visible = visible && hasSystemMenu();
        break;
    case SysButtonAction::Maximize:
        b.enabled = hasMaximizeBox() && hasSystemMenu();
        break;
    case SysButtonAction::Minimize:
        b.enabled = hasMinimizeBox() && hasSystemMenu();
        break;
    case SysButtonAction::SystemMenu:
    case SysButtonAction::WindowIcon:
    case SysButtonAction::SystemMenuToo:
        visible = visible && m_borderKind != 3;
        break;
    default:
        break;
    }
    b.visible = visible;
    return visible;
}

namespace {

struct CaptionText
{
    QRect rect; // the text with its back margins
    int clip = 0;
};

CaptionText captionText(const QWidget *w, const TSkinData *data, int borderKind, int top)
{
    CaptionText out;
    const TDataSkinTitle *title = data->content().Title.get();
    const QFontMetrics fm(data->captionFont());
    const int shift = title ? title->margins.left() : 0;
    const int shiftVert = title ? title->margins.top() : 0;
    const int rightClip = title ? title->margins.right() : 0;
    const int backLeft = title ? title->TXTBackleft : 0;
    const int backRight = title ? title->TXTBackRight : 0;
    const int width = fm.horizontalAdvance(w->windowTitle()) + backLeft + backRight;
    const int alignment = title ? title->TextAlignment : 0;
    int x = shift;
    if (alignment == 1)
        x = (w->width() - width) / 2;
    else if (alignment == 2)
        x = w->width() - rightClip - width;
    else if (borderKind == 3)
        x -= SmallIcon;
    const int h = fm.height();
    const int y = (top - h) / 2 + shiftVert / 2;
    out.clip = w->width() - rightClip;
    out.rect = QRect(x, y, qMax(0, qMin(width, out.clip - x)), h);
    return out;
}

} // namespace

void TSkinForm::LayoutButtons()
{
    if (!m_data || !m_window)
        return;
    if (m_buttons.empty() || m_buttonsContent.get() != &m_data->content()) {
        m_buttons.clear();
        m_hover = -1;
        m_pressed = -1;
        m_buttonsContent = m_data->sharedContent();
        for (const auto &b : m_buttonsContent->SysButtons) {
            TWinSysButton button;
            button.data = b.get();
            m_buttons.push_back(button);
        }
    }
    const CaptionText text = captionText(m_window, m_data, m_borderKind, m_frame.top());
    const int width = m_window->width();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TWinSysButton &b = m_buttons[i];
        b.rect = QRect();
        if (!ButtonVisible(int(i)))
            continue;
        const TDataSkinSysButton &d = *b.data;
        QSize size;
        if (!d.Bitmap.isNull())
            size = QSize(d.Bitmap.width() / qMax(1, d.Frame), d.Bitmap.height());
        else if (SysButtonAction::showsWindowIcon(d.Action))
            size = QSize(SmallIcon, SmallIcon); // the window's icon
        if (size.isEmpty()) {
            b.visible = false;
            continue;
        }
        QPoint at;
        switch (d.Align) {
        case 0:
            at = QPoint(d.Xcoord, d.Ycoord);
            break;
        case 1:
            at = QPoint(width - d.Xcoord, d.Ycoord);
            break;
        case 2:
        case 8:
            at = QPoint(text.rect.left() - d.Xcoord - size.width(), d.Ycoord);
            break;
        case 3:
        case 9:
            at = QPoint(text.rect.right() + 1 + d.Xcoord, d.Ycoord);
            break;
        default:
            b.visible = false; // the buttons of MDI children: no window here has any
            continue;
        }
        b.rect = QRect(at, size);
    }
}

int TSkinForm::buttonAt(const QPoint &pos) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].visible && m_buttons[i].rect.contains(pos))
            return int(i);
    }
    return -1;
}

TSkinForm::Hit TSkinForm::hitTest(const QPoint &pos) const
{
    if (!m_window || !m_frameApplied)
        return HitClient;
    if (buttonAt(pos) >= 0)
        return HitButton;
    const QRect r = m_window->rect();
    const bool sizes = m_borderKind == 0 && showState() == 0 && isSizeable();
    const bool left = pos.x() < qMax(m_frame.left(), sizes ? CornerGrip : 0);
    const bool right = pos.x() >= r.width() - qMax(m_frame.right(), sizes ? CornerGrip : 0);
    if (pos.y() < m_frame.top()) {
        if (sizes && pos.y() < TopGrip)
            return left ? HitTopLeft : right ? HitTopRight : HitTop;
        return HitCaption;
    }
    const bool inLeft = pos.x() < m_frame.left();
    const bool inRight = pos.x() >= r.width() - m_frame.right();
    const bool inBottom = pos.y() >= r.height() - m_frame.bottom();
    if (!inLeft && !inRight && !inBottom)
        return HitClient;
    if (!sizes)
        return HitClient;
    const bool low = pos.y() >= r.height() - CornerGrip;
    if (inBottom)
        return left ? HitBottomLeft : right ? HitBottomRight : HitBottom;
    if (inLeft)
        return low ? HitBottomLeft : HitLeft;
    return low ? HitBottomRight : HitRight;
}

void TSkinForm::drawBorder(QPainter &p, const TDataSkinBorder *side, const QRect &rect, bool framesStacked) const
{
    if (!side || side->Bitmap.isNull() || rect.isEmpty())
        return;
    const int frames = frameCount(side);
    const int index = (m_active || frames == 1) ? 1 : 2;
    // Stretch 1 stretches the centre; anything else tiles it.
    const QImage img =
        BuildNineSlice(rect.size(), side->Bitmap, side->margins, framesStacked, side->Tile != 1, frames, index);
    p.drawImage(rect.topLeft(), img);
}

void TSkinForm::PaintFrame(QPainter &p)
{
    if (!m_window || !m_data || !m_frameApplied)
        return;
    const TSkinContent &c = m_data->content();
    const int w = m_window->width();
    const int h = m_window->height();
    if (showState() != 2) {
        drawBorder(p, c.Left.get(), QRect(0, 0, m_frame.left(), h), false);
        drawBorder(p, c.Right.get(), QRect(w - m_frame.right(), 0, m_frame.right(), h), false);
        drawBorder(p, c.Bottom.get(),
                   QRect(m_frame.left(), h - m_frame.bottom(), w - m_frame.left() - m_frame.right(), m_frame.bottom()),
                   true);
    }
    PaintCaption(p);
}

void TSkinForm::PaintCaption(QPainter &p)
{
    const TSkinContent &c = m_data->content();
    const int w = m_window->width();
    const int top = m_frame.top();
    if (w <= 0 || top <= 0)
        return;
    // The whole title bar off screen first, then copied in one go.
    QImage bar(w, top, QImage::Format_RGB32);
    bar.fill(c.Colours.ButtonFace);
    QPainter bp(&bar);
    drawBorder(bp, c.Top.get(), QRect(0, 0, w, top), true);

    const TDataSkinTitle *title = c.Title.get();
    const CaptionText text = captionText(m_window, m_data, m_borderKind, top);
    if (title && !title->Bitmap.isNull() && !text.rect.isEmpty()) {
        DrawSkinFrame(bp, text.rect, title->Bitmap, false, true, true, frameCount(title), m_active ? 1 : 2,
                      QMargins(title->TXTBackleft, 0, title->TXTBackRight, 0));
    }
    bp.setFont(m_data->captionFont());
    bp.setPen(m_active ? c.Colours.TitleTextActive : c.Colours.TitleTextNoActive);
    const QRect textRect = text.rect.adjusted(title ? title->TXTBackleft : 0, 0, title ? -title->TXTBackRight : 0, 0);
    const QString elided = bp.fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, textRect.width());
    bp.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);

    for (const TWinSysButton &b : m_buttons) {
        if (!b.visible || b.rect.isEmpty())
            continue;
        const TDataSkinSysButton &d = *b.data;
        if (SysButtonAction::showsWindowIcon(d.Action)) {
            const QRect iconRect(b.rect.topLeft(), QSize(SmallIcon, SmallIcon));
            const QIcon icon = m_window->windowIcon();
            if (!icon.isNull())
                icon.paint(&bp, iconRect);
            else
                DrawTransparent(bp, iconRect, m_data->smallIcon());
            continue;
        }
        int frame = b.state == TWinSysButton::Pressed ? 2 : b.state == TWinSysButton::Hot ? 3 : 1;
        if (!b.enabled)
            frame = d.Frame >= 4 ? 4 : 1;
        DrawFrameIndex(bp, b.rect, d.Bitmap, true, d.Frame, frame);
    }
    bp.end();
    p.drawImage(0, 0, bar);
}

QRegion TSkinForm::windowRegion() const
{
    if (!m_window)
        return QRegion();
    const QRect all = m_window->rect();
    if (!m_frameApplied || m_borderKind == 2 || !m_data)
        return QRegion(all);
    const TSkinContent &c = m_data->content();
    const int w = all.width();
    const int h = all.height();
    const QRect inner = all.marginsRemoved(m_frame);
    QRegion region(inner);
    auto side = [&](const TDataSkinBorder *b, const QRect &r, bool stacked) {
        if (!b || b->Bitmap.isNull() || r.isEmpty()) {
            region += r;
            return;
        }
        const QImage img = BuildNineSlice(r.size(), b->Bitmap, b->margins, stacked, b->Tile != 1, frameCount(b), 1);
        region += RegionFromColorKey(img, r.x(), r.y(), 1, 1, 1);
    };
    side(c.Top.get(), QRect(0, 0, w, m_frame.top()), true);
    side(c.Left.get(), QRect(0, 0, m_frame.left(), h), false);
    side(c.Right.get(), QRect(w - m_frame.right(), 0, m_frame.right(), h), false);
    side(c.Bottom.get(),
         QRect(m_frame.left(), h - m_frame.bottom(), w - m_frame.left() - m_frame.right(), m_frame.bottom()), true);
    return region;
}

void TSkinForm::updateShape()
{
    if (!m_frameApplied || !m_window || !m_overlay)
        return;
    const QRect all = m_window->rect();
    const QRegion region = windowRegion();
    if (region == QRegion(all)) {
        if (m_savedMask.isEmpty())
            m_window->clearMask();
    } else {
        m_window->setMask(region);
    }
    m_overlay->setMask((QRegion(all) - QRegion(all.marginsRemoved(m_frame))) & region);
}

void TSkinForm::setHover(int index)
{
    if (index == m_hover)
        return;
    if (m_hover >= 0 && size_t(m_hover) < m_buttons.size())
        m_buttons[size_t(m_hover)].state = TWinSysButton::Normal;
    m_hover = index;
    if (m_hover >= 0)
        m_buttons[size_t(m_hover)].state = m_pressed == m_hover ? TWinSysButton::Pressed : TWinSysButton::Hot;
    if (m_overlay)
        m_overlay->update(0, 0, m_overlay->width(), m_frame.top());
}

void TSkinForm::timerStep()
{
    if (!m_overlay || m_sysMenu || m_hover < 0)
        return;
    if (!m_buttons[size_t(m_hover)].rect.contains(m_overlay->mapFromGlobal(QCursor::pos())))
        setHover(-1);
}

void TSkinForm::carryOutAction(int action)
{
    QPointer<QWidget> w = m_window;
    if (!w)
        return;
    auto later = [this](SysCommand c) {
        QMetaObject::invokeMethod(
            this, [this, c] { sysCommand(c); }, Qt::QueuedConnection);
    };
    switch (action) {
    case SysButtonAction::Close:
        if (hasSystemMenu()) {
            m_timer.stop();
            later(ScClose);
        }
        break;
    case SysButtonAction::Maximize:
    case SysButtonAction::MaximizeToo:
        if (hasMaximizeBox() && hasSystemMenu())
            later(showState() == 1 ? ScRestore : ScMaximize);
        break;
    case SysButtonAction::Minimize:
    case SysButtonAction::MinimizeToo:
        if (hasMinimizeBox() && hasSystemMenu())
            later(showState() == 2 ? ScRestore : ScMinimize);
        break;
    case SysButtonAction::Help:
        QWhatsThis::enterWhatsThisMode();
        break;
    default:
        // The system-menu actions: the caller knows where it opens.
        break;
    }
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<QImage> glyphs = m_data->menuGlyphs();
    const int state = showState();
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
            enabled = state != 0;
            break;
        case ScMove:
            enabled = state != 1;
            break;
        case ScSize:
            enabled = state != 1 && m_borderKind == 0 && isSizeable();
            break;
        case ScMinimize:
            enabled = minBox && state != 2;
            break;
        case ScMaximize:
            enabled = maxBox && state != 1;
            break;
        default:
            break;
        }
        a->setEnabled(enabled);
        const SysCommand command = item.command;
        connect(a, &QAction::triggered, this, [this, command] {
            QMetaObject::invokeMethod(
                this, [this, command] { sysCommand(command); }, Qt::QueuedConnection);
        });
    }
    menu->addSeparator();
    QAction *close = menu->addAction(QStringLiteral("&Fermer") + QLatin1Char('\t') + QStringLiteral("Alt+F4"));
    if (3 < glyphs.size())
        close->setIcon(QIcon(QPixmap::fromImage(glyphs.at(3))));
    connect(close, &QAction::triggered, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScClose); }, Qt::QueuedConnection);
    });
    m_sysMenu = menu;
    menu->popup(globalPos);
}

void TSkinForm::startTracking(Hit hit, const QPoint &globalPos)
{
    m_tracking = hit;
    m_trackStart = globalPos;
    m_trackGeometry = m_window->geometry();
}

void TSkinForm::trackTo(const QPoint &globalPos)
{
    QWidget *w = m_window;
    const QPoint d = globalPos - m_trackStart;
    QRect g = m_trackGeometry;
    if (m_tracking == HitCaption) {
        w->move(w->pos() + (g.topLeft() + d - w->geometry().topLeft()));
        return;
    }
    const QSize min = w->minimumSize();
    const QSize max = w->maximumSize();
    auto width = [&](int v) { return qBound(min.width(), v, max.width()); };
    auto height = [&](int v) { return qBound(min.height(), v, max.height()); };
    const Hit h = m_tracking;
    if (h == HitLeft || h == HitTopLeft || h == HitBottomLeft)
        g.setLeft(g.right() + 1 - width(g.width() - d.x()));
    if (h == HitRight || h == HitTopRight || h == HitBottomRight)
        g.setWidth(width(g.width() + d.x()));
    if (h == HitTop || h == HitTopLeft || h == HitTopRight)
        g.setTop(g.bottom() + 1 - height(g.height() - d.y()));
    if (h == HitBottom || h == HitBottomLeft || h == HitBottomRight)
        g.setHeight(height(g.height() + d.y()));
    w->setGeometry(g);
}

void TSkinForm::framePress(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    if (m_tracking != HitClient) {
        // The click that ends a move or size begun from the system menu.
        m_tracking = HitClient;
        m_overlay->releaseMouse();
        return;
    }
    const Hit hit = hitTest(pos);
    if (e->button() == Qt::RightButton) {
        if (hit == HitCaption || hit == HitButton)
            showSystemMenu(global);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (hit == HitButton) {
        if (!m_active)
            m_window->activateWindow();
        m_pressed = buttonAt(pos);
        m_hover = -1;
        setHover(m_pressed);
        return;
    }
    // A drag of the caption or a border moves or sizes the window from here
    // until the button is released, however soon. Handed to the window
    // manager instead, a release that comes before the manager takes the
    // pointer (a quick click, a touchpad tap) is lost to it, and the window
    // follows the pointer with no button held until the next click.
    if (hit == HitCaption) {
        // A maximised window stays where it is.
        if (showState() != 1)
            startTracking(hit, global);
        return;
    }
    if (hit != HitClient)
        startTracking(hit, global);
}

void TSkinForm::frameMove(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (m_tracking != HitClient) {
        trackTo(e->globalPosition().toPoint());
        return;
    }
    if (m_pressed >= 0) {
        // A pressed button shows pressed only while the pointer is on it.
        const bool on = buttonAt(pos) == m_pressed;
        m_buttons[size_t(m_pressed)].state = on ? TWinSysButton::Pressed : TWinSysButton::Normal;
        m_hover = on ? m_pressed : -1;
        m_overlay->update(0, 0, m_overlay->width(), m_frame.top());
        return;
    }
    if (m_active)
        setHover(buttonAt(pos));
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hitTest(pos)) {
    case HitLeft:
    case HitRight:
        shape = Qt::SizeHorCursor;
        break;
    case HitTop:
    case HitBottom:
        shape = Qt::SizeVerCursor;
        break;
    case HitTopLeft:
    case HitBottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case HitTopRight:
    case HitBottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        break;
    }
    m_overlay->setCursor(shape);
}

void TSkinForm::frameRelease(QMouseEvent *e)
{
    if (m_tracking != HitClient && e->button() == Qt::LeftButton) {
        m_tracking = HitClient;
        if (m_overlay)
            m_overlay->releaseMouse();
        return;
    }
    if (m_pressed < 0 || e->button() != Qt::LeftButton)
        return;
    const int index = m_pressed;
    m_pressed = -1;
    const QPoint pos = e->position().toPoint();
    TWinSysButton &b = m_buttons[size_t(index)];
    if (buttonAt(pos) != index) {
        b.state = TWinSysButton::Normal;
        m_hover = -1;
        m_overlay->update();
        return;
    }
    b.state = TWinSysButton::Hot;
    m_hover = index;
    m_overlay->update();
    const int action = b.data->Action;
    if (SysButtonAction::opensSystemMenu(action))
        showSystemMenu(e->globalPosition().toPoint() + QPoint(1, 1));
    else
        carryOutAction(action);
}

void TSkinForm::frameDoubleClick(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int index = buttonAt(pos);
    if (index >= 0) {
        const int action = m_buttons[size_t(index)].data->Action;
        if (SysButtonAction::showsWindowIcon(action)) {
            if (m_sysMenu)
                m_sysMenu->close();
            QMetaObject::invokeMethod(
                this, [this] { sysCommand(ScClose); }, Qt::QueuedConnection);
        }
        return;
    }
    if (hitTest(pos) != HitCaption)
        return;
    if (showState() == 1)
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScRestore); }, Qt::QueuedConnection);
    else if (hasMaximizeBox())
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScMaximize); }, Qt::QueuedConnection);
}

void TSkinForm::frameLeave()
{
    if (m_pressed < 0)
        setHover(-1);
}

TSkinFrame::TSkinFrame(TSkinForm *form, QWidget *window) : QWidget(window), m_form(form)
{
    setObjectName(QStringLiteral("SkinFrame"));
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TSkinFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_form->PaintFrame(p);
}

void TSkinFrame::mousePressEvent(QMouseEvent *e)
{
    m_form->framePress(e);
}

void TSkinFrame::mouseMoveEvent(QMouseEvent *e)
{
    m_form->frameMove(e);
}

void TSkinFrame::mouseReleaseEvent(QMouseEvent *e)
{
    m_form->frameRelease(e);
}

void TSkinFrame::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_form->frameDoubleClick(e);
}

void TSkinFrame::leaveEvent(QEvent *)
{
    m_form->frameLeave();
}
