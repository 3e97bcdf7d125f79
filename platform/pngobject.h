#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;
class QRect;

// A PNG picture as the image list keeps it: its colour type, one byte per
// sample (palette indexes, grey, or red-green-blue), the alpha samples in rows
// of their own, the palette, and the kind of transparency. Pictures are read
// and written through libpng; damaged or oversized data is refused with a
// message the caller can show, never a crash or a huge allocation.
class TPNGObject
{
public:
    // The PNG colour type numbers.
    enum ColorType { ctGrey = 0, ctRGB = 2, ctPalette = 3, ctGreyAlpha = 4, ctRGBAlpha = 6 };
    enum TransparencyMode {
        ptmNone,    // opaque
        ptmBit,     // one colour is transparent (TransparentColor)
        ptmPartial, // alpha per pixel, or per palette entry
    };
    // Bounds checked on the declared size before anything is allocated.
    static constexpr int MaxSide = 4096;
    static constexpr qint64 MaxPixels = 4 * 1024 * 1024;

    TPNGObject() = default;

    // Reads a whole PNG file's bytes; on failure the picture is left empty and
    // *error says why in French.
    bool loadFromData(const QByteArray &bytes, QString *error = nullptr);
    // The picture as PNG bytes (8 bits per sample); empty when it cannot be
    // written (an empty picture, or libpng refusing).
    QByteArray saveToData(QString *error = nullptr) const;

    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    ColorType colorType() const { return m_colorType; }
    // The bit depth the picture was read with (8 for pictures made here).
    int bitDepth() const { return m_bitDepth; }
    bool interlaced() const { return m_interlaced; }
    TransparencyMode transparencyMode() const;
    // The transparent colour of single-colour transparency (alpha ignored).
    QRgb transparentColor() const { return m_transparentColor; }
    void setTransparentColor(QRgb color);

    // One byte per sample: 1 for palette and grey types, 3 for RGB types.
    int samplesPerPixel() const;
    uint8_t *scanline(int y);
    const uint8_t *scanline(int y) const;
    // The alpha samples of a row; nullptr for types without alpha.
    uint8_t *alphaScanline(int y);
    const uint8_t *alphaScanline(int y) const;
    // Palette entries, with the tRNS alpha of each entry in the alpha byte.
    const QList<QRgb> &palette() const { return m_palette; }
    void setPalette(const QList<QRgb> &palette);

    // The colour of one pixel with its alpha (0 transparent): palette, tRNS
    // colour and alpha rows all applied. Out of range: 0.
    QRgb pixel(int x, int y) const;

    // An empty picture of a type and size; samples zero, alpha 255.
    void create(ColorType type, int width, int height);
    // Turns a picture without alpha into grey-alpha or RGB-alpha (palette
    // pictures become RGB-alpha): alpha 255, or 0 on the transparent colour
    // and palette alpha where the picture had them.
    void createAlpha();
    // Converts to RGB-alpha whatever the type.
    void convertToRGBAlpha();

    // From and to Qt images: an image with an alpha channel gives RGB-alpha,
    // others RGB. toImage is ARGB32 (not premultiplied).
    void assign(const QImage &image);
    QImage toImage() const;
    void draw(QPainter &painter, const QRect &rect) const;

    bool operator==(const TPNGObject &other) const;

private:
    int m_width = 0;
    int m_height = 0;
    ColorType m_colorType = ctRGBAlpha;
    int m_bitDepth = 8;
    bool m_interlaced = false;
    bool m_hasTransparentColor = false;
    QRgb m_transparentColor = 0;
    std::vector<uint8_t> m_samples;
    std::vector<uint8_t> m_alpha;
    QList<QRgb> m_palette;
};
