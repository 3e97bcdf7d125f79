/*
 * Converts between QColor and an int holding red, green and blue in its three low bytes.
 */
#include "platform/colorvalue.h"

QColor fromColorValue(int value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int toColorValue(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
