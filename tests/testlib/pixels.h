#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

// Pixel checks of painted controls: a widget rendered offscreen, in a font
// drawn without antialiasing so that colours are exact.
inline QImage shot(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The control painted over a window colour of the test's choice, so that
// what it leaves unpainted is known.
inline QImage renderOver(QWidget &widget, const QColor &background)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, background);
    widget.setPalette(palette);
    return widget.grab().toImage();
}

inline QFont crispFont(int size = 10)
{
    QFont font(QStringLiteral("DejaVu Sans"), size);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The bounding box of the pixels of one colour.
inline QRect boxOf(const QImage &image, QRgb color)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The bounding box of the pixels that are not of one colour.
inline QRect boxOfAllBut(const QImage &image, const QColor &background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}
