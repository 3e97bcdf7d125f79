#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class QTimer;

// A lamp in ten shapes that shows one colour when its value is true and
// another when false, and can blink. The pictures are recoloured at run time:
// their lamp surface takes the lit or unlit colour, and without a border the
// surface around the lamp takes the border colour.
class TALed : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor TrueColor READ trueColor WRITE setTrueColor)
    Q_PROPERTY(QColor FalseColor READ falseColor WRITE setFalseColor)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(bool Bordered READ bordered WRITE setBordered)
    Q_PROPERTY(bool Blink READ blink WRITE setBlink)
    Q_PROPERTY(TLEDStyle LEDStyle READ ledStyle WRITE setLEDStyle)
    Q_PROPERTY(int Interval READ interval WRITE setInterval)
    Q_PROPERTY(bool Value READ value WRITE setValue)

public:
    enum TLEDStyle {
        LEDSmall,
        LEDLarge,
        LEDSqSmall,
        LEDSqLarge,
        LEDVertical,
        LEDHorizontal,
        LEDUp,
        LEDDown,
        LEDRight,
        LEDLeft
    };
    Q_ENUM(TLEDStyle)

    explicit TALed(QWidget *parent = nullptr);
    ~TALed() override;

    QColor trueColor() const { return m_trueColor; }
    void setTrueColor(const QColor &color);
    QColor falseColor() const { return m_falseColor; }
    void setFalseColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    bool bordered() const { return m_bordered; }
    void setBordered(bool bordered);
    bool blink() const { return m_blink; }
    void setBlink(bool blink);
    TLEDStyle ledStyle() const { return m_ledStyle; }
    void setLEDStyle(TLEDStyle style);
    int interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool value() const { return m_value; }
    void setValue(bool value);

    bool isBlinking() const { return m_timer != nullptr; }
    bool isLitShown() const { return m_shown == Lit; }

    // The size of a style and its picture before recolouring: the lamp
    // surface pure lime (0x00FF00), and without a border everything around
    // it pure silver (0xC0C0C0).
    static QSize styleSize(TLEDStyle style);
    static QImage stylePicture(TLEDStyle style, bool bordered);

public slots:
    void StartBlink();
    void StopBlink();

signals:
    void timer();
    void mouseEnter();
    void mouseLeave();
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum Shown { Lit = 0, Unlit = 1 };

    void rebuildPictures();
    void changeColor(QColor &field, const QColor &color);
    void showPicture(Shown which);
    void tick();

    QImage m_litPicture;
    QImage m_unlitPicture;
    QTimer *m_timer = nullptr;
    QColor m_trueColor;
    QColor m_falseColor;
    QColor m_borderColor;
    bool m_bordered = true;
    bool m_blink = true;
    TLEDStyle m_ledStyle = LEDSmall;
    int m_interval = 1000;
    bool m_value = false;
    Shown m_shown = Unlit;
    bool m_clickArmed = false;
};
