#pragma once

#include "print/units.h"

#include <QImage>

class QPainter;
class QPicture;

// The standard paper sizes of the print components, in the order and with
// the numbers the printer drivers use.
enum TPaperType {
    pLetter,
    pLetterSmall,
    pTabloid,
    pLedger,
    pLegal,
    pStatement,
    pExecutive,
    pA3,
    pA4,
    pA4Small,
    pA5,
    pB4,
    pB5,
    pFolio,
    pQuatro,
    p10x14,
    p11x17,
    pNote,
    pEnv9,
    pEnv10,
    pEnv11,
    pEnv12,
    pEnv14,
    pCSheet,
    pDSheet,
    pESheet,
    pEnvDL,
    pEnvC5,
    pEnvC3,
    pEnvC4,
    pEnvC6,
    pEnvC65,
    pEnvB4,
    pEnvB5,
    pEnvB6,
    pEnvItaly,
    pEnvMonarch,
    pEnvPersonal,
    pFanfoldUSStd,
    pFanfoldGermanStd,
    pFanfoldGermanLegal,
    pB4ISO,
    pJapanesePostcard,
    p9x11,
    p10x11,
    p15x11,
    pEnvInvite,
    pLetterExtra,
    pLegalExtra,
    pTabloidExtra,
    pA4Extra,
    pLetterTransverse,
    pA4Transverse,
    pLetterExtraTransverse,
    pAPlus,
    pBPlus,
    pLetterPlus,
    pA4Plus,
    pA5Transverse,
    pB5Transverse,
    pA3Extra,
    pA5Extra,
    pB5Extra,
    pA2,
    pA3Transverse,
    pA3ExtraTransverse,
    pCustom
};

struct TPaperSizeInfo
{
    int ID;    // the drivers' paper number
    int Width; // portrait, in Units
    int Height;
    TUnits Units;
};

extern const TPaperSizeInfo PaperSizeTable[pCustom + 1];

// The first paper with that number, else pCustom.
TPaperType FindPaperTypeById(int Id);
// The paper's portrait size in OutUnits (pixels at dpiX/dpiY); false for pCustom.
bool GetPaperTypeSize(TPaperType PaperType, int &Width, int &Height, TUnits OutUnits, int dpiX, int dpiY);
// The first paper whose size, rounded to whole millimetres, is Width x Height
// (in InUnits, unrotated), else pCustom.
TPaperType FindPaperTypeBySize(int Width, int Height, TUnits InUnits, int dpiX, int dpiY);

// Grey levels for printing or showing a page in grey: Brightness shifts by
// 2.55 levels a step, Contrast scales around the middle grey by
// (Contrast + 100) %, both in -100..100. Pixels of the transparent colour
// (when transparent is true) are left as they are.
void ConvertToGrayscale(QImage &Bitmap, int Brightness, int Contrast, bool transparent = false,
                        QRgb transparentColor = 0);

// Draws Graphic in grey, stretched into Rect: it is rendered on white at its
// own size, white left as paper, then converted and drawn as an image, which
// every printer takes.
void DrawGrayscale(QPainter *Canvas, const QRect &Rect, const QPicture &Graphic, int Brightness, int Contrast);
// Draws Bitmap stretched into Rect, pixel by pixel, without smoothing.
void DrawBitmapAsDIB(QPainter *Canvas, const QImage &Bitmap, const QRect &Rect);
