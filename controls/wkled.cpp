/*
 * Draws a lamp from two resource bitmaps. The lamp picture is rebuilt from the green bitmap in the
 * control's colour whenever that colour changes, and Status decides whether the colour is ColorOn
 * or ColorOff. A QTimer calls DoBlink, which flips Status while Active is on. paintEvent combines
 * the mask and the picture with raster operations.
 */
#include "controls/wkled.h"

#include "controls/wkresources.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace {
const QString PictureName = QStringLiteral("WkCustomLEDGREEN");
const QString MaskName = QStringLiteral("WkCustomLEDMASK");
// Opaque pure green; recolorPicture forces alpha before comparing against it.
constexpr QRgb PureGreen = 0xFF00FF00u;
} // namespace

TWkCustomLED::TWkCustomLED(QWidget *parent) : TWkExGraphicControl(parent)
{
    // The mask is loaded once, in RGB32 for the raster operations.
    FImgMask = wkResourceBitmap(MaskName).convertToFormat(QImage::Format_RGB32);
    FTimer = new QTimer(this);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, &TWkCustomLED::DoBlink);
    resize(17, 17);
    // Status starts lit, so the lamp starts in ColorOn.
    setColor(m_colorOn);
}

TWkCustomLED::~TWkCustomLED()
{
    // Stopping and disconnecting keeps DoBlink from running once destruction starts.
    FTimer->stop();
    disconnect(FTimer, nullptr, this, nullptr);
}

void TWkCustomLED::setColorOn(const QColor &color)
{
    m_colorOn = color;
    if (m_status)
        setColor(color);
}

void TWkCustomLED::setColorOff(const QColor &color)
{
    m_colorOff = color;
    if (!m_status)
        setColor(color);
}

void TWkCustomLED::setStatus(bool value)
{
    m_status = value;
    setColor(value ? m_colorOn : m_colorOff);
    emit OnChange();
}

void TWkCustomLED::setActive(bool value)
{
    m_active = value;
    // Switching it on again while it blinks keeps the running beat.
    if (!value)
        FTimer->stop();
    else if (!FTimer->isActive())
        FTimer->start();
}

uint TWkCustomLED::interval() const
{
    return static_cast<uint>(FTimer->interval());
}

void TWkCustomLED::setInterval(uint value)
{
    // Values above INT_MAX are clamped: 4294967295 becomes 2147483647.
    const int ms = static_cast<int>(qMin<uint>(value, INT_MAX));
    if (ms != FTimer->interval())
        FTimer->setInterval(ms);
}

void TWkCustomLED::setAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    applyAutoSize();
}

void TWkCustomLED::applyAutoSize()
{
    if (m_autoSize) {
        // AutoSize pins the size to the picture; turning it off lifts both bounds.
        setFixedSize(FImgPict.size());
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

QSize TWkCustomLED::sizeHint() const
{
    // Without AutoSize the hint is the constructor's 17 x 17.
    return m_autoSize ? FImgPict.size() : QSize(17, 17);
}

void TWkCustomLED::DoBlink()
{
    // While the window is minimised the lamp keeps its state.
    if (!window()->isMinimized())
        setStatus(!m_status);
}

QImage TWkCustomLED::recolorPicture(const QImage &picture, const QColor &color)
{
    QImage result = picture.convertToFormat(QImage::Format_RGB32);
    // The replacement is forced opaque, whatever alpha the colour carries.
    const QRgb replacement = color.rgb() | 0xFF000000u;
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] | 0xFF000000u) == PureGreen)
                line[x] = replacement;
        }
    }
    return result;
}

void TWkCustomLED::ColorChanged()
{
    TWkExGraphicControl::ColorChanged();
    FImgPict = recolorPicture(wkResourceBitmap(PictureName), color());
    if (m_autoSize)
        applyAutoSize();
    update();
}

void TWkCustomLED::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture is centred in the control; the surrounding pixels are left as they were.
    const QPoint at((width() - FImgPict.width()) / 2, (height() - FImgPict.height()) / 2);
    // The mask cuts a black hole where the lamp goes; the picture, black
    // around the lamp, is then OR-ed into it, so nothing else changes.
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(at, FImgMask);
    painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter.drawImage(at, FImgPict);
}

TWkLED::TWkLED(QWidget *parent) : TWkCustomLED(parent)
{
}
