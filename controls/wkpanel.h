#pragma once

// The widget kit's panels: a bevelled panel with the kit's hooks, and on top
// of it the panel that hands its painting to a paint event (base of the clock).

#include "controls/wkcontrolbase.h"

#include <QRect>

class TWkExCustomPanel : public TWkExWinControl
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(TAlignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(TBevelCut BevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(TBevelCut BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)

public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    explicit TWkExCustomPanel(QWidget *parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString &caption) { setText(caption); }
    TAlignment alignment() const { return m_alignment; }
    void setAlignment(TAlignment value);
    TBevelCut bevelInner() const { return m_bevelInner; }
    void setBevelInner(TBevelCut value);
    TBevelCut bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut value);
    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int value);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    TBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);

    // The area inside the border style's frame, where the bevels start.
    QRect ClientRect() const;

protected:
    // Background, bevels and caption; descendants draw over or instead.
    virtual void Paint(QPainter &canvas);
    void paintEvent(QPaintEvent *event) override;

private:
    void changed();

    TAlignment m_alignment = taCenter;
    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    TBorderStyle m_borderStyle = bsNone;
};

// Draws width nested one-pixel frames, top and left in topColor, bottom and
// right in bottomColor, and shrinks rect past them.
void Frame3D(QPainter &canvas, QRect &rect, const QColor &topColor, const QColor &bottomColor, int width);

class TWkCustomPanel : public TWkExCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(bool Flat READ flat WRITE setFlat)
    Q_PROPERTY(bool ParentFlat READ parentFlat WRITE setParentFlat)

public:
    explicit TWkCustomPanel(QWidget *parent = nullptr);

    bool flat() const { return !ctl3D(); }
    void setFlat(bool value) { setCtl3D(!value); }
    bool parentFlat() const { return parentCtl3D(); }
    void setParentFlat(bool value) { setParentCtl3D(value); }

signals:
    // After the panel's own painting, with the client rectangle.
    void OnPaint(QObject *sender, QPainter *canvas, const QRect &rect);

protected:
    void Paint(QPainter &canvas) override;
};
