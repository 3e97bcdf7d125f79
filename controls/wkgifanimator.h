#pragma once

// The widget kit's animated picture: a GIF image shown frame after frame,
// each for its own delay, with the frames' disposal and transparency, on a
// threaded timer. Its base paints a picture under a lock that guards the
// frame state against the timer's thread.

#include "controls/wkcontrolbase.h"

#include <QImage>
#include <QMutex>

#include <memory>
#include <optional>

class TWkGIFImage;
class TWkTimer;

class TWkImageControl : public TWkExGraphicControl
{
    Q_OBJECT

public:
    explicit TWkImageControl(QWidget *parent = nullptr);

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

protected:
    // Fills the control with its colour, or leaves the parent's picture
    // showing when the picture is see-through, then draws the picture.
    void PaintImage(QPainter &canvas);
    virtual void DoPaintImage(QPainter &canvas) = 0;
    virtual bool seeThrough() const { return false; }
    // Shows the picture now: painted at once on the GUI thread, asked for
    // from any other.
    void PaintNow();
    // Takes the picture's size when it should, then repaints.
    void PictureChanged();
    virtual void adjustToPicture() {}

    void paintEvent(QPaintEvent *event) override;

    QRecursiveMutex m_lock;
    bool m_drawing = false;
};

class TWkGIFAnimator : public TWkImageControl
{
    Q_OBJECT
    Q_PROPERTY(bool Animate READ Animate WRITE setAnimate)
    Q_PROPERTY(int FrameIndex READ FrameIndex WRITE setFrameIndex)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)
    Q_PROPERTY(bool Loop READ Loop WRITE setLoop)
    Q_PROPERTY(bool Center READ Center WRITE setCenter)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(bool AsyncDrawing READ AsyncDrawing WRITE setAsyncDrawing)
    Q_PROPERTY(bool Threaded READ Threaded WRITE setThreaded)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    // Where a form finds the GIF file it shows (a resource path); reading it
    // replaces the image.
    Q_PROPERTY(QString Picture READ Picture WRITE setPicture)

public:
    explicit TWkGIFAnimator(QWidget *parent = nullptr);
    ~TWkGIFAnimator() override;

    bool Animate() const { return m_animate; }
    void setAnimate(bool value);
    int FrameIndex() const { return m_frameIndex; }
    // Refused when unchanged or outside the frames.
    void setFrameIndex(int value);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool value);
    bool Loop() const { return m_loop; }
    void setLoop(bool value) { m_loop = value; }
    bool Center() const { return m_center; }
    void setCenter(bool value);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool value);
    bool AsyncDrawing() const { return m_asyncDrawing; }
    void setAsyncDrawing(bool value);
    bool Threaded() const;
    void setThreaded(bool value);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value);
    QString Picture() const { return m_picture; }
    // An unreadable or damaged file leaves the control empty.
    void setPicture(const QString &path);

    TWkGIFImage *Image() const { return m_image.get(); }
    // Copies the image.
    void setImage(const TWkGIFImage *image);
    TWkTimer *timer() const { return m_timer.get(); }

    // How long the current frame stays, in ms: its delay within 50..10000,
    // or 0 when there is nothing to animate.
    unsigned FrameDelay() const;
    // The picture of frame index as it shows after the frames before it,
    // and the colour that stands for "see-through" in it, if any.
    QImage GetFrameBitmap(int index, std::optional<QRgb> &transColor);

    QSize sizeHint() const override;

public slots:
    // One step of the animation: the next frame, shown for its delay.
    void TimerExpired();

signals:
    void OnStart();
    void OnStop();
    void OnChange();
    void OnFrameChanged();

protected:
    void DoPaintImage(QPainter &canvas) override;
    bool seeThrough() const override;
    void adjustToPicture() override;

private:
    void ImageChanged();
    void dropCache();
    QRgb backgroundOf(std::optional<QRgb> &transColor) const;

    std::unique_ptr<TWkGIFImage> m_image;
    std::unique_ptr<TWkTimer> m_timer;
    bool m_animate = false;
    int m_frameIndex = 0;
    bool m_stretch = false;
    bool m_loop = true;
    bool m_center = false;
    bool m_transparent = true;
    bool m_asyncDrawing = false;
    bool m_autoSize = true;
    QString m_picture;
    QImage m_cache;
    int m_cacheIndex = -1;
    std::optional<QRgb> m_cacheTransColor;
    QRgb m_cacheBrush = 0;
};
