#pragma once

#include "controls/rbcustomcontrol.h"

#include <QImage>

// A container panel with rounded corners, a border, a colour outside the
// border, an optional gradient or 3x edge smoothing, and a caption at one of
// ten places. Its face is drawn once per change and copied when painting.
class TRbPanel : public TRbCustomControl
{
    Q_OBJECT
    Q_PROPERTY(int CornerWidth READ cornerWidth WRITE setCornerWidth)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor OuterColor READ outerColor WRITE setOuterColor)
    Q_PROPERTY(TRbCaptionPos CaptionPosition READ captionPosition WRITE setCaptionPosition)
    Q_PROPERTY(QColor TextShadowColor READ textShadowColor WRITE setTextShadowColor)
    Q_PROPERTY(bool Antialiased READ antialiased WRITE setAntialiased)
    Q_PROPERTY(bool Gradient READ gradient WRITE setGradient)
    Q_PROPERTY(QColor DefaultFrom READ defaultFrom WRITE setDefaultFrom)
    Q_PROPERTY(QColor DefaultTo READ defaultTo WRITE setDefaultTo)
    Q_PROPERTY(RbDrawCore::TGradientType GradientType READ gradientType WRITE setGradientType)
public:
    enum TRbCaptionPos {
        cpGroupBox,
        cpTopLeft,
        cpTopCenter,
        cpTopRight,
        cpMiddleLeft,
        cpMiddleCenter,
        cpMiddleRight,
        cpBottomLeft,
        cpBottomCenter,
        cpBottomRight
    };
    Q_ENUM(TRbCaptionPos)

    explicit TRbPanel(QWidget *parent = nullptr);

    int cornerWidth() const { return m_cornerWidth; }
    void setCornerWidth(int width);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    QColor outerColor() const { return m_outerColor; }
    void setOuterColor(const QColor &color);
    TRbCaptionPos captionPosition() const { return m_captionPosition; }
    void setCaptionPosition(TRbCaptionPos position);
    QColor textShadowColor() const { return m_textShadowColor; }
    void setTextShadowColor(const QColor &color);
    bool antialiased() const { return m_antialiased; }
    void setAntialiased(bool on);
    bool gradient() const { return m_gradient; }
    void setGradient(bool on);
    QColor defaultFrom() const { return m_defaultFrom; }
    void setDefaultFrom(const QColor &color);
    QColor defaultTo() const { return m_defaultTo; }
    void setDefaultTo(const QColor &color);
    RbDrawCore::TGradientType gradientType() const { return m_gradientType; }
    void setGradientType(RbDrawCore::TGradientType type);

    // The cached face, as painting copies it.
    QImage face() const;

    void BuildFaceBitmap() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Laid out, the panel usually takes another size before it is first
    // shown: its first face waits until it is painted or asked for.
    void Loaded() override { m_faceWaiting = true; }
    void Resized() override;
    void ColorChanged() override;
    void ParentColorChanged() override;

private:
    // Children laid out in the panel keep off its border and caption.
    void AdjustClientRect();
    int textHeight() const;

    int m_cornerWidth = 10;
    int m_borderWidth = 2;
    QColor m_borderColor;
    QColor m_outerColor;
    QImage m_face;
    bool m_faceWaiting = false;
    TRbCaptionPos m_captionPosition = cpTopLeft;
    QColor m_textShadowColor;
    bool m_antialiased = true;
    bool m_gradient = false;
    QColor m_defaultFrom;
    QColor m_defaultTo;
    RbDrawCore::TGradientType m_gradientType = RbDrawCore::gtVertical;
};
