/*
 * Looks up standard paper sizes and renders pictures in grey. PaperSizeTable has one row per
 * TPaperType in enum order, so a row's index is its enum value; each lookup scans the rows before
 * pCustom only. ConvertToGrayscale rewrites a 32-bit image in place. DrawGrayscale renders a
 * picture into an image, greys it and hands it to DrawBitmapAsDIB, which stretches it without
 * smoothing.
 */
#include "print/paper.h"

#include "platform/printer.h"

#include <QPainter>
#include <QPicture>

#include <cmath>

// Each row's Width and Height are in that row's own Units, and the row at index i must describe
// TPaperType(i).
const TPaperSizeInfo PaperSizeTable[pCustom + 1] = {
    {1, 8500, 11000, mmHiEnglish},   // pLetter
    {2, 8500, 11000, mmHiEnglish},   // pLetterSmall
    {3, 11000, 17000, mmHiEnglish},  // pTabloid
    {4, 17000, 11000, mmHiEnglish},  // pLedger
    {5, 8500, 14000, mmHiEnglish},   // pLegal
    {6, 5500, 8500, mmHiEnglish},    // pStatement
    {7, 7250, 10500, mmHiEnglish},   // pExecutive
    {8, 2970, 4200, mmLoMetric},     // pA3
    {9, 2100, 2970, mmLoMetric},     // pA4
    {10, 2100, 2970, mmLoMetric},    // pA4Small
    {11, 1480, 2100, mmLoMetric},    // pA5
    {12, 2500, 3540, mmLoMetric},    // pB4
    {13, 1820, 2570, mmLoMetric},    // pB5
    {14, 8500, 13000, mmHiEnglish},  // pFolio
    {15, 2150, 2750, mmLoMetric},    // pQuatro
    {16, 10000, 14000, mmHiEnglish}, // p10x14
    {17, 11000, 17000, mmHiEnglish}, // p11x17
    {18, 8500, 11000, mmHiEnglish},  // pNote
    {19, 3875, 8875, mmHiEnglish},   // pEnv9
    {20, 4125, 9500, mmHiEnglish},   // pEnv10
    {21, 4500, 10375, mmHiEnglish},  // pEnv11
    {22, 4750, 11000, mmHiEnglish},  // pEnv12
    {23, 5000, 11500, mmHiEnglish},  // pEnv14
    {24, 17000, 22000, mmHiEnglish}, // pCSheet
    {25, 22000, 34000, mmHiEnglish}, // pDSheet
    {26, 34000, 44000, mmHiEnglish}, // pESheet
    {27, 1100, 2200, mmLoMetric},    // pEnvDL
    {28, 1620, 2290, mmLoMetric},    // pEnvC5
    {29, 3240, 4580, mmLoMetric},    // pEnvC3
    {30, 2290, 3240, mmLoMetric},    // pEnvC4
    {31, 1140, 1620, mmLoMetric},    // pEnvC6
    {32, 1140, 2290, mmLoMetric},    // pEnvC65
    {33, 2500, 3530, mmLoMetric},    // pEnvB4
    {34, 1760, 2500, mmLoMetric},    // pEnvB5
    {35, 1760, 1250, mmLoMetric},    // pEnvB6
    {36, 1100, 2300, mmLoMetric},    // pEnvItaly
    {37, 3875, 7500, mmHiEnglish},   // pEnvMonarch
    {38, 3625, 6500, mmHiEnglish},   // pEnvPersonal
    {39, 14875, 11000, mmHiEnglish}, // pFanfoldUSStd
    {40, 8500, 12000, mmHiEnglish},  // pFanfoldGermanStd
    {41, 8500, 13000, mmHiEnglish},  // pFanfoldGermanLegal
    {42, 2500, 3530, mmLoMetric},    // pB4ISO
    {43, 1000, 1480, mmLoMetric},    // pJapanesePostcard
    {44, 9000, 11000, mmHiEnglish},  // p9x11
    {45, 10000, 11000, mmHiEnglish}, // p10x11
    {46, 15000, 11000, mmHiEnglish}, // p15x11
    {47, 2200, 2200, mmLoMetric},    // pEnvInvite
    {50, 9500, 12000, mmHiEnglish},  // pLetterExtra
    {51, 9500, 15000, mmHiEnglish},  // pLegalExtra
    {52, 11690, 18000, mmHiEnglish}, // pTabloidExtra
    {53, 9270, 12690, mmHiEnglish},  // pA4Extra
    {54, 8500, 11000, mmHiEnglish},  // pLetterTransverse
    {55, 2100, 2970, mmLoMetric},    // pA4Transverse
    {56, 9500, 12000, mmHiEnglish},  // pLetterExtraTransverse
    {57, 2270, 3560, mmLoMetric},    // pAPlus
    {58, 3050, 4870, mmLoMetric},    // pBPlus
    {59, 8500, 12690, mmHiEnglish},  // pLetterPlus
    {60, 2100, 3300, mmLoMetric},    // pA4Plus
    {61, 1480, 2100, mmLoMetric},    // pA5Transverse
    {62, 1820, 2570, mmLoMetric},    // pB5Transverse
    {63, 3220, 4450, mmLoMetric},    // pA3Extra
    {64, 1740, 2350, mmLoMetric},    // pA5Extra
    {65, 2010, 2760, mmLoMetric},    // pB5Extra
    {66, 4200, 5940, mmLoMetric},    // pA2
    {67, 2970, 4200, mmLoMetric},    // pA3Transverse
    {68, 3220, 4450, mmLoMetric},    // pA3ExtraTransverse
    {256, 0, 0, mmHiMetric},         // pCustom
};

TPaperType FindPaperTypeById(int Id)
{
    // The pCustom row is never matched; an unknown number, 256 included, still returns pCustom.
    for (int i = 0; i < pCustom; ++i) {
        if (PaperSizeTable[i].ID == Id)
            return TPaperType(i);
    }
    return pCustom;
}

bool GetPaperTypeSize(TPaperType PaperType, int &Width, int &Height, TUnits OutUnits, int dpiX, int dpiY)
{
    // Only table rows before pCustom have a size; Width and Height are left untouched on false.
    if (PaperType < 0 || PaperType >= pCustom)
        return false;
    const TPaperSizeInfo &row = PaperSizeTable[PaperType];
    // Each axis converts with its own resolution, so dpiX affects only Width and dpiY only Height.
    Width = ConvertUnits(row.Width, dpiX, row.Units, OutUnits);
    Height = ConvertUnits(row.Height, dpiY, row.Units, OutUnits);
    return true;
}

TPaperType FindPaperTypeBySize(int Width, int Height, TUnits InUnits, int dpiX, int dpiY)
{
    // Hi-metric divided by 100 is millimetres, rounded to the nearest whole one, so sizes within
    // half a millimetre compare equal: A4's 2100 lo-metric width gives 21000 hi-metric, then 210.
    const auto mm = [](int hiMetric) { return int(std::nearbyint(hiMetric / 100.0)); };
    const int w = mm(ConvertUnits(Width, dpiX, InUnits, mmHiMetric));
    const int h = mm(ConvertUnits(Height, dpiY, InUnits, mmHiMetric));
    // The first match wins: pLetter and pLetterSmall share a size, so that size yields pLetter. A
    // landscape size is not turned, so it matches only rows stored that way round.
    for (int i = 0; i < pCustom; ++i) {
        const TPaperSizeInfo &row = PaperSizeTable[i];
        if (mm(ConvertUnits(row.Width, dpiX, row.Units, mmHiMetric)) == w &&
            mm(ConvertUnits(row.Height, dpiY, row.Units, mmHiMetric)) == h)
            return TPaperType(i);
    }
    return pCustom;
}

void ConvertToGrayscale(QImage &Bitmap, int Brightness, int Contrast, bool transparent, QRgb transparentColor)
{
    if (Bitmap.isNull())
        return;
    // Other formats are converted first, because the loop reads each pixel as a 32-bit QRgb.
    if (Bitmap.format() != QImage::Format_RGB32 && Bitmap.format() != QImage::Format_ARGB32)
        Bitmap = Bitmap.convertToFormat(Bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Integer division truncates toward zero, as the levels were always computed.
    const int offset = (Brightness * 255 - (Contrast + 100) * 128) / 100 + 128;
    // Only the colour bits are compared, so the transparent colour matches at any alpha.
    const QRgb key = transparentColor & 0xFFFFFF;
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x) {
            const QRgb p = line[x];
            if (transparent && (p & 0xFFFFFF) == key)
                continue;
            // The weights add up to 100, so l runs from 0 to 25500 and white gives 25500.
            const int l = qRed(p) * 30 + qGreen(p) * 59 + qBlue(p) * 11;
            // At Contrast 100 the factor doubles and offset is -128: mid-grey 128 gives l = 12800,
            // then 12800 * 200 / 10000 - 128 = 128, which stays put while other levels spread away
            // from it.
            const int v = std::clamp(l * (Contrast + 100) / 10000 + offset, 0, 255);
            // Alpha is carried over unchanged.
            line[x] = qRgba(v, v, v, qAlpha(p));
        }
    }
}

void DrawGrayscale(QPainter *Canvas, const QRect &Rect, const QPicture &Graphic, int Brightness, int Contrast)
{
    const QRect bounds = Graphic.boundingRect();
    // An empty picture draws nothing here, unlike stretchPage, which falls back to a whole page.
    if (!Canvas || Rect.isEmpty() || bounds.isEmpty())
        return;
    // The picture is rendered at its own bounding size; the stretch to Rect happens only when the
    // image is drawn.
    QImage bitmap(bounds.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.translate(-bounds.topLeft());
        drawPictureAsRecorded(&painter, Graphic);
    }
    // A page is drawn on its paper: the paper stays white whatever the levels.
    ConvertToGrayscale(bitmap, Brightness, Contrast, true, qRgb(255, 255, 255));
    DrawBitmapAsDIB(Canvas, bitmap, Rect);
}

void DrawBitmapAsDIB(QPainter *Canvas, const QImage &Bitmap, const QRect &Rect)
{
    if (!Canvas || Bitmap.isNull() || Rect.isEmpty())
        return;
    Canvas->save();
    // The hint is turned off only between save and restore, leaving the caller's hints as they
    // were.
    Canvas->setRenderHint(QPainter::SmoothPixmapTransform, false);
    Canvas->drawImage(Rect, Bitmap);
    Canvas->restore();
}
