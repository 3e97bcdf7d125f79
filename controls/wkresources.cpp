/*
 * Builds the kit's bitmap resources in code instead of loading them. Each pixel of a 13 by 13
 * image is sorted by its distance from the centre into outside, rim, body or glint, and a per-part
 * colour function paints it. The LED picture and its mask use the same sorting, so the mask's
 * white falls exactly on the picture's black surround. wkResourceBitmap finds the name in a table
 * built once and draws a fresh image on every call.
 */
#include "controls/wkresources.h"

#include <QHash>

#include <cmath>
#include <functional>

namespace {

// The lamp: a round body of pure green (the colour the LED replaces), a grey
// rim and a white glint, on black so that it can be OR-ed over a masked hole.
constexpr int LampSize = 13;
constexpr double Centre = (LampSize - 1) / 2.0;
constexpr double OuterRadius = 6.4;
constexpr double RimRadius = 5.3;

enum class Part { Outside, Rim, Body, Glint };

// The tests run from the outside in, so a pixel can be glint only inside the rim radius. With
// Centre 6: (0,0) lies about 8.49 away and is Outside, (6,0) lies 6 away and is Rim, and (4,4)
// lies 0 from the glint point and is Glint.
Part lampPart(int x, int y)
{
    const double d = std::hypot(x - Centre, y - Centre);
    if (d > OuterRadius)
        return Part::Outside;
    if (d > RimRadius)
        return Part::Rim;
    if (std::hypot(x - 4.0, y - 4.0) <= 1.5)
        return Part::Glint;
    return Part::Body;
}

QImage drawLamp(const std::function<QRgb(Part)> &colour)
{
    QImage image(LampSize, LampSize, QImage::Format_RGB32);
    for (int y = 0; y < LampSize; ++y)
        for (int x = 0; x < LampSize; ++x)
            image.setPixel(x, y, colour(lampPart(x, y)));
    return image;
}

QImage ledPicture()
{
    return drawLamp([](Part part) -> QRgb {
        switch (part) {
        case Part::Outside:
            return qRgb(0, 0, 0);
        case Part::Rim:
            return qRgb(0x50, 0x50, 0x50);
        case Part::Glint:
            return qRgb(0xFF, 0xFF, 0xFF);
        case Part::Body:
            break;
        }
        // Body, and any value the switch does not return for, gets pure green.
        return qRgb(0, 0xFF, 0);
    });
}

QImage ledMask()
{
    // The mask is white outside the lamp and black over rim, body and glint alike.
    return drawLamp([](Part part) { return part == Part::Outside ? qRgb(0xFF, 0xFF, 0xFF) : qRgb(0, 0, 0); });
}

} // namespace

QImage wkResourceBitmap(const QString &name)
{
    static const QHash<QString, std::function<QImage()>> bitmaps{
        {QStringLiteral("WkCustomLEDGREEN"), ledPicture},
        {QStringLiteral("WkCustomLEDMASK"), ledMask},
    };
    const auto found = bitmaps.constFind(name);
    return found == bitmaps.constEnd() ? QImage() : (*found)();
}
