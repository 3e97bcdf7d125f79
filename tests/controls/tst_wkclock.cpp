/*
 * Tests a clock widget that asks for its time through the OnGetTime signal on each timer tick. The
 * clock formats that time as digital text or paints an analogue face. It can be frozen at a fixed
 * time, and it emits OnAlarm at a set moment. ShapedClock replaces the screen-shape hooks so the
 * face geometry does not depend on the machine running the tests. FakeTime answers OnGetTime with
 * a time the test sets. Alarm tests turn the timer off and call TimerExpired by hand, so each tick
 * sees exactly the chosen time. Pixel tests render the widget with shot() and read colours at
 * points that facePoint gives.
 */
#include "testenv.h"

#include "controls/wkclock.h"
#include "controls/wktimer.h"
#include "pixels.h"

#include <QLocale>
#include <QSignalSpy>

#include <cmath>

namespace {
// A clock on a screen of a chosen pixel shape and width.
class ShapedClock : public TWkClock
{
public:
    // aspect gives the pixel shape as width against height, and width the screen width the clock
    // sees.
    ShapedClock(QSize aspect, int width) : m_aspect(aspect), m_width(width) {}

protected:
    // Overriding both hooks fixes the values the face geometry is computed from.
    QSize screenAspect() const override { return m_aspect; }
    int screenWidth() const override { return m_width; }

private:
    QSize m_aspect;
    int m_width;
};

// Feeds the clock a time of the test's choosing.
struct FakeTime
{
    // Read on every OnGetTime emission, so changing it between ticks changes the time the clock
    // sees.
    QTime now;
    explicit FakeTime(TWkClock &clock, QTime start = QTime(12, 0, 0)) : now(start)
    {
        // The handler writes through the reference argument. The clock is the context object, so
        // the connection ends with the clock, and this FakeTime must live as long as the clock may
        // emit.
        QObject::connect(&clock, &TWkClock::OnGetTime, &clock, [this](QObject *, QTime &time) { time = now; });
    }
};
} // namespace

class TestWkClock : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        TWkClock clock;
        QCOMPARE(clock.ShowMode(), TWkClock::scDigital);
        QVERIFY(!clock.TwelveHour());
        QVERIFY(clock.LeadingZero());
        QVERIFY(clock.ShowSeconds());
        QVERIFY(!clock.ShowDate());
        QCOMPARE(clock.DateFormat(), QLocale().dateFormat(QLocale::ShortFormat));
        QCOMPARE(clock.DotsColor(), QColor(0, 128, 128));
        QCOMPARE(clock.HoursHandColor(), QColor(Qt::black));
        QVERIFY(!clock.FixedTime().isValid());
        QVERIFY(!clock.AlarmEnabled());
        QCOMPARE(clock.bevelInner(), TWkExCustomPanel::bvLowered);
        QCOMPARE(clock.bevelOuter(), TWkExCustomPanel::bvRaised);
        // A 450 ms interval, with the timer thread already running as soon as the clock is built.
        QCOMPARE(clock.timer()->Interval(), 450u);
        QVERIFY(clock.timer()->Enabled());
        QVERIFY(clock.timer()->hasOnTimer());
        QVERIFY(clock.timer()->timerThread()->isRunning());
    }

    // The timer's ticks reach the clock, which reads the time at each.
    void ticksReadTheTime()
    {
        TWkClock clock;
        int reads = 0;
        connect(&clock, &TWkClock::OnGetTime, &clock, [&](QObject *, QTime &) { ++reads; });
        // Polls until two reads arrive, showing that the running timer keeps calling the clock
        // with no manual tick.
        PM_TRY_VERIFY(reads >= 2);
    }

    void timeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("twelve");
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("expected");
        // am and pm come from the current locale, so the expected texts match on any locale.
        const QString am = QLocale().amText(), pm = QLocale().pmText();
        QTest::newRow("24h") << QTime(9, 5, 7) << false << true << true << "09:05:07";
        QTest::newRow("24h no zero") << QTime(9, 5, 7) << false << false << true << "9:05:07";
        QTest::newRow("24h no seconds") << QTime(23, 59, 7) << false << true << false << "23:59";
        // Hour 0 shows as 12 in twelve-hour mode. Two digits leave LeadingZero nothing to add.
        QTest::newRow("midnight in 12h") << QTime(0, 5) << true << true << true << "12:05:00 " + am;
        QTest::newRow("noon in 12h") << QTime(12, 30) << true << false << false << "12:30 " + pm;
        // 13:07:01 becomes 1, no leading zero, with minutes and seconds still on two digits and pm
        // appended.
        QTest::newRow("evening in 12h") << QTime(13, 7, 1) << true << false << true << "1:07:01 " + pm;
    }
    void timeText()
    {
        QFETCH(QTime, time);
        QFETCH(bool, twelve);
        QFETCH(bool, leading);
        QFETCH(bool, seconds);
        QFETCH(QString, expected);
        TWkClock clock;
        clock.setTwelveHour(twelve);
        clock.setLeadingZero(leading);
        clock.setShowSeconds(seconds);
        QCOMPARE(clock.timeText(time), expected);
    }

    void aFixedTimeStopsTheClockUntilItIsEnabledAgain()
    {
        TWkClock clock;
        // Setting a fixed time disables both the clock and its timer, and CurrentTime then returns
        // that time.
        clock.setFixedTime(QDateTime(QDate(2026, 12, 13), QTime(10, 10, 30)));
        QVERIFY(!clock.isEnabled());
        QVERIFY(!clock.timer()->Enabled());
        QCOMPARE(clock.CurrentTime(), QTime(10, 10, 30));
        // Enabling again restarts the timer, and CurrentTime returns to the live time, within a
        // minute.
        clock.setEnabled(true);
        QVERIFY(clock.timer()->Enabled());
        QVERIFY(qAbs(clock.CurrentTime().msecsTo(QTime::currentTime())) < 60000);
    }

    void disablingFreezesTheClockAtThatMoment()
    {
        TWkClock clock;
        const QTime before = QTime::currentTime();
        // Disabling stores the current moment as the fixed time.
        clock.setEnabled(false);
        QVERIFY(clock.FixedTime().isValid());
        QVERIFY(!clock.timer()->Enabled());
        const QTime frozen = clock.CurrentTime();
        QVERIFY(before.msecsTo(frozen) >= 0 && before.msecsTo(frozen) < 60000);
        // 20 ms later, the frozen time has not moved.
        QTest::qWait(20);
        QCOMPARE(clock.CurrentTime(), frozen);
    }

    void alarmPartsOutOfRangeThrowAndKeepTheAlarm_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("value");
        // 24 is rejected like 25, so hours run 0 to 23. Minutes and seconds stop at 59, and
        // negatives are refused.
        QTest::newRow("hour 25") << "AlarmHour" << 25;
        QTest::newRow("hour 24") << "AlarmHour" << 24;
        QTest::newRow("minute 60") << "AlarmMinute" << 60;
        QTest::newRow("second 60") << "AlarmSecond" << 60;
        QTest::newRow("negative") << "AlarmMinute" << -1;
    }
    void alarmPartsOutOfRangeThrowAndKeepTheAlarm()
    {
        QFETCH(QString, part);
        QFETCH(int, value);
        TWkClock clock;
        clock.setAlarmHour(7);
        clock.setAlarmMinute(8);
        clock.setAlarmSecond(9);
        try {
            if (part == "AlarmHour")
                clock.setAlarmHour(value);
            else if (part == "AlarmMinute")
                clock.setAlarmMinute(value);
            else
                clock.setAlarmSecond(value);
            // Reached only if the setter returned without throwing.
            QFAIL("no error");
        } catch (const EConvertError &e) {
            // The message is matched by this fragment, not compared in full.
            QVERIFY(QString::fromStdString(e.what()).contains("n'est pas une heure correcte"));
        }
        // A refused value leaves all three alarm parts as they were set above.
        QCOMPARE(clock.AlarmHour(), 7);
        QCOMPARE(clock.AlarmMinute(), 8);
        QCOMPARE(clock.AlarmSecond(), 9);
    }

    void theAlarmFiresOncePerArming()
    {
        TWkClock clock;
        // With the timer off, only the explicit TimerExpired calls below tick the clock.
        clock.timer()->setEnabled(false);
        FakeTime fake(clock, QTime(11, 59, 50));
        clock.setAlarmHour(12);
        clock.setAlarmMinute(0);
        clock.setAlarmSecond(10);
        clock.setAlarmEnabled(true);
        QSignalSpy alarms(&clock, &TWkClock::OnAlarm);
        const auto tick = [&](QTime t) {
            fake.now = t;
            clock.TimerExpired();
        };
        // One second before the 12:00:10 alarm: nothing fires.
        tick(QTime(12, 0, 9));
        QCOMPARE(alarms.count(), 0);
        // 200 ms past the alarm second fires once, and the first signal argument is the clock
        // itself.
        tick(QTime(12, 0, 10, 200));
        QCOMPARE(alarms.count(), 1);
        QCOMPARE(alarms.at(0).at(0).value<QObject *>(), &clock);
        // Later ticks in the same minute do not fire again.
        tick(QTime(12, 0, 10, 650));
        tick(QTime(12, 0, 59));
        QCOMPARE(alarms.count(), 1);
        // Past the alarm minute the alarm stays spent until the time comes
        // round before it again.
        tick(QTime(12, 1, 0));
        QVERIFY(!clock.alarmWaiting());
        // A time before the alarm, here just after midnight, arms it again.
        tick(QTime(0, 0, 5));
        QVERIFY(clock.alarmWaiting());
        // Once armed, a tick at 12:00:30, already past the alarm second, fires the second alarm.
        tick(QTime(12, 0, 30));
        QCOMPARE(alarms.count(), 2);
    }

    void aDisabledAlarmNeverFires()
    {
        TWkClock clock;
        // AlarmEnabled is left at its false default, so even a tick past the alarm time emits
        // nothing.
        clock.timer()->setEnabled(false);
        FakeTime fake(clock, QTime(8, 0, 0));
        clock.setAlarmHour(8);
        clock.setAlarmMinute(0);
        clock.setAlarmSecond(1);
        QSignalSpy alarms(&clock, &TWkClock::OnAlarm);
        fake.now = QTime(8, 0, 2);
        clock.TimerExpired();
        QCOMPARE(alarms.count(), 0);
    }

    // The hands of 10:10:30, each in its colour, on a face of known size.
    void analogueFacePixels()
    {
        // Square pixels on an 800-wide screen, so the face should be a circle in pixels too.
        ShapedClock clock(QSize(100, 100), 800);
        clock.setFixedTime(QDateTime(QDate(2026, 1, 1), QTime(10, 10, 30)));
        clock.setShowMode(TWkClock::scAnalog);
        clock.setColor(QColor(49, 0, 98));
        clock.setDotsColor(QColor(180, 168, 22));
        clock.setHoursHandColor(QColor(255, 0, 0));
        clock.setMinutesHandColor(QColor(0, 255, 0));
        clock.setSecondsHandColor(QColor(0, 0, 255));
        clock.resize(220, 220);
        const QImage image = shot(clock);
        const QRect face = clock.FaceRect();
        QCOMPARE(face.width(), face.height());
        QVERIFY(clock.HandRadius() > 90);
        const auto at = [&](QPoint p) { return image.pixelColor(p); };
        // The hour hand points at 50 + 10 / 12 = 50, the minute hand at 10.
        QCOMPARE(at(clock.facePoint(50, 60)), QColor(255, 0, 0));
        QCOMPARE(at(clock.facePoint(50 + 30, 15)), QColor(255, 0, 0));
        QCOMPARE(at(clock.facePoint(10, 80)), QColor(0, 255, 0));
        QCOMPARE(at(clock.facePoint(10 + 30, 20)), QColor(0, 255, 0));
        QCOMPARE(at(clock.facePoint(30, 80)), QColor(0, 0, 255));
        QCOMPARE(at(clock.facePoint(30, 40)), QColor(0, 0, 255));
        // Hour dots in their colour, framed; nothing drawn between the hands.
        QCOMPARE(at(clock.facePoint(15)), QColor(180, 168, 22));
        QCOMPARE(at(clock.facePoint(45)), QColor(180, 168, 22));
        QCOMPARE(at(clock.facePoint(20, 50)), QColor(49, 0, 98));
        // The very centre shows the second hand's colour, so that hand lies on top of the other
        // two.
        QCOMPARE(at(clock.centre() + QPoint(0, 0)), QColor(0, 0, 255));
    }

    void withoutSecondsNoSecondHand()
    {
        ShapedClock clock(QSize(100, 100), 800);
        clock.setFixedTime(QDateTime(QDate(2026, 1, 1), QTime(10, 10, 30)));
        clock.setShowMode(TWkClock::scAnalog);
        clock.setShowSeconds(false);
        clock.setColor(QColor(49, 0, 98));
        clock.setSecondsHandColor(QColor(0, 0, 255));
        clock.resize(220, 220);
        const QImage image = shot(clock);
        // With seconds off, the point where the second hand showed blue keeps the face colour.
        QCOMPARE(image.pixelColor(clock.facePoint(30, 40)), QColor(49, 0, 98));
    }

    // Pixels twice as tall as wide: the face is half as high in pixels, and a
    // hand reaches as far on the screen in every direction.
    void staysRoundOnNonSquarePixels()
    {
        ShapedClock clock(QSize(200, 100), 800);
        clock.setShowMode(TWkClock::scAnalog);
        clock.resize(300, 300);
        const QRect face = clock.FaceRect();
        // Within 2 pixels of rounding, the face is twice as wide as it is high.
        QVERIFY(qAbs(face.height() * 2 - face.width()) <= 2);
        const QPoint c = clock.centre();
        // Reach is measured from the centre to the right at 15 and downward at 30. On pixels twice
        // as tall, the downward reach is half the rightward one.
        const int across = clock.facePoint(15).x() - c.x();
        const int down = clock.facePoint(30).y() - c.y();
        QVERIFY(across > 100);
        QVERIFY(qAbs(across - down * 2) <= 2);
        // The top and bottom ends both stay inside the face rectangle.
        QVERIFY(face.contains(clock.facePoint(0)) && face.contains(clock.facePoint(30)));
    }

    void digitalFaceShowsTheFixedTime()
    {
        ShapedClock clock(QSize(100, 100), 800);
        // crispFont and the black-on-white colours make the digits the only black pixels. boxOf
        // then gives their bounding box.
        clock.setFont(crispFont(14));
        clock.setColor(QColor(255, 255, 255));
        QPalette p = clock.palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 0));
        clock.setPalette(p);
        clock.resize(200, 60);
        clock.setFixedTime(QDateTime(QDate(2026, 1, 1), QTime(10, 10, 30)));
        const QImage withTime = shot(clock);
        const QRect ink = boxOf(withTime, qRgb(0, 0, 0));
        QVERIFY(!ink.isEmpty());
        // Centred: as much room left and right of the digits, give or take a cell.
        QVERIFY(qAbs(ink.left() - (clock.width() - 1 - ink.right())) < 14);
        // Another fixed time must repaint differently, which shows that the text follows the fixed
        // time.
        clock.setFixedTime(QDateTime(QDate(2026, 1, 1), QTime(11, 11, 31)));
        QVERIFY(shot(clock) != withTime);
    }

    void autoSizeFitsTheDigits()
    {
        TWkClock clock;
        clock.resize(400, 100);
        clock.setFixedTime(QDateTime(QDate(2026, 1, 1), QTime(10, 10, 30)));
        QPalette p = clock.palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 0));
        clock.setPalette(p);
        clock.setColor(QColor(255, 255, 255));
        clock.setFont(crispFont(8));
        // Baseline at an 8-point font in a 400 by 100 widget.
        const QRect small = boxOf(shot(clock), qRgb(0, 0, 0));
        clock.setAutoSize(true);
        // AutoSize must enlarge the digits to more than twice their height, while keeping at least
        // 20 pixels of width free.
        const QRect fitted = boxOf(shot(clock), qRgb(0, 0, 0));
        QVERIFY(fitted.height() > small.height() * 2);
        QVERIFY(fitted.width() <= clock.width() - 20);
    }
};

PM_TEST_MAIN(TestWkClock)
#include "tst_wkclock.moc"
