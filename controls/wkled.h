#pragma once

// The widget kit's LED: a round lamp recoloured to ColorOn while lit and to
// ColorOff while unlit, which can blink by itself.

#include "controls/wkcontrolbase.h"

#include <QImage>

class QTimer;

class TWkCustomLED : public TWkExGraphicControl
{
    Q_OBJECT

public:
    explicit TWkCustomLED(QWidget *parent = nullptr);
    ~TWkCustomLED() override;

    QColor colorOn() const { return m_colorOn; }
    void setColorOn(const QColor &color);
    QColor colorOff() const { return m_colorOff; }
    void setColorOff(const QColor &color);
    // Lit or not; every assignment recolours and fires OnChange, even the same value.
    bool status() const { return m_status; }
    void setStatus(bool value);
    // Blinking; switching it off leaves Status as it is.
    bool active() const { return m_active; }
    void setActive(bool value);
    uint interval() const;
    void setInterval(uint value);
    // On: the control takes the picture's size.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool value);

    QSize sizeHint() const override;

    // The lamp picture with every pixel of exactly pure green turned to color.
    static QImage recolorPicture(const QImage &picture, const QColor &color);

signals:
    void OnChange();

protected:
    void ColorChanged() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void DoBlink();
    void applyAutoSize();

    QImage FImgPict;
    QImage FImgMask;
    QTimer *FTimer = nullptr;
    QColor m_colorOn{0x00, 0xFF, 0x00};
    QColor m_colorOff{0xFF, 0x00, 0x00};
    bool m_active = false;
    bool m_status = true;
    bool m_autoSize = false;
};

class TWkLED : public TWkCustomLED
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(QColor ColorOn READ colorOn WRITE setColorOn)
    Q_PROPERTY(QColor ColorOff READ colorOff WRITE setColorOff)
    Q_PROPERTY(uint Interval READ interval WRITE setInterval)
    Q_PROPERTY(bool Status READ status WRITE setStatus)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    explicit TWkLED(QWidget *parent = nullptr);
};
