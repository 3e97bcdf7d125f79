#include "print/units.h"

#include <QPicture>

#include <cfenv>
#include <cmath>
#include <limits>

int unitsPerInch(TUnits units, int dpi)
{
    switch (units) {
    case mmPixel:
        return dpi;
    case mmLoMetric:
        return 254;
    case mmHiMetric:
        return 2540;
    case mmLoEnglish:
        return 100;
    case mmHiEnglish:
        return 1000;
    case mmTWIPS:
        return 1440;
    case mmPoints:
        return 72;
    }
    return 0;
}

namespace {

bool known(TUnits u)
{
    return u >= mmPixel && u <= mmPoints;
}

int roundEven(double v)
{
    // The default rounding mode sends halves to the even neighbour.
    const double r = std::nearbyint(v);
    if (r >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace

int ConvertUnits(int Value, int DPI, TUnits InUnits, TUnits OutUnits)
{
    if (!known(InUnits) || !known(OutUnits))
        return Value;
    if (InUnits == OutUnits)
        return Value;
    if ((InUnits == mmLoMetric && OutUnits == mmHiMetric) || (InUnits == mmLoEnglish && OutUnits == mmHiEnglish))
        return Value * 10;
    if ((InUnits == mmHiMetric && OutUnits == mmLoMetric) || (InUnits == mmHiEnglish && OutUnits == mmLoEnglish))
        return Value / 10;
    if (InUnits == mmPoints && OutUnits == mmTWIPS)
        return Value * 20;
    if (InUnits == mmTWIPS && OutUnits == mmPoints)
        return Value / 20;
    const int in = unitsPerInch(InUnits, DPI);
    const int out = unitsPerInch(OutUnits, DPI);
    if (in == 0)
        return Value;
    // The product is taken in 64 bits: a large page in fine units must not wrap.
    return roundEven(double(qint64(Value) * out) / in);
}

int MulDiv(int Number, int Numerator, int Denominator)
{
    if (Denominator == 0)
        return -1;
    const qint64 product = qint64(Number) * Numerator;
    qint64 q = product / Denominator;
    const qint64 r = product % Denominator;
    // Round half away from zero, as the system's own does.
    if (2 * std::llabs(r) >= std::llabs(qint64(Denominator)))
        q += ((product < 0) != (Denominator < 0)) ? -1 : 1;
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}

int screenPixelsPerInchX()
{
    // A page is a picture; its density is the one pictures record at.
    return QPicture().logicalDpiX();
}

int screenPixelsPerInchY()
{
    return QPicture().logicalDpiY();
}
