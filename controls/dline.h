/*
 * Declares a widget that draws an etched line along its centre. Its properties set the line's
 * direction and where the white line lies, and its signals report clicks and raw mouse events.
 */
#pragma once

#include <QWidget>

// An etched rule: a grey line with a white one beside it, horizontal or
// vertical, centred in the control.
class TDLine : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(TDLineDirection Direction READ direction WRITE setDirection)
    Q_PROPERTY(TDLineRailStyle RailStyle READ railStyle WRITE setRailStyle)

public:
    enum TDLineDirection { drHoriz, drVert };
    Q_ENUM(TDLineDirection)
    enum TDLineRailStyle { stNone, stSunken, stSunkenPlus, stRaised, stRaisedPlus };
    Q_ENUM(TDLineRailStyle)

    explicit TDLine(QWidget *parent = nullptr);

    TDLineDirection direction() const { return m_direction; }
    void setDirection(TDLineDirection direction);
    TDLineRailStyle railStyle() const { return m_railStyle; }
    void setRailStyle(TDLineRailStyle style);

signals:
    // Emitted after mouseUp, for a left press whose release lands inside the control.
    void clicked();
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    // Carries the set of buttons held, where mouseDown and mouseUp carry the one button that
    // changed.
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TDLineDirection m_direction = drHoriz;
    TDLineRailStyle m_railStyle = stSunken;
    // Set by a left press, cleared by the left release that follows.
    bool m_clickArmed = false;
};
