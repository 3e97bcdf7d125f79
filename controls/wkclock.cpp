/*
 * Draws a panel clock, analog or digital, and raises an alarm signal. A timer calls TimerExpired,
 * which repaints only when the shown hour-of-twelve, minute or second differs from what the last
 * paint stored, and then checks the alarm. Every read of the time goes through CurrentTime, which
 * uses a fixed time while the clock itself is disabled and lets OnGetTime handlers see the value.
 * align derives the face rectangle, hand radius and centre from the widget size and the screen's
 * pixel aspect. The accessors rerun align lazily whenever the size has changed since it last ran.
 */
#include "controls/wkclock.h"

#include "controls/wktimer.h"
#include "controls/wkutils.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {
constexpr unsigned tickInterval = 450;
// The radius the face table is built at. facePoint scales each entry by handRadius/faceRadius, so
// a large value keeps rounding small.
constexpr int faceRadius = 8000;

QString invalidTimeText(int hour, int minute, int second)
{
    return QStringLiteral("« %1:%2:%3 » n'est pas une heure correcte")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

// The frame above a 3-D hour dot: each non-zero channel raised by 127, or the
// highlight colour when a channel is already at its top.
QColor lighterDot(const QColor &color, const QColor &highlight)
{
    const int channels[3] = {color.red(), color.green(), color.blue()};
    int out[3];
    for (int i = 0; i < 3; ++i) {
        if (channels[i] == 255)
            return highlight;
        // A zero channel stays zero, so a pure colour brightens without drifting to grey. For
        // example, (128, 0, 0) becomes (255, 0, 0).
        out[i] = channels[i] == 0 ? 0 : qMin(255, channels[i] + 127);
    }
    return QColor(out[0], out[1], out[2]);
}
} // namespace

const std::array<QPoint, 60> &TWkClock::ClockFacePoints()
{
    // Built once on first use. Entry i lies i*6 degrees clockwise from twelve o'clock, with y
    // pointing down; entry 15 is (8000, 0) and entry 30 is (0, 8000).
    static const std::array<QPoint, 60> points = [] {
        std::array<QPoint, 60> table;
        for (int i = 0; i < 60; ++i) {
            const double angle = i * 6.0 * M_PI / 180.0;
            table[i] =
                QPoint(int(std::lround(faceRadius * std::sin(angle))), int(std::lround(-faceRadius * std::cos(angle))));
        }
        return table;
    }();
    return points;
}

TWkClock::TWkClock(QWidget *parent) : TWkCustomPanel(parent)
{
    m_dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    setBevelInner(bvLowered);
    setBevelOuter(bvRaised);
    setCaption(timeText(QTime::currentTime()));
    m_timer = new TWkTimer(this);
    m_timer->setInterval(tickInterval);
    m_timer->setOnTimer([this](TWkTimer *) { TimerExpired(); });
    ResetAlarm();
    align();
}

TWkClock::~TWkClock()
{
    // The timer goes first, so that no tick reaches a half-destroyed clock.
    delete m_timer;
    m_timer = nullptr;
}

QSize TWkClock::screenAspect() const
{
    const QScreen *s = screen();
    if (!s)
        return {100, 100};
    // Physical dots per inch become hundredths of dots per millimetre; only the x:y ratio matters.
    // For example, 96 by 96 dpi gives 378 by 378, a 1:1 aspect.
    const int x = int(std::lround(s->physicalDotsPerInchX() * 100.0 / 25.4));
    const int y = int(std::lround(s->physicalDotsPerInchY() * 100.0 / 25.4));
    // A screen reporting no physical size falls back to square pixels.
    if (x <= 0 || y <= 0)
        return {100, 100};
    return {x, y};
}

int TWkClock::screenWidth() const
{
    const QScreen *s = screen();
    // Falls back to 1024 pixels when there is no screen or its width is not positive, so dotSize
    // never divides by zero.
    return s && s->geometry().width() > 0 ? s->geometry().width() : 1024;
}

bool TWkClock::ownEnabled() const
{
    // WA_ForceDisabled is set only by disabling this widget itself, so a clock disabled only
    // through its parent still runs live.
    return !testAttribute(Qt::WA_ForceDisabled);
}

QTime TWkClock::CurrentTime()
{
    // The fixed time is used only while the clock itself is disabled and the fixed time is valid.
    QTime time = ownEnabled() || !m_fixedTime.isValid() ? QTime::currentTime() : m_fixedTime.time();
    emit OnGetTime(this, time);
    return time;
}

QDate TWkClock::CurrentDate()
{
    QDate date = QDate::currentDate();
    emit OnGetDate(this, date);
    return date;
}

QString TWkClock::timeText(const QTime &time) const
{
    int hour = time.hour();
    // 13 to 23 become 1 to 11, and 0 becomes 12; 12 stays 12. AM or PM below is still chosen from
    // the 24-hour value.
    if (m_twelveHour) {
        if (hour > 12)
            hour -= 12;
        else if (hour == 0)
            hour = 12;
    }
    QString text = m_leadingZero ? QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) : QString::number(hour);
    text += QStringLiteral(":%1").arg(time.minute(), 2, 10, QLatin1Char('0'));
    if (m_showSeconds)
        text += QStringLiteral(":%1").arg(time.second(), 2, 10, QLatin1Char('0'));
    if (m_twelveHour)
        text += QLatin1Char(' ') + (time.hour() < 12 ? QLocale().amText() : QLocale().pmText());
    return text;
}

TWkClock::Shown TWkClock::shownOf(const QTime &time) const
{
    // The analog face cannot tell 3 from 15, so hours are compared modulo 12.
    return {time.hour() % 12, time.minute(), time.second()};
}

void TWkClock::refreshShown()
{
    m_displayedTime = shownOf(CurrentTime());
}

// Each generated setter does nothing on an equal value. Settings that change the digital text
// width (twelve-hour, seconds) also rerun align, which refits the font, but only under auto-size.
#define PM_CLOCK_SETTER(name, member, type, realign)                                                                   \
    void TWkClock::set##name(type value)                                                                               \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        if ((realign) && m_autoSize)                                                                                   \
            align();                                                                                                   \
        update();                                                                                                      \
    }

PM_CLOCK_SETTER(ShowMode, m_showMode, TShowClock, false)
PM_CLOCK_SETTER(TwelveHour, m_twelveHour, bool, true)
PM_CLOCK_SETTER(LeadingZero, m_leadingZero, bool, false)
PM_CLOCK_SETTER(ShowSeconds, m_showSeconds, bool, true)
PM_CLOCK_SETTER(ShowDate, m_showDate, bool, false)
PM_CLOCK_SETTER(DateFormat, m_dateFormat, const QString &, false)
PM_CLOCK_SETTER(DotsColor, m_dotsColor, const QColor &, false)
PM_CLOCK_SETTER(HoursHandColor, m_hoursHandColor, const QColor &, false)
PM_CLOCK_SETTER(MinutesHandColor, m_minutesHandColor, const QColor &, false)
PM_CLOCK_SETTER(SecondsHandColor, m_secondsHandColor, const QColor &, false)
#undef PM_CLOCK_SETTER

void TWkClock::setAutoSize(bool value)
{
    m_autoSize = value;
    // Turning auto-size off keeps the current font size and layout; only turning it on realigns.
    if (value) {
        update();
        align();
    }
}

void TWkClock::setFixedTime(const QDateTime &value)
{
    if (value == m_fixedTime)
        return;
    m_fixedTime = value;
    // An invalid date-time clears the fixed-time flag, so CurrentTime falls back to the live
    // clock.
    m_useFixedTime = value.isValid();
    // Stopping the clock goes with a fixed time, so the fixed time shows until the clock is
    // enabled again.
    setEnabled(false);
    refreshShown();
    update();
}

void TWkClock::EnabledChanged()
{
    TWkCustomPanel::EnabledChanged();
    const bool enabled = ownEnabled();
    // The timer runs exactly while the clock itself is enabled.
    if (m_timer && m_timer->Enabled() != enabled)
        m_timer->setEnabled(enabled);
    // Disabling without a fixed time freezes the clock at the moment it was disabled.
    if (!enabled && !m_useFixedTime)
        setFixedTime(QDateTime::currentDateTime());
    refreshShown();
    update();
}

void TWkClock::FontChanged()
{
    TWkCustomPanel::FontChanged();
    update();
    if (m_autoSize)
        align();
}

void TWkClock::Ctl3DChanged()
{
    TWkCustomPanel::Ctl3DChanged();
    if (m_showMode == scAnalog)
        update();
}

bool TWkClock::event(QEvent *event)
{
    // A change of the regional settings changes the AM/PM texts and the
    // date format's outcome.
    if (event->type() == QEvent::LocaleChange) {
        update();
        if (m_autoSize)
            align();
    }
    return TWkCustomPanel::event(event);
}

void TWkClock::resizeEvent(QResizeEvent *event)
{
    TWkCustomPanel::resizeEvent(event);
    align();
}

void TWkClock::ensureAligned() const
{
    // The layout is stale whenever the size differs from the one align last saw. The const
    // accessors then realign the object in place before answering.
    if (m_alignedSize != size())
        const_cast<TWkClock *>(this)->align();
}

QRect TWkClock::FaceRect() const
{
    ensureAligned();
    return m_faceRect;
}

int TWkClock::HandRadius() const
{
    ensureAligned();
    return m_handRadius;
}

QPoint TWkClock::centre() const
{
    ensureAligned();
    return {m_centreX, m_centreY};
}

void TWkClock::align()
{
    m_alignedSize = size();
    // The face is the client area less the border, any non-empty bevel, and one more pixel on each
    // side.
    QRect face = ClientRect();
    int shrink = borderWidth() + 1;
    if (bevelInner() != bvNone)
        shrink += bevelWidth();
    if (bevelOuter() != bvNone)
        shrink += bevelWidth();
    face.adjust(shrink, shrink, -shrink, -shrink);
    const QSize aspect = screenAspect();
    const int w = qMax(0, face.width());
    const int h = qMax(0, face.height());
    // The face is fitted into the space at the screen's aspect and centred along the spare axis.
    // For example, 100 by 60 at 1:1 becomes 60 by 60, shifted 20 pixels right.
    if (w <= h * aspect.width() / aspect.height()) {
        const int newH = w * aspect.height() / aspect.width();
        face = QRect(face.left(), face.top() + (h - newH) / 2, w, newH);
    } else {
        const int newW = h * aspect.width() / aspect.height();
        face = QRect(face.left() + (w - newW) / 2, face.top(), newW, h);
    }
    m_faceRect = face;
    const QSize dot = dotSize();
    const QRect inner = face.adjusted(dot.width() / 2, dot.height() / 2, -(dot.width() / 2), -(dot.height() / 2));
    // The hands reach the middle of the hour dots, half a dot inside the face edge.
    m_handRadius = qMax(0, inner.width() / 2);
    m_centreX = face.left() + face.width() / 2;
    m_centreY = face.top() + face.height() / 2;
    if (m_autoSize)
        fitDigitalFont();
}

void TWkClock::fitDigitalFont()
{
    QRect area = ClientRect();
    // Leaves 2 pixels top and bottom and 15 pixels each side.
    const int height = qMax(1, area.height() - 4);
    const int width = qMax(1, area.width() - 30);
    // Five cells stand for "hh:mm". The seconds add three cells for ":ss", and twelve-hour mode
    // adds a space and the longer of the AM and PM texts.
    QString sample = QStringLiteral("88888");
    if (m_showSeconds)
        sample += QStringLiteral("888");
    if (m_twelveHour) {
        const QString am = QLocale().amText(), pm = QLocale().pmText();
        sample += QLatin1Char(' ') + (am.size() >= pm.size() ? am : pm);
    }
    QFont probe = font();
    // The sample is measured at 1000 pixels and the size is scaled down linearly. For example,
    // height 50 caps it at 40; width 200 and sample width 4000 give 50; so 40 is used.
    probe.setPixelSize(1000);
    const int sampleWidth = qMax(1, QFontMetrics(probe).horizontalAdvance(sample));
    m_digitalFont = font();
    m_digitalFont.setPixelSize(qMax(1, qMin(height * 4 / 5, int(qint64(1000) * width / sampleWidth))));
}

QSize TWkClock::dotSize() const
{
    const QSize aspect = screenAspect();
    // Dots scale with the face's share of the screen width, at least 2 pixels wide. For example, a
    // 200-pixel face on a 1000-pixel screen gives 5. The height follows the pixel aspect.
    const int dotW = qMax(2, m_faceRect.width() * 25 / qMax(1, screenWidth()));
    return {dotW, qMax(1, dotW * aspect.height() / aspect.width())};
}

QPoint TWkClock::facePoint(int i, int percent) const
{
    ensureAligned();
    // Any index is folded into 0 to 59, so -1 becomes 59 and 75 becomes 15.
    const QPoint p = ClockFacePoints()[((i % 60) + 60) % 60];
    const QSize aspect = screenAspect();
    // The table is made for square pixels; a screen whose pixels are not
    // square gets its heights corrected, so the face stays round.
    const qint64 y = qint64(p.y()) * aspect.height() / aspect.width();
    // percent is a share of the hand radius: 100 reaches the hour dots and 80 stops short of them.
    const qint64 radius = qint64(m_handRadius) * percent / 100;
    return {int(qint64(p.x()) * radius / faceRadius) + m_centreX, int(y * radius / faceRadius) + m_centreY};
}

void TWkClock::Paint(QPainter &canvas)
{
    // The bevels and border may have changed since the last layout.
    align();
    const QPalette &pal = palette();
    QRect area = ClientRect();
    // Each bevel style picks its edge colours; bvSpace draws a band in the panel colour.
    const auto bevel = [&](TBevelCut cut) {
        if (cut == bvLowered)
            Frame3D(canvas, area, pal.color(QPalette::Dark), pal.color(QPalette::Light), bevelWidth());
        else if (cut == bvRaised)
            Frame3D(canvas, area, pal.color(QPalette::Light), pal.color(QPalette::Dark), bevelWidth());
        else if (cut == bvSpace)
            Frame3D(canvas, area, color(), color(), bevelWidth());
    };
    // Drawn in this order: outer bevel, border in the panel colour, inner bevel, then the area
    // fill.
    bevel(bevelOuter());
    Frame3D(canvas, area, color(), color(), borderWidth());
    bevel(bevelInner());
    canvas.fillRect(area, color());
    if (m_showMode == scAnalog)
        paintAnalog(canvas);
    else
        paintDigital(canvas);
}

void TWkClock::drawHand(QPainter &canvas, int position, int sidePercent, int tipPercent, int tailPercent,
                        const QColor &handColor)
{
    // The hand is a four-sided outline. The sides lie a quarter-turn from the hand's direction,
    // mirrored through the centre, with the tip forward and the tail pointing back from the
    // centre.
    const QPoint side = facePoint(position + 15, sidePercent);
    const QPoint otherSide = QPoint(2 * m_centreX, 2 * m_centreY) - side;
    const QPoint tip = facePoint(position, tipPercent);
    const QPoint tail = facePoint(position + 30, tailPercent);
    canvas.setPen(handColor);
    canvas.drawLine(side, tip);
    canvas.drawLine(tip, otherSide);
    canvas.drawLine(otherSide, tail);
    canvas.drawLine(tail, side);
}

void TWkClock::paintAnalog(QPainter &canvas)
{
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    const QRect face = m_faceRect;
    canvas.fillRect(face, color());
    const QSize dot = dotSize();
    const int dotW = dot.width(), dotH = dot.height();

    const QPalette &pal = palette();
    const QColor fontColor = pal.color(QPalette::WindowText);
    const bool bigDots = dotW >= 3 && dotH >= 2;
    const bool look3D = ctl3D();
    for (int i = 0; i < 60; ++i) {
        const QPoint p = facePoint(i);
        // Every fifth mark is an hour dot. Minute marks are drawn only when dots are large enough,
        // so a tiny face shows just the twelve dots.
        if (i % 5 == 0) {
            QRect dot(p.x() - dotW / 2, p.y() - dotH / 2, dotW, dotH);
            if (look3D && bigDots) {
                canvas.fillRect(dot, m_dotsColor);
                Frame3D(canvas, dot, lighterDot(m_dotsColor, pal.color(QPalette::Light)), pal.color(QPalette::Shadow),
                        1);
            } else {
                canvas.fillRect(dot, fontColor);
            }
        } else if (bigDots) {
            if (look3D) {
                // A 2-by-2 dark square up-left, a light one down-right, and a centre pixel in the
                // face colour make a small dimple.
                canvas.fillRect(QRect(p.x() - 1, p.y() - 1, 2, 2), pal.color(QPalette::Dark));
                canvas.fillRect(QRect(p.x(), p.y(), 2, 2), pal.color(QPalette::Light));
                canvas.fillRect(QRect(p.x(), p.y(), 1, 1), color());
            } else {
                canvas.fillRect(QRect(p.x(), p.y(), 1, 1), fontColor);
            }
        }
    }
    const QTime now = CurrentTime();
    m_displayedTime = shownOf(now);
    // The hour hand moves one mark every 12 minutes. For example, 3:36 gives 15 + 3 = 18.
    drawHand(canvas, (now.hour() % 12) * 5 + now.minute() / 12, 7, 60, 15, m_hoursHandColor);
    drawHand(canvas, now.minute(), 5, 80, 20, m_minutesHandColor);
    if (m_showSeconds) {
        canvas.setPen(m_secondsHandColor);
        canvas.drawLine(QPoint(m_centreX, m_centreY), facePoint(now.second(), 80));
    }
    canvas.restore();
}

void TWkClock::paintDigital(QPainter &canvas)
{
    const QTime now = CurrentTime();
    m_displayedTime = shownOf(now);
    const QString digits = timeText(now);
    canvas.save();
    canvas.setFont(m_autoSize ? m_digitalFont : font());
    canvas.setPen(palette().color(QPalette::WindowText));
    // Each character gets a fixed cell as wide as "8", so changing digits do not jitter.
    const int cell = qMax(1, canvas.fontMetrics().horizontalAdvance(QLatin1Char('8')));
    QString date;
    int dateCells = 0;
    if (m_showDate) {
        date = CurrentDate().toString(m_dateFormat);
        // The date field is sized by the length of the format string plus one cell, not by the
        // formatted text.
        dateCells = int(m_dateFormat.size()) + 1;
    }
    const QRect area = ClientRect().adjusted(2, 2, -2, -2);
    const int total = (dateCells + int(digits.size())) * cell;
    // The whole row is centred in the client area less 2 pixels on each side.
    int x = area.left() + (area.width() - total) / 2;
    const int top = area.top(), height = area.height();
    const unsigned flags = Wk::tfCenter | Wk::tfVCenter | Wk::tfSingleLine | Wk::tfNoPrefix;
    if (m_showDate) {
        QRect field(x, top, dateCells * cell, height);
        Wk::drawText(canvas, date, field, flags);
        x += dateCells * cell;
    }
    for (const QChar c : digits) {
        QRect box(x, top, cell, height);
        Wk::drawText(canvas, QString(c), box, flags);
        x += cell;
    }
    canvas.restore();
}

void TWkClock::TimerExpired()
{
    const Shown now = shownOf(CurrentTime());
    // With seconds hidden, the stored second still differs each second, so a repaint is still
    // requested.
    if (!(now == m_displayedTime)) {
        // Painting reads the time again and stores what it drew.
        if (m_showMode == scAnalog)
            update(m_faceRect);
        else
            update();
    }
    CheckAlarm();
}

void TWkClock::setAlarmPart(int hour, int minute, int second)
{
    // Every part is range-checked before the QTime is built, so a bad value throws and leaves the
    // previous alarm unchanged.
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60)
        throw EConvertError(invalidTimeText(hour, minute, second).toStdString());
    m_alarmTime = QTime(hour, minute, second);
    ResetAlarm();
}

void TWkClock::setAlarmHour(int value)
{
    setAlarmPart(value, AlarmMinute(), AlarmSecond());
}

void TWkClock::setAlarmMinute(int value)
{
    setAlarmPart(AlarmHour(), value, AlarmSecond());
}

void TWkClock::setAlarmSecond(int value)
{
    setAlarmPart(AlarmHour(), AlarmMinute(), value);
}

bool TWkClock::IsAlarmTime(const QTime &time) const
{
    if (time.hour() != m_alarmTime.hour() || time.minute() != m_alarmTime.minute())
        return false;
    const int ms = time.second() * 1000 + time.msec();
    // With hour and minute already matching, this holds from the alarm's second to the end of that
    // minute. For example, an alarm at 7:30:20 matches 7:30:20.000 through 7:30:59.999.
    return ms >= m_alarmTime.second() * 1000 && ms < (m_alarmTime.second() + 60) * 1000;
}

void TWkClock::CheckAlarm()
{
    if (m_alarmEnabled && IsAlarmTime(CurrentTime())) {
        // m_alarmWait makes OnAlarm fire once per match window, however many ticks fall inside it.
        if (m_alarmWait) {
            m_alarmWait = false;
            emit OnAlarm(this);
        }
    } else {
        // Leaving the window rearms the alarm only when the current time is before the alarm time,
        // so a passed alarm waits until after midnight.
        ResetAlarm();
    }
}

void TWkClock::ResetAlarm()
{
    // An alarm at exactly midnight is always armed, because no time is before it.
    m_alarmWait = CurrentTime() < m_alarmTime || m_alarmTime == QTime(0, 0, 0);
}
