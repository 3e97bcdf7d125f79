/*
 * Exercises the paper-size table and the paper handling of TPrintPreview through Qt Test slots,
 * where each _data slot feeds rows to the test of the same name through QFETCH. The table checks
 * fix how the enum maps to IDs and what shape each row has, and the lookup checks pin down
 * matching by ID and by size. The preview checks follow one TPrintPreview object through a run of
 * calls and count OnPaperChange emissions with a QSignalSpy. Sizes are in hundredths of a
 * millimetre unless a row names other units, as A4's 21000 by 29700 shows.
 */
#include "testenv.h"

#include "print/paper.h"
#include "print/printpreview.h"

#include <QSignalSpy>

// The paper table and the paper of the print-preview component: types, sizes
// and orientation in every unit, and the grey levels.
class TestPaper : public QObject
{
    Q_OBJECT

private slots:
    void table()
    {
        // The enum is dense while the IDs have gaps, so pCustom's position, 66, and its ID, 256,
        // are checked separately.
        QCOMPARE(int(pCustom), 66);
        QCOMPARE(PaperSizeTable[pLetter].ID, 1);
        QCOMPARE(PaperSizeTable[pEnvInvite].ID, 47);
        // 48 and 49 are not in the table.
        QCOMPARE(PaperSizeTable[pLetterExtra].ID, 50);
        QCOMPARE(PaperSizeTable[pA3ExtraTransverse].ID, 68);
        QCOMPARE(PaperSizeTable[pCustom].ID, 256);
        // Every row before pCustom must use one of two unit systems and be taller than wide,
        // except the four named sizes. Each row must also carry a strictly larger ID than the row
        // before, so IDs are unique and ascending.
        for (int i = 0; i < pCustom; ++i) {
            const TPaperSizeInfo &row = PaperSizeTable[i];
            QVERIFY(row.Units == mmLoMetric || row.Units == mmHiEnglish);
            const bool wide = i == pLedger || i == pEnvB6 || i == pFanfoldUSStd || i == p15x11;
            QCOMPARE(row.Width > row.Height, wide);
            if (i > 0)
                QVERIFY(row.ID > PaperSizeTable[i - 1].ID);
        }
    }

    void byId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("type");
        QTest::newRow("letter") << 1 << int(pLetter);
        QTest::newRow("letter small") << 2 << int(pLetterSmall);
        QTest::newRow("A4") << 9 << int(pA4);
        // An ID that falls in a gap, the user-defined 256 and zero all come back as pCustom rather
        // than as a neighbouring row.
        QTest::newRow("48 is none") << 48 << int(pCustom);
        QTest::newRow("A2") << 66 << int(pA2);
        QTest::newRow("user size") << 256 << int(pCustom);
        QTest::newRow("zero") << 0 << int(pCustom);
    }

    void byId()
    {
        QFETCH(int, id);
        QFETCH(int, type);
        QCOMPARE(int(FindPaperTypeById(id)), type);
    }

    void bySize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("type");
        // The first row of a size wins: Letter before Letter Small and Note, A4 before A4 Small.
        QTest::newRow("letter") << 21590 << 27940 << int(mmHiMetric) << int(pLetter);
        QTest::newRow("A4") << 21000 << 29700 << int(mmHiMetric) << int(pA4);
        // 29800 misses A4 by a full millimetre and finds nothing, while the next row is 0.4 mm off
        // on each side and still matches.
        QTest::newRow("A4 a millimetre higher") << 21000 << 29800 << int(mmHiMetric) << int(pCustom);
        QTest::newRow("A4 within half a millimetre") << 21040 << 29660 << int(mmHiMetric) << int(pA4);
        // 595 by 842 points is A4 rounded: 210 mm is about 595.3 points and 297 mm about 841.9.
        QTest::newRow("A4 in points") << 595 << 842 << int(mmPoints) << int(pA4);
        QTest::newRow("legal in thousandths of an inch") << 8500 << 14000 << int(mmHiEnglish) << int(pLegal);
        // The lookup does not rotate: a portrait size given width-first finds nothing, while
        // Ledger matches because its own table row is wider than tall.
        QTest::newRow("A4 turned is no A4") << 29700 << 21000 << int(mmHiMetric) << int(pCustom);
        QTest::newRow("ledger is wide") << 43180 << 27940 << int(mmHiMetric) << int(pLedger);
    }

    void bySize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, units);
        QFETCH(int, type);
        QCOMPARE(int(FindPaperTypeBySize(width, height, TUnits(units), 96, 96)), type);
    }

    void paperType()
    {
        TPrintPreview preview;
        // The spy counts from here on, so the final total covers every setter below.
        QSignalSpy changes(&preview, &TPrintPreview::OnPaperChange);
        QCOMPARE(preview.PaperType(), pA4);
        preview.setPaperType(pLetter);
        QCOMPARE(preview.PaperWidth(), 21590);
        QCOMPARE(preview.PaperHeight(), 27940);
        QCOMPARE(changes.size(), 1);
        // Setting the type already in force emits nothing.
        preview.setPaperType(pLetter);
        QCOMPARE(changes.size(), 1);
        // Landscape swaps the reported width and height, and the device extent keeps the same
        // 27940:21590 proportion, width first.
        preview.setOrientation(QPageLayout::Landscape);
        QCOMPARE(preview.PaperWidth(), 27940);
        QCOMPARE(preview.PaperHeight(), 21590);
        QCOMPARE(preview.DeviceExtent(), QSize(1056, 816));
        preview.setPaperType(pA5);
        // A5 in landscape comes out 210 mm wide and 148 mm high.
        QCOMPARE(preview.PageBounds(), QRect(0, 0, 21000, 14800));
        // A custom paper keeps its size.
        preview.setPaperType(pCustom);
        QVERIFY(preview.IsPaperCustom());
        QCOMPARE(preview.PageBounds(), QRect(0, 0, 21000, 14800));
        // Three emissions in all. The repeated Letter added none, so exactly two of the
        // orientation, A5 and custom calls emitted.
        QCOMPARE(changes.size(), 3);
    }

    void paperSize()
    {
        TPrintPreview preview;
        preview.setPaperType(pLetter);
        // Setting a size looks the type up again: a Letter preview turns into A4, and a height one
        // millimetre off then turns it custom.
        preview.SetPaperSize(21000, 29700);
        QCOMPARE(preview.PaperType(), pA4);
        preview.setPaperHeight(29800);
        QCOMPARE(preview.PaperType(), pCustom);
        // Zero and negative sizes are raised to a 1 by 1 extent rather than stored as given.
        preview.SetPaperSize(0, -5);
        QCOMPARE(preview.PageExtent(), QSize(1, 1));
        // Landscape: the unrotated size decides.
        preview.SetPaperSize(29700, 21000);
        QCOMPARE(preview.PaperType(), pCustom);
        // After the turn the stored size reads 21000 by 29700 and still matches nothing. The same
        // width-first A4 given now is recognised as A4.
        preview.setOrientation(QPageLayout::Landscape);
        QCOMPARE(preview.PaperType(), pCustom);
        QCOMPARE(preview.PageExtent(), QSize(21000, 29700));
        preview.SetPaperSize(29700, 21000);
        QCOMPARE(preview.PaperType(), pA4);
    }

    void paperTakenOverFromThePrinter()
    {
        TPrintPreview preview;
        QSignalSpy changes(&preview, &TPrintPreview::OnPaperChange);
        preview.FormName = QStringLiteral("A4");
        // Size and orientation arrive together: the landscape Letter size resolves to pLetter, the
        // stored form name is cleared and one change is signalled.
        preview.SetPaperSizeOrientation(27940, 21590, QPageLayout::Landscape);
        QCOMPARE(preview.PaperType(), pLetter);
        QCOMPARE(preview.Orientation(), QPageLayout::Landscape);
        QCOMPARE(preview.FormName, QString());
        QCOMPARE(changes.size(), 1);
        // An identical call emits nothing.
        preview.SetPaperSizeOrientation(27940, 21590, QPageLayout::Landscape);
        QCOMPARE(changes.size(), 1);
        // Even while recording.
        QVERIFY(preview.BeginDoc());
        // While a document is open, this call still takes effect at once.
        preview.SetPaperSizeOrientation(21000, 29700, QPageLayout::Portrait);
        QCOMPARE(preview.PaperType(), pA4);
        // The others wait for the end.
        preview.setPaperType(pA3);
        preview.setOrientation(QPageLayout::Landscape);
        // Reading back still gives the size set while recording, in portrait.
        QCOMPARE(preview.PaperType(), pA4);
        QCOMPARE(preview.Orientation(), QPageLayout::Portrait);
        QVERIFY(preview.EndDoc());
    }

    void unitsKeepThePaper()
    {
        TPrintPreview preview;
        preview.setPaperType(pLetter);
        // Changing units converts the current paper instead of reinterpreting its numbers. Letter
        // reads 8500 by 11000 thousandths of an inch, 2159 by 2794 tenths of a millimetre, and
        // 21590 by 27940 hundredths.
        preview.setUnits(mmHiEnglish);
        QCOMPARE(preview.PageExtent(), QSize(8500, 11000));
        preview.setUnits(mmLoMetric);
        QCOMPARE(preview.PageExtent(), QSize(2159, 2794));
        preview.setUnits(mmHiMetric);
        QCOMPARE(preview.PageExtent(), QSize(21590, 27940));
        // A custom 100 by 200 mm paper converts the same way: 10000 hundredths become 1000 tenths.
        preview.SetPaperSize(10000, 20000);
        preview.setUnits(mmLoMetric);
        QCOMPARE(preview.PageExtent(), QSize(1000, 2000));
    }

    void grayLevels()
    {
        TPrintPreview preview;
        // Out-of-range settings are clamped: 150 becomes 100 and -300 becomes -100.
        preview.setGrayBrightness(150);
        QCOMPARE(preview.GrayBrightness(), 100);
        preview.setGrayContrast(-300);
        QCOMPARE(preview.GrayContrast(), -100);
        QImage image(4, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(255, 0, 0));
        image.setPixel(2, 0, qRgb(0, 0, 0));
        image.setPixel(3, 0, qRgb(0, 255, 0));
        QImage plain = image;
        // With no adjustment, the grey levels fit the luma weights 0.299, 0.587 and 0.114. Pure
        // red gives 255 × 0.299 ≈ 76, and pure green gives 255 × 0.587 ≈ 150.
        ConvertToGrayscale(plain, 0, 0);
        QCOMPARE(plain.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(plain.pixel(1, 0), qRgb(76, 76, 76));
        QCOMPARE(plain.pixel(2, 0), qRgb(0, 0, 0));
        QCOMPARE(plain.pixel(3, 0), qRgb(150, 150, 150));
        // Brighter by 50 steps: 128 levels more, clamped at white.
        QImage bright = image;
        ConvertToGrayscale(bright, 50, 0);
        // For red, 76 + 128 = 204.
        QCOMPARE(bright.pixel(1, 0), qRgb(204, 204, 204));
        QCOMPARE(bright.pixel(0, 0), qRgb(255, 255, 255));
        // No contrast at all: every pixel is the middle grey.
        QImage flat = image;
        ConvertToGrayscale(flat, 0, -100);
        for (int x = 0; x < 4; ++x)
            QCOMPARE(flat.pixel(x, 0), qRgb(128, 128, 128));
        // The transparent colour stays as it is.
        QImage keyed = image;
        // The two extra arguments name a colour to leave untouched. Only that exact colour is
        // skipped, so green is still converted.
        ConvertToGrayscale(keyed, 0, 0, true, qRgb(255, 0, 0));
        QCOMPARE(keyed.pixel(1, 0), qRgb(255, 0, 0));
        QCOMPARE(keyed.pixel(3, 0), qRgb(150, 150, 150));
    }
};

PM_TEST_MAIN(TestPaper)
#include "tst_paper.moc"
