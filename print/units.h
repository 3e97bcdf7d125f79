#pragma once

#include <QtGlobal>

// Measurement units of the print-preview component and their conversions.
// Every length a caller gives the component is in one of these.
enum TUnits { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmTWIPS, mmPoints };

// Units per inch; dpi stands for mmPixel. An unknown unit gives 0.
int unitsPerInch(TUnits units, int dpi);

// Value from InUnits to OutUnits, pixels at DPI. The exact shortcuts (0.1 to
// 0.01 mm, 0.01 to 0.001 inch, points to twips and back) multiply or divide
// with truncation; every other pair rounds to nearest, halves to even.
int ConvertUnits(int Value, int DPI, TUnits InUnits, TUnits OutUnits);

// Number * Numerator / Denominator with a 64-bit product, rounded half away
// from zero; -1 when Denominator is 0 or the result leaves 32 bits.
int MulDiv(int Number, int Numerator, int Denominator);

// Logical pixels per inch of the screen as pages are recorded on it.
int screenPixelsPerInchX();
int screenPixelsPerInchY();
