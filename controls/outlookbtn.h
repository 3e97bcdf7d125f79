#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A flat button showing a picture above an optional caption, in four frame
// styles. The picture's bottom-left colour is transparent.
class TOutlookBtn : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Bitmap READ bitmap WRITE setBitmap)
    Q_PROPERTY(BStyle Style READ buttonStyle WRITE setStyle)
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    enum BStyle { bsNone, bsNormal, bsMSOffice, bsOutlook };
    Q_ENUM(BStyle)

    explicit TOutlookBtn(QWidget *parent = nullptr);

    QPixmap bitmap() const { return m_bitmap; }
    void setBitmap(const QPixmap &bitmap);
    BStyle buttonStyle() const { return m_style; }
    // Named for the form property; QWidget's own setStyle stays reachable.
    void setStyle(BStyle style);
    using QWidget::setStyle;
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }
    // Where the picture was last drawn.
    QRect glyphRect() const { return m_glyphRect; }

    // Draws bitmap at (x, y) leaving out the pixels of the transparent colour.
    static void DrawTransparentBitmap(QPainter &painter, const QPixmap &bitmap, int x, int y,
                                      const QColor &transparentColor);
    // The colour a picture treats as transparent: its bottom-left pixel.
    static QColor transparentColorOf(const QImage &image);

signals:
    void clicked();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool tracksHover() const { return m_style == bsMSOffice || m_style == bsOutlook; }

    QPixmap m_bitmap;
    QImage m_image;
    bool m_hot = false;
    bool m_pressed = false;
    BStyle m_style = bsNormal;
    QRect m_glyphRect;
    bool m_checked = false;
    QString m_caption;
    bool m_clickArmed = false;
};
