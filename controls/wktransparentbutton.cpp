/*
 * Implements a flat graphic button in two layers. The base class is a state machine: a bit set for
 * hover and press, radio grouping among direct siblings that share a nonzero group index, a
 * mnemonic shortcut and an optional drop-down menu. Its paintEvent calls the subclass's
 * paintButton and then draws the drop arrow on top. The transparent button keeps a list of state
 * images, rebuilt whenever the glyph, glyph count, image lists or action change. At paint time it
 * draws the frame style, picks an image by glyphIndex, places it by glyphRect and lays the caption
 * around it; a helper object holds the image-list references and calls back to rebuild.
 */
#include "controls/wktransparentbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {
// The 3-D frame of the classic call: top and left in one colour, bottom
// and right in the other, width pixels deep; rect shrinks by the width.
void frame3D(QPainter &canvas, QRect &rect, const QColor &topLeft, const QColor &bottomRight, int width)
{
    // Each pass draws the outer ring of rect and then shrinks it by one pixel a side. The bottom
    // and right lines are drawn last, so the top-right and bottom-left corners take the second
    // colour. For example, width 2 on QRect(0,0,40,40) draws two rings and leaves
    // QRect(2,2,36,36), so a second call nests inside the first.
    for (int i = 0; i < width; ++i) {
        const QRect r = rect;
        canvas.setPen(topLeft);
        canvas.drawLine(r.topLeft(), r.topRight());
        canvas.drawLine(r.topLeft(), r.bottomLeft());
        canvas.setPen(bottomRight);
        canvas.drawLine(r.bottomLeft(), r.bottomRight());
        canvas.drawLine(r.topRight(), r.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
}

// These four helpers map the frame colours onto the palette roles Light, Dark, Button and Shadow,
// so frames follow the widget's palette.
QColor highlight(const QWidget *w)
{
    return w->palette().color(QPalette::Light);
}
QColor shadow(const QWidget *w)
{
    return w->palette().color(QPalette::Dark);
}
QColor buttonFace(const QWidget *w)
{
    return w->palette().color(QPalette::Button);
}
QColor darkShadow(const QWidget *w)
{
    return w->palette().color(QPalette::Shadow);
}
} // namespace

// --- The state machine ------------------------------------------------------

TWkCustomGraphicButton::TWkCustomGraphicButton(QWidget *parent) : TWkExGraphicControl(parent)
{
    setGeometry(0, 0, 40, 40);
    // Move events now arrive with no button held, but mouseMoveEvent ignores them until a left
    // press sets m_captured.
    setMouseTracking(true);
    m_hotTrackFont = font();
}

void TWkCustomGraphicButton::setDown(bool value)
{
    // Three rules apply. An ungrouped button (index 0) can never be down. Setting the same value
    // is a no-op. A down button refuses to come up unless AllowAllUp is set, so in group 1 without
    // AllowAllUp, setDown(false) on the down member leaves it down.
    if (m_groupIndex == 0)
        value = false;
    if (value == m_down)
        return;
    if (m_down && !value && !m_allowAllUp)
        return;
    m_down = value;
    if (!m_down)
        m_state &= ~Pressed;
    update();
    // Once this button is down, notifyGroup releases any other down member of its group.
    notifyGroup();
}

void TWkCustomGraphicButton::setAllowAllUp(bool value)
{
    if (value == m_allowAllUp)
        return;
    m_allowAllUp = value;
    // notifyGroup copies the setting to every sibling in the group, so the whole group shares one
    // AllowAllUp.
    notifyGroup();
}

void TWkCustomGraphicButton::setGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = value;
    // Leaving all groups forces the button up. Joining a group while down releases the other down
    // members of the new group.
    if (m_groupIndex == 0)
        m_down = false;
    notifyGroup();
}

void TWkCustomGraphicButton::notifyGroup()
{
    // A group is made only of direct children of the same parent with an equal nonzero index.
    // Other members are released by writing their fields rather than by calling setDown, so their
    // AllowAllUp refusal does not apply and no recursion follows.
    if (m_groupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TWkCustomGraphicButton *>(Qt::FindDirectChildrenOnly);
    for (TWkCustomGraphicButton *other : siblings) {
        if (other == this || other->m_groupIndex != m_groupIndex)
            continue;
        if (m_down && other->m_down) {
            other->m_down = false;
            other->m_state &= ~Pressed;
            other->update();
        }
        other->m_allowAllUp = m_allowAllUp;
    }
}

void TWkCustomGraphicButton::setHotTrack(bool value)
{
    m_hotTrack = value;
    update();
}

void TWkCustomGraphicButton::setDropArrow(bool value)
{
    m_dropArrow = value;
    update();
}

void TWkCustomGraphicButton::setDropDownMenu(QMenu *menu)
{
    m_dropDownMenu = menu;
    update();
}

void TWkCustomGraphicButton::setHotTrackFontOptions(TWkTrackFontOptions options)
{
    m_hotTrackFontOptions = options;
    followFont();
}

void TWkCustomGraphicButton::followFont()
{
    // The colour result is discarded. With the default options (follow, preserve colour, preserve
    // style), the hot font takes the widget font's size, family and pitch but keeps its own bold,
    // italic, underline and strike-out.
    QColor unused;
    const QColor fontColour = palette().color(QPalette::ButtonText);
    Wk::followHotTrackFont(m_hotTrackFont, unused, font(), fontColour, m_hotTrackFontOptions);
}

void TWkCustomGraphicButton::setRepaintBackground(bool value)
{
    m_repaintBackground = value;
    // The flag is only stored. The opaque-paint attribute is cleared whatever the value, so areas
    // the button leaves unpainted show what lies beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool TWkCustomGraphicButton::pressedLook() const
{
    // Down forces the pressed look. Otherwise a press looks pressed only while the pointer is
    // inside, so dragging out shows the button raised again.
    return m_down || ((m_state & Pressed) && (m_state & MouseInside));
}

void TWkCustomGraphicButton::MouseEnter(QWidget *control)
{
    // Hover is tracked only on enabled buttons, and the button repaints only when the bit actually
    // changes. The base handler runs in either case.
    if (isEnabled() && !(m_state & MouseInside)) {
        m_state |= MouseInside;
        TWkExGraphicControl::MouseEnter(control);
        update();
        return;
    }
    TWkExGraphicControl::MouseEnter(control);
}

void TWkCustomGraphicButton::MouseLeave(QWidget *control)
{
    if (isEnabled() && (m_state & MouseInside)) {
        m_state &= ~MouseInside;
        TWkExGraphicControl::MouseLeave(control);
        update();
        return;
    }
    TWkExGraphicControl::MouseLeave(control);
}

void TWkCustomGraphicButton::EnabledChanged()
{
    TWkExGraphicControl::EnabledChanged();
    // Disabling clears both the hover and the press bits, so a button disabled mid-press does not
    // come back looking pressed.
    if (!isEnabled())
        m_state = 0;
    update();
}

void TWkCustomGraphicButton::FontChanged()
{
    TWkExGraphicControl::FontChanged();
    followFont();
    update();
}

void TWkCustomGraphicButton::TextChanged()
{
    TWkExGraphicControl::TextChanged();
    // Alt and the caption's underlined letter click the button.
    delete m_accelerator;
    m_accelerator = nullptr;
    // An empty sequence means the caption has no & marker. For example, "&Open" yields Alt+O,
    // while "Open" yields no shortcut at all. The lambda checks enabled at activation time because
    // the shortcut outlives enable changes.
    const QKeySequence key = QKeySequence::mnemonic(text());
    if (!key.isEmpty()) {
        m_accelerator = new QShortcut(key, this);
        connect(m_accelerator, &QShortcut::activated, this, [this] {
            if (isEnabled())
                Click();
        });
    }
    update();
}

void TWkCustomGraphicButton::mousePressEvent(QMouseEvent *event)
{
    // A disabled button swallows presses without calling the base handler. For any other button,
    // only left presses change state.
    if (!isEnabled())
        return;
    TWkExGraphicControl::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (rect().contains(event->position().toPoint())) {
        m_state = MouseInside | Pressed;
        update();
    }
    // Capture is set even for a press outside the rectangle, so mouseMoveEvent tracks the pointer.
    // A drop-down menu opens on the press, not on the release.
    m_captured = true;
    if (m_dropDownMenu)
        dropDown();
}

void TWkCustomGraphicButton::dropDown()
{
    bool handled = false;
    // The menu opens at the button's bottom-left corner in global coordinates. A handler that sets
    // handled suppresses the menu. The QPointer is re-checked because it becomes null if the menu
    // was deleted meanwhile.
    const QPoint at = mapToGlobal(QPoint(0, height()));
    emit OnDropDownMenu(this, at, handled);
    if (!handled && m_dropDownMenu)
        m_dropDownMenu->exec(at);
    // The menu took the mouse: the button comes up as if released.
    m_captured = false;
    m_state &= ~Pressed;
    update();
    emit OnDropDownClose();
}

void TWkCustomGraphicButton::mouseMoveEvent(QMouseEvent *event)
{
    TWkExGraphicControl::mouseMoveEvent(event);
    if (!m_captured)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // XOR flips the hover bit only when the pointer crosses the edge, and the button repaints only
    // then.
    if (inside != bool(m_state & MouseInside)) {
        m_state ^= MouseInside;
        update();
    }
}

void TWkCustomGraphicButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        TWkExGraphicControl::mouseReleaseEvent(event);
        return;
    }
    // The click test is taken before capture is cleared. It needs the press to have started here,
    // the Pressed bit still set and the release inside the rectangle.
    const bool click = m_captured && (m_state & Pressed) && rect().contains(event->position().toPoint());
    // Capture is dropped even on a disabled button, so a button disabled mid-drag does not stay
    // captured.
    m_captured = false;
    if (!isEnabled())
        return;
    TWkExGraphicControl::mouseReleaseEvent(event);
    m_state &= ~Pressed;
    update();
    if (click)
        Click();
}

void TWkCustomGraphicButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // No double clicks: the second press is a press like the first.
    mousePressEvent(event);
}

void TWkCustomGraphicButton::Click()
{
    // In a group, AllowAllUp makes a click toggle the button; otherwise a click always pushes it
    // down, radio style. Clicking the down member of a group without AllowAllUp changes nothing,
    // yet OnClick is still emitted.
    if (m_groupIndex != 0)
        setDown(m_allowAllUp ? !m_down : true);
    emit OnClick();
}

void TWkCustomGraphicButton::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    // The subclass paints first, so the arrow lies on top of frame, glyph and caption.
    paintButton(canvas);
    if (m_dropArrow && m_dropDownMenu) {
        const int shift = (m_state & Pressed) ? 1 : 0;
        // The arrow is four lines, each one pixel shorter per side: 7, 5, 3 and 1 pixels wide. It
        // starts 16 pixels from the right edge at mid-height and shifts one pixel down and right
        // while the button is pressed.
        QRect r(width() - 16 + shift, height() / 2 + shift, 7, 9);
        canvas.setPen(isEnabled() ? palette().color(QPalette::WindowText)
                                  : palette().color(QPalette::Disabled, QPalette::WindowText));
        for (int i = 0; i < 4; ++i)
            canvas.drawLine(r.left() + i, r.top() + i, r.right() - i, r.top() + i);
    }
}

// --- Images -------------------------------------------------------------------

TWkTransparentButtonImages::TWkTransparentButtonImages(TWkTransparentButton *button) : QObject(button), m_button(button)
{
}

void TWkTransparentButtonImages::setList(Kind kind, TPngImageList *list)
{
    // All connections from the old list into this helper are cut before the list is replaced.
    if (m_lists[kind])
        m_lists[kind]->disconnect(this);
    m_lists[kind] = list;
    // A list removed from the form is forgotten.
    if (list)
        connect(list, &QObject::destroyed, this, [this] { m_button->rebuildImageList(); });
    m_button->rebuildImageList();
}

void TWkTransparentButtonImages::setIndex(Kind kind, int index)
{
    // An index of -1, the default, means the state has no image of its own.
    m_indexes[kind] = index;
    m_button->rebuildImageList();
}

QImage TWkTransparentButtonImages::image(Kind kind) const
{
    const TPngImageList *list = m_lists[kind];
    const int i = m_indexes[kind];
    // A missing list or an out-of-range index gives a null image, which rebuildImageList treats as
    // "use a fallback".
    if (!list || i < 0 || i >= list->Count())
        return {};
    return list->image(i).toImage();
}

// --- The button -----------------------------------------------------------------

TWkTransparentButton::TWkTransparentButton(QWidget *parent) : TWkCustomGraphicButton(parent)
{
    // The helper is parented to the button, so Qt deletes it with the button. The button starts
    // with a transparent background.
    m_images = new TWkTransparentButtonImages(this);
    setRepaintBackground(m_transparent);
}

TWkTransparentButton::~TWkTransparentButton() = default;

void TWkTransparentButton::setTextAlign(TWkTextAlign value)
{
    m_textAlign = value;
    update();
}

void TWkTransparentButton::setAutoGray(bool value)
{
    m_autoGray = value;
    update();
}

void TWkTransparentButton::setTransparent(bool value)
{
    m_transparent = value;
    setRepaintBackground(value);
    update();
}

void TWkTransparentButton::setShowPressed(bool value)
{
    m_showPressed = value;
    update();
}

void TWkTransparentButton::setPressOffset(int value)
{
    m_pressOffset = value;
    update();
}

void TWkTransparentButton::setSpacing(int value)
{
    m_spacing = value;
    update();
}

void TWkTransparentButton::setBorderWidth(int value)
{
    // Negative widths become 0, so every frame3D loop then draws nothing.
    m_borderWidth = qMax(0, value);
    update();
}

void TWkTransparentButton::setFrameStyle(TWkFrameStyle value)
{
    m_frameStyle = value;
    setRepaintBackground(m_transparent);
    update();
}

void TWkTransparentButton::setWordWrap(bool value)
{
    m_wordWrap = value;
    update();
}

void TWkTransparentButton::setGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    rebuildImageList();
}

void TWkTransparentButton::setNumGlyphs(int value)
{
    // The glyph count is clamped, so 0 becomes 1 and 7 becomes 4. The strip is then cut into that
    // many equal frames.
    m_numGlyphs = qBound(1, value, 4);
    rebuildImageList();
}

QImage TWkTransparentButton::grayed(const QImage &image)
{
    // Converting to ARGB32 lets each scan line be read as QRgb. Alpha is kept, and integer
    // division rounds down, so pure red (255,0,0) becomes grey 28.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int g = (11 * qRed(line[x]) + 59 * qGreen(line[x]) + 30 * qBlue(line[x])) / 100;
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return out;
}

QImage TWkTransparentButton::disabled(const QImage &image, bool fromGlyph) const
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // When working from a glyph, the top-left pixel is taken as its background colour. A null
    // image gives 0, and the loops below then do nothing.
    const QRgb corner = source.isNull() ? 0 : source.pixel(0, 0);
    // What the monochrome mask draws: not the background.
    const auto drawn = [&](int x, int y) {
        const QRgb c = source.pixel(x, y);
        if (qAlpha(c) < 128)
            return false;
        if (fromGlyph)
            return (c & 0xFFFFFF) != 0xFFFFFF && (c & 0xFFFFFF) != (corner & 0xFFFFFF);
        return (c & 0xFFFFFF) != 0xFFFFFF;
    };
    QImage out(source.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb light = highlight(this).rgb(), dark = shadow(this).rgb();
    // The light pass is drawn one pixel down and right, clipped at the image edge. The dark pass
    // then overwrites the original positions, so light remains only along lower-right edges and
    // everything else stays transparent.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (drawn(x, y) && x + 1 < out.width() && y + 1 < out.height())
                out.setPixel(x + 1, y + 1, light);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (drawn(x, y))
                out.setPixel(x, y, dark);
    return out;
}

void TWkTransparentButton::rebuildImageList()
{
    m_imageList.clear();
    m_listFromGlyph = !m_glyph.isNull();
    if (m_listFromGlyph) {
        // A 64-pixel strip with 4 glyphs gives four 16-pixel frames; with 3 glyphs each frame is
        // 21 pixels and the last pixel is dropped. The list ends with a grey and an embossed copy
        // of the first frame, so it holds NumGlyphs + 2 entries.
        const int w = m_glyph.width() / m_numGlyphs;
        for (int i = 0; i < m_numGlyphs; ++i)
            m_imageList.append(m_glyph.copy(i * w, 0, w, m_glyph.height()));
        m_imageList.append(grayed(m_imageList.first()));
        m_imageList.append(disabled(m_imageList.first(), true));
    } else {
        QImage active = m_images->image(TWkTransparentButtonImages::Active);
        // If no Active image exists, the action's icon is used. If that is null too, the list
        // stays empty and no glyph is drawn.
        if (active.isNull())
            active = m_actionImage;
        if (!active.isNull()) {
            const auto orActive = [&](TWkTransparentButtonImages::Kind kind) {
                const QImage own = m_images->image(kind);
                return own.isNull() ? active : own;
            };
            QImage disabledImage = m_images->image(TWkTransparentButtonImages::Disabled);
            if (disabledImage.isNull())
                disabledImage = disabled(active, false);
            QImage grayImage = m_images->image(TWkTransparentButtonImages::Gray);
            if (grayImage.isNull())
                grayImage = grayed(active);
            // The order here is fixed at active, disabled, down, grey, hot, which differs from the
            // Kind enum. Down and Hot fall back to the active image, while Disabled and Gray are
            // computed when missing.
            m_imageList = {active, disabledImage, orActive(TWkTransparentButtonImages::Down), grayImage,
                           orActive(TWkTransparentButtonImages::Hot)};
        }
    }
    update();
}

int TWkTransparentButton::glyphIndex() const
{
    if (m_imageList.isEmpty())
        return -1;
    const bool hovered = state() & MouseInside;
    // A press counts only while hovering, unless KeepMouseLeavePressed is set.
    const bool pressed = (state() & Pressed) && (m_keepMouseLeavePressed || hovered);
    if (!m_listFromGlyph) {
        // Priority runs disabled (1), then pressed or down (2), then idle explorer with AutoGray
        // (3), then hot (4), then active (0). state() == 0 means neither hovering nor pressing.
        if (!isEnabled())
            return 1;
        if (pressed || Down())
            return 2;
        if (m_frameStyle == fsExplorer && m_autoGray && state() == 0)
            return 3;
        if (hovered && HotTrack())
            return 4;
        return 0;
    }
    int index = 0;
    if (m_numGlyphs == 2)
        index = isEnabled() ? 0 : 1;
    else if (m_numGlyphs >= 3)
        index = !isEnabled() ? 1 : (pressed || Down()) ? 2 : 0;
    // This override can replace even the disabled frame with the grey copy. For one glyph the list
    // is [g, grey, embossed]: an idle AutoGray button shows 1, and a disabled one ends at 2
    // through the next rule.
    if ((repaintBackground() || m_frameStyle == fsExplorer) && m_autoGray && !hovered && !Down())
        index = int(m_imageList.size()) - 2;
    if (!isEnabled() && m_numGlyphs == 1)
        index = int(m_imageList.size()) - 1;
    return index;
}

QRect TWkTransparentButton::glyphRect() const
{
    const QSize image = m_imageList.isEmpty() ? QSize(0, 0) : m_imageList.first().size();
    const int iw = image.width(), ih = image.height(), s = m_spacing;
    int x, y;
    // Text below the glyph puts the glyph at the top. The default branch covers the three top
    // alignments and puts the glyph near the bottom, and side or centre alignments centre it
    // vertically. For a 40x40 button, a 16x16 glyph, spacing 2 and ttaBottom, the result is
    // (12,2,16,16).
    switch (m_textAlign) {
    case ttaBottomRight:
    case ttaBottom:
    case ttaBottomLeft:
        y = s;
        break;
    case ttaRight:
    case ttaLeft:
    case ttaCenter:
        y = (height() - ih) / 2;
        break;
    default:
        y = height() - ih - s;
        break;
    }
    if (m_textAlign == ttaLeft)
        x = width() - iw - s;
    else if (m_textAlign == ttaRight)
        x = s;
    else
        x = (width() - iw) / 2;
    return QRect(x, y, iw, ih);
}

void TWkTransparentButton::drawFrame(QPainter &canvas)
{
    QRect r = rect();
    const int w = m_borderWidth;
    const bool hovered = state() & MouseInside;
    const bool pressed = pressedLook();
    // The raised frame shows only when not pressed and either the button is opaque or the pointer
    // is over it, so transparent buttons stay flat until hovered. The sunken frame also requires
    // ShowPressed.
    const bool atRest = !pressed && (!m_transparent || hovered);
    const bool showPressed = pressed && m_showPressed;
    const auto fillAll = [&] {
        if (!m_transparent)
            canvas.fillRect(rect(), color());
    };
    switch (m_frameStyle) {
    case fsRegular:
        fillAll();
        if (m_transparent) {
            QRect black(1, 1, width() - 1, height() - 1);
            frame3D(canvas, black, Qt::black, Qt::black, w);
        } else {
            canvas.setPen(QPen(Qt::black, w));
            canvas.drawRect(QRect(1, 1, width() - 2, height() - 2));
        }
        r = rect();
        // The two calls nest: the first ring is w pixels deep, and the second sits inside it
        // because r shrank.
        if (atRest) {
            frame3D(canvas, r, highlight(this), Qt::black, w);
            frame3D(canvas, r, QColor(0xDF, 0xDF, 0xDF), shadow(this), w);
        } else if (showPressed) {
            frame3D(canvas, r, Qt::black, highlight(this), w);
            frame3D(canvas, r, shadow(this), buttonFace(this), w);
        }
        break;
    case fsIndent:
        fillAll();
        // A shadow outline with a highlight ring offset by one pixel gives an etched edge beneath
        // the raised or sunken rings.
        canvas.setPen(shadow(this));
        canvas.drawRect(QRect(0, 0, width() - 2, height() - 2));
        {
            QRect inner(1, 1, width() - 1, height() - 1);
            frame3D(canvas, inner, highlight(this), highlight(this), w);
        }
        r = rect();
        if (atRest) {
            frame3D(canvas, r, shadow(this), highlight(this), w);
            frame3D(canvas, r, highlight(this), shadow(this), w);
        } else if (showPressed) {
            frame3D(canvas, r, Qt::black, highlight(this), w);
            frame3D(canvas, r, shadow(this), buttonFace(this), w);
        }
        break;
    case fsExplorer:
        fillAll();
        // The raised frame goes with the fill: a see-through explorer
        // button stays flat until the mouse comes.
        if (!m_transparent)
            frame3D(canvas, r, highlight(this), shadow(this), 1);
        r = rect();
        // A pressed button dragged outside shows no frame unless it is Down. Without ShowPressed a
        // press keeps the raised look.
        if (!pressed && hovered) {
            frame3D(canvas, r, highlight(this), shadow(this), w);
        } else if (pressed && (hovered || Down())) {
            if (m_showPressed)
                frame3D(canvas, r, shadow(this), highlight(this), w);
            else
                frame3D(canvas, r, highlight(this), shadow(this), w);
        }
        break;
    case fsNone:
        fillAll();
        break;
    case fsLight:
    case fsDark:
    case fsMono: {
        fillAll();
        // These styles draw a single-pixel ring and ignore BorderWidth. fsDark uses the face
        // colour as its light side, and every style except fsLight uses the darkest shadow.
        const QColor light = m_frameStyle == fsLight  ? highlight(this)
                             : m_frameStyle == fsDark ? buttonFace(this)
                                                      : highlight(this);
        const QColor dark = m_frameStyle == fsLight ? shadow(this) : darkShadow(this);
        r = rect();
        if (atRest)
            frame3D(canvas, r, light, dark, 1);
        else if (showPressed)
            frame3D(canvas, r, dark, light, 1);
        break;
    }
    }
}

void TWkTransparentButton::paintButton(QPainter &canvas)
{
    drawFrame(canvas);
    const bool hovered = state() & MouseInside;
    const bool pressed = pressedLook();
    // The offset shifts both glyph and caption. PressOffset 1 moves them one pixel down and right
    // while pressed.
    const int offset = pressed && m_showPressed ? m_pressOffset : 0;
    if (hovered && pressed && !m_transparent) {
        // The inset keeps the dither clear of the frame rings.
        const int inset = m_borderWidth + 1;
        canvas.fillRect(rect().adjusted(inset, inset, -inset, -inset), QBrush(highlight(this), Qt::Dense4Pattern));
    }
    const QRect glyph = glyphRect();
    const int index = glyphIndex();
    // The range check skips the -1 that glyphIndex returns for an empty list.
    if (index >= 0 && index < m_imageList.size())
        canvas.drawImage(glyph.topLeft() + QPoint(offset, offset), m_imageList[index]);
    if (caption().isEmpty())
        return;
    canvas.setFont(hovered && HotTrack() ? HotTrackFont() : font());
    const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (m_wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRect measured = canvas.fontMetrics().boundingRect(rect(), flags, caption());
    const int tw = measured.width(), th = measured.height(), s = m_spacing;
    const int w = width(), h = height();
    QPoint at;
    // Top alignments sit spacing above the glyph and bottom ones spacing below it. Side alignments
    // and centre are centred vertically in the button. For ttaBottom with glyph (12,2,16,16), a
    // 30x14 caption, spacing 2 and width 40, the text lands at (5,20).
    switch (m_textAlign) {
    case ttaTopLeft:
        at = QPoint(s, glyph.top() - th - s);
        break;
    case ttaTop:
        at = QPoint(w / 2 - tw / 2, glyph.top() - th - s);
        break;
    case ttaTopRight:
        at = QPoint(w - tw - s, glyph.top() - th - s);
        break;
    case ttaRight:
        at = QPoint(w - tw - s, h / 2 - th / 2);
        break;
    case ttaBottomRight:
        at = QPoint(w - tw - s, glyph.top() + glyph.height() + s);
        break;
    case ttaBottom:
        at = QPoint(w / 2 - tw / 2, glyph.top() + glyph.height() + s);
        break;
    case ttaBottomLeft:
        at = QPoint(s, glyph.top() + glyph.height() + s);
        break;
    case ttaLeft:
        at = QPoint(s, h / 2 - th / 2);
        break;
    case ttaCenter:
        at = QPoint(w / 2 - tw / 2, h / 2 - th / 2);
        break;
    }
    const QRect textRect(at + QPoint(offset, offset), QSize(tw, th));
    if (isEnabled()) {
        canvas.setPen(palette().color(QPalette::ButtonText));
        canvas.drawText(textRect, flags, caption());
    } else {
        // A disabled caption is embossed: a highlight copy one pixel down and right lies under a
        // shadow copy.
        canvas.setPen(highlight(this));
        canvas.drawText(textRect.translated(1, 1), flags, caption());
        canvas.setPen(shadow(this));
        canvas.drawText(textRect, flags, caption());
    }
}

void TWkTransparentButton::setAction(QAction *action)
{
    // Signals from the previous action into this button are cut. The new action's changed signal
    // re-applies its state, and UniqueConnection keeps repeated calls from linking OnClick to
    // trigger twice.
    if (m_action)
        m_action->disconnect(this);
    m_action = action;
    if (action) {
        connect(action, &QAction::changed, this, [this] { applyAction(); });
        connect(this, &TWkCustomGraphicButton::OnClick, action, &QAction::trigger, Qt::UniqueConnection);
        applyAction();
    }
}

void TWkTransparentButton::applyAction()
{
    if (!m_action)
        return;
    // A checkable action's button stays down while it is checked, and
    // comes up again with it.
    if (m_action->isCheckable() && GroupIndex() == 0) {
        // A nonzero group is needed because setDown forces ungrouped buttons up. Tracing a click:
        // the button toggles Down, OnClick triggers the action, the action toggles its checked
        // state, and changed re-applies it through setDown, which then matches.
        setGroupIndex(-1);
        setAllowAllUp(true);
    }
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    setToolTip(m_action->toolTip());
    if (m_action->isCheckable())
        setDown(m_action->isChecked());
    // Clearing the glyph sends rebuildImageList down the image-list path, where the 16x16 icon
    // stands in when no Active image exists.
    m_glyph = QImage();
    const QIcon icon = m_action->icon();
    m_actionImage = icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
    rebuildImageList();
}
