#pragma once

// The widget kit's clock: a bevelled panel showing the time as digits or as
// an analogue face with 60 dots and three hands, refreshed by a threaded
// timer, with an optional date, a 12-hour mode, a fixed time and an alarm.

#include "controls/wkpanel.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QTime>

#include <array>
#include <stdexcept>

class TWkTimer;

// A value that cannot be read as a time or date.
class EConvertError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class TWkClock : public TWkCustomPanel
{
    Q_OBJECT
    Q_PROPERTY(TShowClock ShowMode READ ShowMode WRITE setShowMode)
    Q_PROPERTY(bool TwelveHour READ TwelveHour WRITE setTwelveHour)
    Q_PROPERTY(bool LeadingZero READ LeadingZero WRITE setLeadingZero)
    Q_PROPERTY(bool ShowSeconds READ ShowSeconds WRITE setShowSeconds)
    Q_PROPERTY(bool ShowDate READ ShowDate WRITE setShowDate)
    Q_PROPERTY(QString DateFormat READ DateFormat WRITE setDateFormat)
    Q_PROPERTY(QColor DotsColor READ DotsColor WRITE setDotsColor)
    Q_PROPERTY(QColor HoursHandColor READ HoursHandColor WRITE setHoursHandColor)
    Q_PROPERTY(QColor MinutesHandColor READ MinutesHandColor WRITE setMinutesHandColor)
    Q_PROPERTY(QColor SecondsHandColor READ SecondsHandColor WRITE setSecondsHandColor)
    Q_PROPERTY(QDateTime FixedTime READ FixedTime WRITE setFixedTime)
    Q_PROPERTY(bool AlarmEnabled READ AlarmEnabled WRITE setAlarmEnabled)
    Q_PROPERTY(int AlarmHour READ AlarmHour WRITE setAlarmHour)
    Q_PROPERTY(int AlarmMinute READ AlarmMinute WRITE setAlarmMinute)
    Q_PROPERTY(int AlarmSecond READ AlarmSecond WRITE setAlarmSecond)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    enum TShowClock { scDigital, scAnalog };
    Q_ENUM(TShowClock)

    explicit TWkClock(QWidget *parent = nullptr);
    ~TWkClock() override;

    TShowClock ShowMode() const { return m_showMode; }
    void setShowMode(TShowClock value);
    bool TwelveHour() const { return m_twelveHour; }
    void setTwelveHour(bool value);
    bool LeadingZero() const { return m_leadingZero; }
    void setLeadingZero(bool value);
    bool ShowSeconds() const { return m_showSeconds; }
    void setShowSeconds(bool value);
    bool ShowDate() const { return m_showDate; }
    void setShowDate(bool value);
    QString DateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString &value);
    QColor DotsColor() const { return m_dotsColor; }
    void setDotsColor(const QColor &value);
    QColor HoursHandColor() const { return m_hoursHandColor; }
    void setHoursHandColor(const QColor &value);
    QColor MinutesHandColor() const { return m_minutesHandColor; }
    void setMinutesHandColor(const QColor &value);
    QColor SecondsHandColor() const { return m_secondsHandColor; }
    void setSecondsHandColor(const QColor &value);
    // A null value means no fixed time. Setting one stops the clock on it.
    QDateTime FixedTime() const { return m_fixedTime; }
    void setFixedTime(const QDateTime &value);
    bool AlarmEnabled() const { return m_alarmEnabled; }
    void setAlarmEnabled(bool value) { m_alarmEnabled = value; }
    // Each part replaces its share of the alarm time and re-arms it; a part
    // out of range throws EConvertError and keeps the old alarm.
    int AlarmHour() const { return m_alarmTime.hour(); }
    void setAlarmHour(int value);
    int AlarmMinute() const { return m_alarmTime.minute(); }
    void setAlarmMinute(int value);
    int AlarmSecond() const { return m_alarmTime.second(); }
    void setAlarmSecond(int value);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool value);

    // The system time while the control is enabled, else the fixed time;
    // OnGetTime may replace it.
    virtual QTime CurrentTime();
    virtual QDate CurrentDate();

    // The text the digital face shows for a time (without the date).
    QString timeText(const QTime &time) const;
    // The area the face is drawn in: the inside of the bevels, made square in
    // physical units for the analogue face.
    QRect FaceRect() const;
    int HandRadius() const;
    QPoint centre() const;
    // Where point i (0..59, clockwise from twelve) of the face lies at percent
    // of the hand radius.
    QPoint facePoint(int i, int percent = 100) const;
    TWkTimer *timer() const { return m_timer; }
    // Whether the alarm may still fire in this arming.
    bool alarmWaiting() const { return m_alarmWait; }

    // The face's 60 points on a circle of radius 8000, before any
    // correction of the screen's pixel shape.
    static const std::array<QPoint, 60> &ClockFacePoints();

signals:
    void OnAlarm(QObject *sender);
    void OnGetTime(QObject *sender, QTime &time);
    void OnGetDate(QObject *sender, QDate &date);

public slots:
    // One tick: redraws what changed, then looks at the alarm.
    void TimerExpired();

protected:
    // Pixels per 100 mm across and down the screen.
    virtual QSize screenAspect() const;
    // Pixels across the whole screen.
    virtual int screenWidth() const;

    void Paint(QPainter &canvas) override;
    void EnabledChanged() override;
    void FontChanged() override;
    void Ctl3DChanged() override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Shown
    {
        int hour = -1;
        int minute = -1;
        int second = -1;
        bool operator==(const Shown &) const = default;
    };
    Shown shownOf(const QTime &time) const;
    bool ownEnabled() const;
    void align();
    // Lays the face out again when the size changed since the last layout
    // (a hidden control gets its resize event only when shown).
    void ensureAligned() const;
    void fitDigitalFont();
    QSize dotSize() const;
    void paintAnalog(QPainter &canvas);
    void paintDigital(QPainter &canvas);
    void drawHand(QPainter &canvas, int position, int sidePercent, int tipPercent, int tailPercent,
                  const QColor &color);
    void setAlarmPart(int hour, int minute, int second);
    bool IsAlarmTime(const QTime &time) const;
    void CheckAlarm();
    void ResetAlarm();
    void refreshShown();

    TShowClock m_showMode = scDigital;
    bool m_twelveHour = false;
    bool m_leadingZero = true;
    bool m_showSeconds = true;
    bool m_showDate = false;
    QString m_dateFormat;
    QColor m_dotsColor{0, 128, 128};
    QColor m_hoursHandColor{Qt::black};
    QColor m_minutesHandColor{Qt::black};
    QColor m_secondsHandColor{Qt::black};
    QDateTime m_fixedTime;
    bool m_alarmEnabled = false;
    QTime m_alarmTime{0, 0, 0};
    bool m_autoSize = false;

    TWkTimer *m_timer = nullptr;
    Shown m_displayedTime;
    bool m_alarmWait = false;
    bool m_useFixedTime = false;
    bool m_timerFollowsEnabled = true;
    QSize m_alignedSize{-1, -1};
    QRect m_faceRect;
    int m_handRadius = 0;
    int m_centreX = 0;
    int m_centreY = 0;
    QFont m_digitalFont;
};
