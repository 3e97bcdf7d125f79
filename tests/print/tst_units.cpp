/*
 * Checks ConvertUnits against rows of value, dpi, source unit and target unit, the per-inch counts
 * behind each unit, and MulDiv's rounding and error results. The data functions feed their rows to
 * convert and mulDiv. Units travel as plain ints and are cast to TUnits only in convert, so a row
 * can also pass a number that names no unit. ConvertUnits sends halves to the even neighbour,
 * while MulDiv sends them away from zero.
 */
#include "testenv.h"

#include "print/units.h"

// The unit table of the print components and the system's MulDiv rounding.
class TestUnits : public QObject
{
    Q_OBJECT

private slots:
    void convert_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("expected");
        // The exact shortcuts truncate.
        QTest::newRow("hi to lo metric truncates") << 15 << 96 << int(mmHiMetric) << int(mmLoMetric) << 1;
        // -1.5 becomes -1, not -2, so the shortcut truncates toward zero rather than flooring.
        QTest::newRow("hi to lo metric negative") << -15 << 96 << int(mmHiMetric) << int(mmLoMetric) << -1;
        QTest::newRow("lo to hi metric") << 27 << 96 << int(mmLoMetric) << int(mmHiMetric) << 270;
        QTest::newRow("lo to hi english") << 27 << 96 << int(mmLoEnglish) << int(mmHiEnglish) << 270;
        // 1999 thousandths of an inch is 199.9 hundredths, and truncation gives 199.
        QTest::newRow("hi to lo english") << 1999 << 96 << int(mmHiEnglish) << int(mmLoEnglish) << 199;
        QTest::newRow("points to twips") << 12 << 96 << int(mmPoints) << int(mmTWIPS) << 240;
        QTest::newRow("one twip is no point") << 1 << 96 << int(mmTWIPS) << int(mmPoints) << 0;
        // 39 twips is 1.95 points, which truncates to 1.
        QTest::newRow("39 twips") << 39 << 96 << int(mmTWIPS) << int(mmPoints) << 1;
        // Every other pair rounds to nearest.
        QTest::newRow("hi metric to lo english") << 15 << 96 << int(mmHiMetric) << int(mmLoEnglish) << 1;
        // 21000 * 1440 / 2540 is about 11905.51, which rounds to 11906.
        QTest::newRow("A4 width to twips") << 21000 << 96 << int(mmHiMetric) << int(mmTWIPS) << 11906;
        QTest::newRow("inch to pixels") << 2540 << 96 << int(mmHiMetric) << int(mmPixel) << 96;
        // In pixels the dpi is the per-inch count: 600 * 2540 / 600 gives 2540.
        QTest::newRow("pixels at 600 dpi to hi metric") << 600 << 600 << int(mmPixel) << int(mmHiMetric) << 2540;
        QTest::newRow("lo english to points") << 100 << 96 << int(mmLoEnglish) << int(mmPoints) << 72;
        // Halves go to the even neighbour: 5 * 72 / 144 is 2.5, 7 * 72 / 144 is 3.5.
        QTest::newRow("half to even down") << 5 << 144 << int(mmPixel) << int(mmPoints) << 2;
        QTest::newRow("half to even up") << 7 << 144 << int(mmPixel) << int(mmPoints) << 4;
        QTest::newRow("same units") << 123 << 96 << int(mmTWIPS) << int(mmTWIPS) << 123;
        QTest::newRow("pixels to pixels") << 123 << 300 << int(mmPixel) << int(mmPixel) << 123;
        // 42 names no unit, and the value comes back unchanged.
        QTest::newRow("unknown unit") << 77 << 96 << 42 << int(mmPoints) << 77;
        // A large page in fine units does not wrap around.
        QTest::newRow("no 32-bit overflow") << 2000000 << 96 << int(mmHiMetric) << int(mmTWIPS) << 1133858;
    }

    void convert()
    {
        QFETCH(int, value);
        QFETCH(int, dpi);
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(int, expected);
        QCOMPARE(ConvertUnits(value, dpi, TUnits(in), TUnits(out)), expected);
    }

    void perInch()
    {
        // Only pixels take the dpi argument; every other unit has a fixed count and is given 0
        // here.
        QCOMPARE(unitsPerInch(mmPixel, 600), 600);
        QCOMPARE(unitsPerInch(mmLoMetric, 0), 254);
        QCOMPARE(unitsPerInch(mmHiMetric, 0), 2540);
        QCOMPARE(unitsPerInch(mmLoEnglish, 0), 100);
        QCOMPARE(unitsPerInch(mmHiEnglish, 0), 1000);
        QCOMPARE(unitsPerInch(mmTWIPS, 0), 1440);
        QCOMPARE(unitsPerInch(mmPoints, 0), 72);
    }

    void mulDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 100 << 3 << 4 << 75;
        // 2.5 rounds to 3, unlike ConvertUnits, which would give 2.
        QTest::newRow("half up") << 5 << 1 << 2 << 3;
        QTest::newRow("half away from zero") << -5 << 1 << 2 << -3;
        // 4 / 3 is about 1.33, so it rounds down.
        QTest::newRow("below half") << 4 << 1 << 3 << 1;
        // 7 / -2 is -3.5; the sign follows the denominator, and the half goes away from zero.
        QTest::newRow("negative denominator") << 7 << 1 << -2 << -4;
        // The product 1e10 does not fit in 32 bits, yet the result is exact.
        QTest::newRow("64-bit product") << 100000 << 100000 << 1000000 << 10000;
        // A zero denominator gives -1 instead of a crash.
        QTest::newRow("zero denominator") << 3 << 4 << 0 << -1;
        // 8e9 does not fit the int result, and the call reports it as -1.
        QTest::newRow("overflow") << 2000000000 << 4 << 1 << -1;
        // 200 / 3 is about 66.67, so it rounds to 67.
        QTest::newRow("percent") << 100 << 2 << 3 << 67;
    }

    void mulDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(MulDiv(a, b, c), expected);
    }
};

PM_TEST_MAIN(TestUnits)
#include "tst_units.moc"
