#pragma once

#include <QColor>
#include <QObject>

class TRbCustomControl;

// The two-colour pairs of a painted Rb control: the normal face and the face
// under the mouse. Each change calls Changed, which the owner answers.
class TRbCustomColors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor DefaultFrom READ defaultFrom WRITE setDefaultFrom)
    Q_PROPERTY(QColor DefaultTo READ defaultTo WRITE setDefaultTo)
    Q_PROPERTY(QColor OverFrom READ overFrom WRITE setOverFrom)
    Q_PROPERTY(QColor OverTo READ overTo WRITE setOverTo)
public:
    explicit TRbCustomColors(TRbCustomControl *owner = nullptr, QObject *parent = nullptr);

    QColor defaultFrom() const { return m_defaultFrom; }
    QColor defaultTo() const { return m_defaultTo; }
    QColor overFrom() const { return m_overFrom; }
    QColor overTo() const { return m_overTo; }
    void setDefaultFrom(const QColor &color) { store(m_defaultFrom, color); }
    void setDefaultTo(const QColor &color) { store(m_defaultTo, color); }
    void setOverFrom(const QColor &color) { store(m_overFrom, color); }
    void setOverTo(const QColor &color) { store(m_overTo, color); }

    TRbCustomControl *owner() const { return m_owner; }

    // Copies the colours into another set; a set of the richer kind copies
    // all of its own as well.
    virtual void AssignTo(TRbCustomColors *dest) const;

protected:
    virtual void Changed() {}
    void store(QColor &field, const QColor &value)
    {
        if (field == value)
            return;
        field = value;
        Changed();
    }

    TRbCustomControl *m_owner = nullptr;

private:
    QColor m_defaultFrom;
    QColor m_defaultTo;
    QColor m_overFrom;
    QColor m_overTo;
};

// The colour set of buttons: the pressed face, the hot-track caption, the
// border and the caption's shadow. A change rebuilds the owner's faces.
class TRbControlColors : public TRbCustomColors
{
    Q_OBJECT
    Q_PROPERTY(QColor ClickedFrom READ clickedFrom WRITE setClickedFrom)
    Q_PROPERTY(QColor ClickedTo READ clickedTo WRITE setClickedTo)
    Q_PROPERTY(QColor HotTrack READ hotTrack WRITE setHotTrack)
    Q_PROPERTY(QColor BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor TextShadow READ textShadow WRITE setTextShadow)
public:
    explicit TRbControlColors(TRbCustomControl *owner = nullptr, QObject *parent = nullptr);

    QColor clickedFrom() const { return m_clickedFrom; }
    QColor clickedTo() const { return m_clickedTo; }
    QColor hotTrack() const { return m_hotTrack; }
    QColor borderColor() const { return m_borderColor; }
    QColor textShadow() const { return m_textShadow; }
    void setClickedFrom(const QColor &color) { store(m_clickedFrom, color); }
    void setClickedTo(const QColor &color) { store(m_clickedTo, color); }
    void setHotTrack(const QColor &color) { store(m_hotTrack, color); }
    void setBorderColor(const QColor &color) { store(m_borderColor, color); }
    void setTextShadow(const QColor &color) { store(m_textShadow, color); }

    void AssignTo(TRbCustomColors *dest) const override;

protected:
    void Changed() override;

private:
    QColor m_clickedFrom;
    QColor m_clickedTo;
    QColor m_hotTrack;
    QColor m_borderColor;
    QColor m_textShadow;
};

// The colours of splitters, kept by the style manager.
class TRbSplitterColors : public TRbCustomColors
{
    Q_OBJECT
public:
    explicit TRbSplitterColors(TRbCustomControl *owner = nullptr, QObject *parent = nullptr);
};
