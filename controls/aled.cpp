/*
 * Draws each lamp style pixel by pixel into a template picture, then recolours two copies of it
 * into a lit and an unlit image that paintEvent stretches over the widget. A change of colour,
 * border or style rebuilds both images through rebuildPictures. Blinking swaps the shown image on
 * a timer that exists only while blinking, which is why isBlinking reads the timer pointer.
 * setValue, setBlink and changeColor keep the timer and the shown image in step with the value.
 */
#include "controls/aled.h"

#include "controls/surfacefill.h"
#include "platform/colorvalue.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// rebuildPictures finds the lamp and the surround by testing pixels against exactly lampRgb and
// surroundRgb, so these two must differ from the ring, bevel and glint colours.
constexpr QRgb lampRgb = 0xFF00FF00;
constexpr QRgb surroundRgb = 0xFFC0C0C0;
constexpr QRgb ringRgb = 0xFF404040;
constexpr QRgb bevelShadowRgb = 0xFF808080;
constexpr QRgb bevelLightRgb = 0xFFFFFFFF;
constexpr QRgb glintRgb = 0xFFFFFFFF;

// Whether the pixel (x, y) belongs to the lamp of a style drawn at size s.
bool inLamp(TALed::TLEDStyle style, QSize s, int x, int y)
{
    const double w = s.width(), h = s.height();
    double px = x + 0.5, py = y + 0.5;
    switch (style) {
    case TALed::LEDSmall:
    case TALed::LEDLarge: {
        // A circle of radius w/2 - 3, tested at pixel centres: at 16 pixels r is 5, and pixel (4,
        // 4) is inside because 3.5² + 3.5² = 24.5 ≤ 25.
        const double r = w / 2 - 3;
        return (px - w / 2) * (px - w / 2) + (py - h / 2) * (py - h / 2) <= r * r;
    }
    case TALed::LEDSqSmall:
    case TALed::LEDSqLarge:
        return x >= 3 && y >= 3 && x < s.width() - 3 && y < s.height() - 3;
    case TALed::LEDVertical:
        return x >= 5 && y >= 3 && x < s.width() - 5 && y < s.height() - 3;
    case TALed::LEDHorizontal:
        return x >= 3 && y >= 5 && x < s.width() - 3 && y < s.height() - 5;
    case TALed::LEDDown:
        // The swaps for left and right hold only because the arrow styles are square, 22 by 22.
        py = h - py;
        break;
    case TALed::LEDLeft:
        std::swap(px, py);
        break;
    case TALed::LEDRight:
        std::swap(px, py);
        py = w - py;
        break;
    case TALed::LEDUp:
        break;
    }
    // An arrow pointing up, its tip 3 pixels below the top and its base 4
    // pixels above the bottom; the other arrows are this one turned.
    const double top = 3, bottom = h - 4, halfBase = w / 2 - 3;
    if (py < top || py > bottom)
        return false;
    // The half width grows linearly from 0 at the tip to halfBase at the base. At 22 pixels, top
    // is 3, bottom is 18 and halfBase is 8, so at py 10.5 the lamp spans |px - 11| ≤ 4.
    return std::abs(px - w / 2) <= (py - top) * halfBase / (bottom - top);
}

bool isRound(TALed::TLEDStyle style)
{
    return style == TALed::LEDSmall || style == TALed::LEDLarge;
}

} // namespace

TALed::TALed(QWidget *parent)
    : QWidget(parent), m_trueColor(fromColorValue(0x00FF00)), m_falseColor(fromColorValue(0xC0C0C0)),
      m_borderColor(palette().color(QPalette::Button))
{
    resize(16, 16);
    rebuildPictures();
}

TALed::~TALed()
{
    StopBlink();
}

QSize TALed::styleSize(TLEDStyle style)
{
    switch (style) {
    case LEDSmall:
    case LEDSqSmall:
        return {16, 16};
    case LEDVertical:
        return {16, 22};
    case LEDHorizontal:
        return {22, 16};
    case LEDLarge:
    case LEDSqLarge:
    case LEDUp:
    case LEDDown:
    case LEDRight:
    case LEDLeft:
        break;
    }
    return {22, 22};
}

QImage TALed::stylePicture(TLEDStyle style, bool bordered)
{
    const QSize size = styleSize(style);
    const int w = size.width(), h = size.height();
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(bordered ? Qt::transparent : QColor::fromRgba(surroundRgb));
    // The bounds check lets touches probe neighbours past the image edge.
    auto lamp = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && inLamp(style, size, x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (lamp(x, y))
                picture.setPixel(x, y, lampRgb);
    if (bordered) {
        // A dark ring around the lamp, then a bevel lit from the bottom right.
        auto touches = [&](int x, int y, auto &&inside) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (inside(x + dx, y + dy))
                        return true;
            return false;
        };
        // A ring pixel lies outside the lamp with a lamp pixel among its eight neighbours. Bevel
        // pixels lie outside both and touch the ring; they are gathered first and shaded
        // afterwards.
        auto ring = [&](int x, int y) { return !lamp(x, y) && touches(x, y, lamp); };
        std::vector<QPoint> bevel;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (ring(x, y))
                    picture.setPixel(x, y, ringRgb);
                else if (!lamp(x, y) && touches(x, y, ring))
                    bevel.push_back({x, y});
            }
        for (const QPoint &p : bevel) {
            // A negative sum means the pixel lies above and left of the anti-diagonal through the
            // centre, so it takes the shadow.
            const double side = (p.x() + 0.5 - w / 2.0) + (p.y() + 0.5 - h / 2.0);
            picture.setPixel(p, side < 0 ? bevelShadowRgb : bevelLightRgb);
        }
    }
    if (isRound(style)) {
        // A glint on the round lamps, away from the centre the fill starts at.
        const int g = int(w / 2.0 - (w / 2.0 - 3) / 2) - 1;
        for (int y = g; y < g + 2; ++y)
            for (int x = g; x < g + 2; ++x)
                picture.setPixel(x, y, glintRgb);
    }
    return picture;
}

void TALed::rebuildPictures()
{
    const QSize size = styleSize(m_ledStyle);
    resize(size);
    const QImage picture = stylePicture(m_ledStyle, m_bordered);
    // Both areas come from the picture as drawn, before any colour is laid:
    // an unlit lamp that takes the silver of its surroundings must not be
    // taken for them by the border fill.
    const QPoint centre(size.width() / 2, size.height() / 2);
    SurfaceMask lamp;
    // A mask is taken only where its template colour is really present; otherwise it stays
    // default-constructed.
    if (picture.pixel(centre) == lampRgb)
        lamp = SurfaceMask(picture, centre);
    SurfaceMask surround;
    if (!m_bordered && picture.pixel(0, 0) == surroundRgb)
        surround = SurfaceMask(picture, QPoint(0, 0));

    m_litPicture = picture;
    m_unlitPicture = picture;
    lamp.paint(m_litPicture, m_trueColor);
    lamp.paint(m_unlitPicture, m_falseColor);
    surround.paint(m_litPicture, m_borderColor);
    surround.paint(m_unlitPicture, m_borderColor);
}

void TALed::changeColor(QColor &field, const QColor &color)
{
    if (color == field)
        return;
    // Blinking stops for the rebuild and restarts after it. When the value is true, the restart
    // shows the lit picture again and begins a fresh interval.
    const bool wasBlinking = m_blink;
    if (wasBlinking)
        setBlink(false);
    field = color;
    rebuildPictures();
    if (wasBlinking)
        setBlink(true);
    update();
}

void TALed::setTrueColor(const QColor &color)
{
    changeColor(m_trueColor, color);
}

void TALed::setFalseColor(const QColor &color)
{
    changeColor(m_falseColor, color);
}

void TALed::setBorderColor(const QColor &color)
{
    changeColor(m_borderColor, color);
}

void TALed::setBordered(bool bordered)
{
    if (bordered == m_bordered)
        return;
    m_bordered = bordered;
    rebuildPictures();
    update();
}

void TALed::setLEDStyle(TLEDStyle style)
{
    if (style == m_ledStyle)
        return;
    m_ledStyle = style;
    rebuildPictures();
    update();
}

void TALed::setBlink(bool blink)
{
    if (blink == m_blink)
        return;
    // The steady picture for the current value is shown in both directions. Turning blink off
    // therefore never leaves the unlit phase showing on a true value.
    showPicture(m_value ? Lit : Unlit);
    m_blink = blink;
    if (m_blink && m_value)
        StartBlink();
    else
        StopBlink();
}

void TALed::setInterval(int milliseconds)
{
    m_interval = milliseconds;
    // The stored interval keeps a negative value; only the timer gets it clamped to 0.
    if (m_timer)
        m_timer->setInterval(qMax(0, m_interval));
}

void TALed::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    if (m_value) {
        showPicture(Lit);
        if (m_blink)
            StartBlink();
    } else {
        // The timer is deleted before the unlit picture is shown, so no later tick can flip it
        // back to lit.
        StopBlink();
        showPicture(Unlit);
    }
}

void TALed::StartBlink()
{
    // The timer is created on the first start, parented to the widget, and deleted by StopBlink.
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &TALed::tick);
    }
    showPicture(Lit);
    m_timer->setInterval(qMax(0, m_interval));
    // start restarts a running timer, so each call begins a full lit interval.
    m_timer->start();
}

void TALed::StopBlink()
{
    delete m_timer;
    m_timer = nullptr;
}

void TALed::showPicture(Shown which)
{
    m_shown = which;
    update();
}

void TALed::tick()
{
    showPicture(m_shown == Lit ? Unlit : Lit);
    emit timer();
}

void TALed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawing into rect() scales the picture if a layout gives the widget another size.
    painter.drawImage(rect(), m_shown == Lit ? m_litPicture : m_unlitPicture);
}

void TALed::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit mouseEnter();
}

void TALed::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit mouseLeave();
}

void TALed::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
}

void TALed::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_clickArmed) {
        m_clickArmed = false;
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
}
