/*
 * Shows an animated GIF. The timer, which may run on a worker thread, calls TimerExpired: it
 * advances m_frameIndex under m_lock and then asks for a paint. paintEvent takes the same lock and
 * goes through PaintImage to DoPaintImage, which builds the frame with GetFrameBitmap.
 * GetFrameBitmap keeps the last composed frame in m_cache, so the next frame only has to apply the
 * previous frame's disposal and draw itself; any other frame is replayed from the last frame that
 * covers the whole screen. An OnChange from the image drops that cache and takes the image's frame
 * index.
 */
#include "controls/wkgifanimator.h"

#include "controls/wktimer.h"
#include "imageformats/wkgifimage.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QThread>

namespace {
// FrameDelay clamps every frame delay into this range, in ms. MaxScreenPixels caps the composed
// screen: 4096 x 4096 is exactly 16,777,216 pixels and passes, while 4097 x 4096 is refused.
constexpr unsigned ShortestDelay = 50;
constexpr unsigned LongestDelay = 10000;
constexpr qint64 MaxScreenPixels = qint64(16) * 1024 * 1024;

// The background used when the image has no colour of its own, or is not transparent.
QRgb windowColour()
{
    return QGuiApplication::palette().color(QPalette::Base).rgb();
}

// Compares RGB only, ignoring the alpha byte: 0xFF112233 and 0x00112233 count as the same colour.
bool sameColour(QRgb a, QRgb b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}
} // namespace

// --- Image control --------------------------------------------------------

TWkImageControl::TWkImageControl(QWidget *parent) : TWkExGraphicControl(parent)
{
    resize(105, 105);
}

void TWkImageControl::PaintImage(QPainter &canvas)
{
    // Qt composes every widget over its parent: a see-through picture
    // simply leaves the parent's pixels where it draws nothing.
    if (!seeThrough())
        canvas.fillRect(rect(), color());
    // DoPaintImage runs only while m_drawing is set, and paintEvent sets it around this call.
    if (m_drawing)
        DoPaintImage(canvas);
}

void TWkImageControl::PaintNow()
{
    // On the GUI thread the picture is painted synchronously. From the timer's worker a queued
    // update is posted instead, to be painted on the widget's own thread.
    if (QThread::currentThread() == thread())
        repaint();
    else
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

void TWkImageControl::PictureChanged()
{
    adjustToPicture();
    update();
}

void TWkImageControl::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    // The recursive mutex guards the frame state against the timer thread; GetFrameBitmap locks it
    // again inside this paint.
    QMutexLocker locker(&m_lock);
    // m_drawing is saved and restored, so a value set by TimerExpired survives the paint.
    const bool drawing = m_drawing;
    m_drawing = true;
    PaintImage(canvas);
    m_drawing = drawing;
}

// --- Animator ---------------------------------------------------------------

TWkGIFAnimator::TWkGIFAnimator(QWidget *parent)
    : TWkImageControl(parent), m_image(std::make_unique<TWkGIFImage>()), m_timer(std::make_unique<TWkTimer>())
{
    // The timer stays off until setAnimate(true) installs its handler.
    m_timer->setEnabled(false);
    connect(m_image.get(), &TWkGraphic::OnChange, this, [this] { ImageChanged(); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

TWkGIFAnimator::~TWkGIFAnimator()
{
    // Signals are cut first, so the OnStop that setAnimate(false) may emit reaches no handler
    // while the control is being destroyed.
    disconnect(this, nullptr, nullptr, nullptr);
    // The worker may be in a step: it must be gone before the frames are.
    setAnimate(false);
    // The timer goes before the image. The image is disconnected before it is freed, so its
    // OnChange can no longer reach ImageChanged.
    m_timer.reset();
    m_image->disconnect(this);
    m_image.reset();
}

void TWkGIFAnimator::setAnimate(bool value)
{
    if (value) {
        m_timer->setOnTimer([this](TWkTimer *) { TimerExpired(); });
        m_timer->setInterval(FrameDelay());
        m_timer->setEnabled(true);
        // Animate reads back the timer's state rather than assuming the enable took effect.
        m_animate = m_timer->Enabled();
        emit OnStart();
    } else {
        if (m_timer) {
            m_timer->setEnabled(false);
            m_timer->setOnTimer({});
        }
        // OnStop fires only on a real stop, but the picture is repainted either way.
        const bool was = m_animate;
        m_animate = false;
        if (was)
            emit OnStop();
        PictureChanged();
    }
}

void TWkGIFAnimator::setFrameIndex(int value)
{
    // With an empty image Count is 0, so every index is refused.
    if (value == m_frameIndex || value < 0 || value >= m_image->Count())
        return;
    {
        // The lock keeps a timer step from advancing the frame in the middle of the change; the
        // interval is reset to the new frame's delay.
        QMutexLocker locker(&m_lock);
        m_frameIndex = value;
        m_timer->setInterval(FrameDelay());
    }
    emit OnFrameChanged();
    PictureChanged();
}

void TWkGIFAnimator::setStretch(bool value)
{
    if (value == m_stretch)
        return;
    QMutexLocker locker(&m_lock);
    m_stretch = value;
    PictureChanged();
}

void TWkGIFAnimator::setCenter(bool value)
{
    if (value == m_center)
        return;
    QMutexLocker locker(&m_lock);
    m_center = value;
    PictureChanged();
}

void TWkGIFAnimator::setTransparent(bool value)
{
    if (value == m_transparent)
        return;
    QMutexLocker locker(&m_lock);
    m_transparent = value;
    PictureChanged();
}

void TWkGIFAnimator::setAsyncDrawing(bool value)
{
    QMutexLocker locker(&m_lock);
    m_timer->setSyncEvent(!value);
    m_asyncDrawing = value;
}

bool TWkGIFAnimator::Threaded() const
{
    return m_timer->Threaded();
}

void TWkGIFAnimator::setThreaded(bool value)
{
    m_timer->setThreaded(value);
}

void TWkGIFAnimator::setAutoSize(bool value)
{
    if (value == m_autoSize)
        return;
    m_autoSize = value;
    PictureChanged();
}

void TWkGIFAnimator::setPicture(const QString &path)
{
    m_picture = path;
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw EReadError();
        m_image->LoadFromStream(file.readAll());
    } catch (const EWkGraphicError &) {
        // A form being built has nobody to tell: the control stays empty.
        m_image->Assign(static_cast<const TWkGIFImage *>(nullptr));
    }
}

void TWkGIFAnimator::setImage(const TWkGIFImage *image)
{
    m_image->Assign(image);
}

unsigned TWkGIFAnimator::FrameDelay() const
{
    // Fewer than two frames means nothing to animate, so 0. A frame delay of 10 becomes 50, and
    // 20000 becomes 10000.
    if (m_frameIndex < 0 || m_frameIndex >= m_image->Count() || m_image->Count() < 2)
        return 0;
    return qBound(ShortestDelay, unsigned(m_image->Frames(m_frameIndex).FAnimateInterval), LongestDelay);
}

void TWkGIFAnimator::ImageChanged()
{
    {
        QMutexLocker locker(&m_lock);
        // The cached composition belongs to the old frames, so it is dropped, and the frame index
        // is taken from the image.
        dropCache();
        m_frameIndex = m_image->FrameIndex();
        if (m_frameIndex >= 0 && m_frameIndex < m_image->Count())
            m_timer->setInterval(FrameDelay());
    }
    PictureChanged();
    emit OnChange();
}

void TWkGIFAnimator::dropCache()
{
    m_cache = QImage();
    m_cacheIndex = -1;
    m_cacheTransColor.reset();
}

void TWkGIFAnimator::TimerExpired()
{
    // A step is skipped while the control is hidden, has one frame or has no parent; the timer
    // keeps running, so steps resume later.
    if (!isVisible() || m_image->Count() < 2 || !parentWidget())
        return;
    bool stop = false;
    {
        QMutexLocker locker(&m_lock);
        // Wraps around: with 3 frames, 2 becomes 0.
        m_frameIndex = m_frameIndex >= m_image->Count() - 1 ? 0 : m_frameIndex + 1;
        m_drawing = true;
    }
    // Handlers and painting run without the lock: a worker holding it while
    // it waits for the GUI thread would wait for ever on a paint.
    if (m_asyncDrawing)
        m_timer->Synchronize([this] { emit OnFrameChanged(); });
    else
        emit OnFrameChanged();
    PaintNow();
    {
        QMutexLocker locker(&m_lock);
        m_drawing = false;
        if (m_frameIndex >= 0 && m_frameIndex < m_image->Count())
            m_timer->setInterval(FrameDelay());
        // Without Loop the animation stops once it wraps: 0, 1, 2, 0, then stop, showing frame 0.
        stop = !m_loop && m_frameIndex == 0;
    }
    if (stop) {
        // setAnimate touches the widget, so from the worker it goes through Synchronize.
        if (m_asyncDrawing)
            m_timer->Synchronize([this] { setAnimate(false); });
        else
            setAnimate(false);
    }
}

QRgb TWkGIFAnimator::backgroundOf(std::optional<QRgb> &transColor) const
{
    // A frame's transparent key becomes both the key and the brush, so the background pixels can
    // be keyed out later. Otherwise the image's background colour is used when the image is
    // transparent, and the window colour in every other case.
    const int current = m_image->FrameIndex();
    if (current >= 0 && current < m_image->Count()) {
        if (const auto key = m_image->Frames(current).FTransparentColor) {
            transColor = *key;
            return *key;
        }
    }
    if (const auto background = m_image->BackgroundColor())
        return m_image->GetTransparent() ? *background : windowColour();
    return windowColour();
}

QImage TWkGIFAnimator::GetFrameBitmap(int index, std::optional<QRgb> &transColor)
{
    QMutexLocker locker(&m_lock);
    // An empty image gives a null picture. The index is clamped, so -5 becomes 0.
    const int count = m_image->Count();
    if (count == 0)
        return {};
    index = qBound(0, index, count - 1);
    const auto fill = [](QImage &image, const QRect &area, QRgb colour) {
        QPainter painter(&image);
        painter.fillRect(area, QColor(colour));
    };
    const auto frameRect = [this](int i) {
        TWkGIFFrame &frame = m_image->Frames(i);
        return QRect(frame.FOrigin, QSize(frame.Width(), frame.Height()));
    };
    const auto drawFrame = [this](QImage &image, int i) {
        TWkGIFFrame &frame = m_image->Frames(i);
        QPainter painter(&image);
        frame.Draw(painter, QRect(frame.FOrigin, QSize(frame.Width(), frame.Height())), true);
    };

    // A frame that fails to decode leaves no cache to build on.
    const int cached = m_cacheIndex;
    m_cacheIndex = -1;
    // The cache can be reused only when it holds frame index-1 and that frame is not restored to
    // the picture before it. For example, index 5 with frame 4 cached.
    const bool incremental =
        index >= 1 && cached == index - 1 && !m_cache.isNull() && m_image->Frames(index - 1).FDisposal != fdToPrevious;
    if (incremental) {
        transColor = m_cacheTransColor;
        // A to-background frame is cleared with the brush the cache was filled with.
        if (m_image->Frames(index - 1).FDisposal == fdToBackground)
            fill(m_cache, frameRect(index - 1), m_cacheBrush);
    } else {
        transColor.reset();
        const QRgb brush = backgroundOf(transColor);
        const int width = qMax(1, m_image->ScreenWidth()), height = qMax(1, m_image->ScreenHeight());
        // A file may claim a logical screen of 65535 x 65535 for one small
        // frame: such a screen is not composed at all.
        if (!Wk::sizeAcceptable(width, height) || qint64(width) * height > MaxScreenPixels)
            return {};
        m_cache = QImage(width, height, QImage::Format_RGB32);
        m_cache.fill(brush);
        m_cacheBrush = brush;
        const QSize screen(m_image->ScreenWidth(), m_image->ScreenHeight());
        // The replay starts at the last frame that hides all before it.
        int start = 0;
        // Searches backwards for a frame that covers the whole screen and is opaque, or that is
        // disposed to background before the target. With index 7 and frame 4 full-screen and
        // opaque, frames 4 to 6 are replayed.
        for (int s = index; s >= 1; --s) {
            TWkGIFFrame &frame = m_image->Frames(s);
            if (QSize(frame.Width(), frame.Height()) == screen &&
                (!frame.FTransparentColor || (frame.FDisposal == fdToBackground && s < index))) {
                start = s;
                break;
            }
        }
        for (int i = start; i < index; ++i) {
            switch (m_image->Frames(i).FDisposal) {
            case fdNone:
            case fdKeep:
                drawFrame(m_cache, i);
                break;
            // The start frame's area is already background after the fill. A later to-background
            // frame leaves its rectangle as background, and a to-previous frame leaves the screen
            // as it was before it.
            case fdToBackground:
                if (i != start)
                    fill(m_cache, frameRect(i), brush);
                break;
            case fdToPrevious:
                break;
            }
        }
    }
    // The target frame goes on top. Its disposal applies only when the next frame builds on the
    // cache.
    drawFrame(m_cache, index);
    m_cacheIndex = index;
    m_cacheTransColor = transColor;
    return m_cache;
}

bool TWkGIFAnimator::seeThrough() const
{
    // An empty or transparent image lets PaintImage skip its colour fill.
    return m_image->isEmpty() || m_image->GetTransparent();
}

void TWkGIFAnimator::DoPaintImage(QPainter &canvas)
{
    if (m_image->isEmpty() || m_image->ScreenWidth() < 1 || m_image->ScreenHeight() < 1)
        return;
    std::optional<QRgb> transColor;
    QImage picture;
    try {
        picture = GetFrameBitmap(m_frameIndex, transColor);
    } catch (const EWkGraphicError &) {
        // A frame that cannot be decoded shows nothing.
        return;
    }
    if (picture.isNull())
        return;
    // By default the picture is drawn at the top left at its natural size. Stretch wins over
    // Center. With Center, a 60-pixel picture in a 100-pixel control starts at 20, and a picture
    // wider than the control gets a negative offset.
    QRect target(QPoint(0, 0), picture.size());
    if (m_stretch)
        target = rect();
    else if (m_center)
        target.moveTo((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    // Pixels matching the key, ignoring alpha, become fully transparent, but only when the frame
    // has a key and Transparent is on.
    if (transColor && m_transparent) {
        QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < keyed.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if (sameColour(line[x], *transColor))
                    line[x] = 0;
        }
        picture = keyed;
    }
    canvas.drawImage(target, picture);
}

void TWkGIFAnimator::adjustToPicture()
{
    // updateGeometry makes layouts read sizeHint again, which follows the screen size under
    // AutoSize.
    updateGeometry();
    if (m_autoSize && !m_image->isEmpty() && m_image->ScreenWidth() > 0 && m_image->ScreenHeight() > 0)
        resize(m_image->ScreenWidth(), m_image->ScreenHeight());
}

QSize TWkGIFAnimator::sizeHint() const
{
    if (m_autoSize && !m_image->isEmpty() && m_image->ScreenWidth() > 0 && m_image->ScreenHeight() > 0)
        return QSize(m_image->ScreenWidth(), m_image->ScreenHeight());
    return size();
}
