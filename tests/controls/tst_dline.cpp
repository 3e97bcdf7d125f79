/*
 * Checks TDLine's default size and properties, the pixels it paints for each direction and rail
 * style, and its mouse signals. Data rows give each style a rail offset, and paint() compares
 * every row across an 11-pixel band with the colour it expects. The click test shows that clicked
 * needs the release to fall inside the widget.
 */
#include "pixels.h"
#include "testenv.h"

#include "controls/dline.h"

#include <QSignalSpy>

class TestDLine : public QObject
{
    Q_OBJECT

    static QImage render(TDLine &line) { return renderOver(line, Qt::black); }

private slots:
    void defaults()
    {
        TDLine line;
        QCOMPARE(line.size(), QSize(200, 50));
        QCOMPARE(line.property("Direction").value<TDLine::TDLineDirection>(), TDLine::drHoriz);
        QCOMPARE(line.property("RailStyle").value<TDLine::TDLineRailStyle>(), TDLine::stSunken);
    }

    void paint_data()
    {
        QTest::addColumn<TDLine::TDLineDirection>("direction");
        QTest::addColumn<TDLine::TDLineRailStyle>("style");
        // The sign gives the side of the grey line that the white rail lies on: positive is below
        // or right, negative above or left.
        QTest::addColumn<int>("railOffset"); // 0: no white line
        for (auto direction : {TDLine::drHoriz, TDLine::drVert}) {
            const char *d = direction == TDLine::drHoriz ? "horizontal" : "vertical";
            QTest::addRow("%s none", d) << direction << TDLine::stNone << 0;
            QTest::addRow("%s sunken", d) << direction << TDLine::stSunken << 1;
            QTest::addRow("%s sunken plus", d) << direction << TDLine::stSunkenPlus << 2;
            QTest::addRow("%s raised", d) << direction << TDLine::stRaised << -1;
            QTest::addRow("%s raised plus", d) << direction << TDLine::stRaisedPlus << -2;
        }
    }

    void paint()
    {
        QFETCH(TDLine::TDLineDirection, direction);
        QFETCH(TDLine::TDLineRailStyle, style);
        QFETCH(int, railOffset);
        TDLine line;
        line.setDirection(direction);
        line.setRailStyle(style);
        const bool horizontal = direction == TDLine::drHoriz;
        line.resize(horizontal ? QSize(30, 11) : QSize(11, 30));
        // Any pixel that is neither the grey line nor the white rail is expected to stay black,
        // the colour passed to renderOver.
        const QImage image = render(line);
        // For the 11-pixel band, middle is 5. Sunken (offset 1) puts white at 6, sunken plus at 7,
        // raised at 4 and raised plus at 3.
        const int middle = (11 - 1) / 2; // where the grey line lies
        // Colour of the line at position i across it, read all along it.
        auto lineColor = [&](int across) {
            QSet<QRgb> colours;
            for (int along = 0; along < 30; ++along)
                colours << (horizontal ? image.pixel(along, across) : image.pixel(across, along));
            return colours;
        };
        // Every position across the band is checked, so stray pixels anywhere in the band fail as
        // well as a missing line.
        for (int across = 0; across < 11; ++across) {
            QRgb expected = qRgb(0, 0, 0);
            if (across == middle)
                expected = qRgb(0x80, 0x80, 0x80);
            else if (railOffset != 0 && across == middle + railOffset)
                expected = qRgb(0xFF, 0xFF, 0xFF);
            // Comparing sets means all 30 pixels along the line must be exactly one colour. A
            // single off pixel adds a second entry and the comparison fails.
            QCOMPARE(lineColor(across), QSet<QRgb>{expected});
        }
    }

    void clickFiresOnlyWhenReleasedInside()
    {
        TDLine line;
        line.resize(50, 10);
        QSignalSpy clicked(&line, &TDLine::clicked);
        QSignalSpy down(&line, &TDLine::mouseDown);
        QSignalSpy up(&line, &TDLine::mouseUp);
        // Shift is held so the spy can show that modifiers reach mouseDown along with the button
        // and the press point.
        QTest::mouseClick(&line, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(down.count(), 1);
        QCOMPARE(down.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
        QCOMPARE(down.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
        QCOMPARE(down.at(0).at(2).toPoint(), QPoint(10, 5));
        QCOMPARE(up.count(), 1);

        QTest::mousePress(&line, Qt::LeftButton, {}, QPoint(10, 5));
        // The press is inside but the release at x=80 falls outside the 50-pixel-wide line.
        // mouseDown and mouseUp may fire, but clicked must stay at 1.
        QTest::mouseRelease(&line, Qt::LeftButton, {}, QPoint(80, 5));
        QCOMPARE(clicked.count(), 1);
    }
};

PM_TEST_MAIN(TestDLine)
#include "tst_dline.moc"
