#pragma once

// The widget kit's graphics base: the errors its pictures raise, a bitmap
// that knows its pixel format (over QImage, so it may live on any thread),
// our own reader and writer of bitmap files, a base class for the kit's
// pictures, the registry that finds a picture class by file extension, and
// the unsmoothed, masked copies the pictures draw themselves with.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// Errors of the kit's pictures; what() is the French message, in UTF-8.
class EWkGraphicError : public std::runtime_error
{
public:
    explicit EWkGraphicError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};
// A picture whose data cannot make a picture.
class EInvalidGraphic : public EWkGraphicError
{
    using EWkGraphicError::EWkGraphicError;
};
// An operation the picture cannot do.
class EInvalidGraphicOperation : public EWkGraphicError
{
    using EWkGraphicError::EWkGraphicError;
};
// A stream that ends early or holds something else.
class EReadError : public EWkGraphicError
{
public:
    EReadError() : EWkGraphicError(QStringLiteral("Erreur de lecture du flux")) {}
};
// An index outside a list.
class EListError : public EWkGraphicError
{
public:
    explicit EListError(qsizetype index)
        : EWkGraphicError(QStringLiteral("Index de liste hors limites (%1)").arg(index))
    {
    }
};
// The kit's own failures (colour reduction).
class EWkKitError : public EWkGraphicError
{
    using EWkGraphicError::EWkGraphicError;
};

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

namespace Wk {
// Bits per pixel of a format; 0 for the device and custom formats.
int bitsOf(TPixelFormat format);
TPixelFormat formatOfBits(int bits);
// The largest picture the kit accepts from outside data, in pixels a side
// and in pixels in all.
inline constexpr int maxSide = 16384;
inline constexpr qint64 maxPixels = qint64(64) * 1024 * 1024;
inline bool sizeAcceptable(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
}
} // namespace Wk

// A bitmap with the pixel format it is stored in. Indexed formats keep a
// colour table; 15- and 16-bit ones are held as RGB32 but keep their tag.
class TWkBitmap
{
public:
    TWkBitmap() = default;
    TWkBitmap(const QImage &image, TPixelFormat format);

    bool isEmpty() const { return m_image.isNull() || m_image.width() == 0 || m_image.height() == 0; }
    // Whether the bitmap has pixels at all (the classic "has a handle").
    bool hasHandle() const { return !m_image.isNull(); }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }
    TPixelFormat pixelFormat() const { return m_format; }
    const QImage &image() const { return m_image; }
    // Takes an image; its format decides the tag unless one is given.
    void setImage(const QImage &image, TPixelFormat format = TPixelFormat::pfDevice);
    void clear();

    // The bitmap as a bitmap file, in its own format.
    QByteArray SaveToStream() const;
    // Reads a bitmap file; throws EInvalidGraphic when it is not one.
    void LoadFromStream(const QByteArray &bytes);

private:
    QImage m_image;
    TPixelFormat m_format = TPixelFormat::pfDevice;
};

namespace Wk {
// Reads a bitmap file (file header first) at 1, 4, 8, 16, 24 or 32 bits,
// uncompressed or with bit fields, rows bottom-up or top-down. Every size is
// checked against the data present. Throws EInvalidGraphic.
TWkBitmap readBmp(const QByteArray &bytes);
// Reads a device-independent bitmap without file header (info header,
// colour table, pixels), as icons hold them.
TWkBitmap readDib(const QByteArray &bytes, qsizetype offset, int width, int height, qsizetype pixelLimit = -1);
// Writes a bitmap file of the image at 1, 4, 8, 16 (5-5-5), 24 or 32 bits.
// An image with a colour table of the right size keeps it; otherwise
// colours go to the nearest entry of a fixed table (black and white, or
// the 16 standard colours) or, at 8 bits, a uniform 6x6x6 table.
QByteArray writeBmp(const QImage &image, int bits);
// The 16 standard colours of a 4-bit display.
const QList<QRgb> &standardColors16();
} // namespace Wk

// Base of the kit's pictures (animated cursor, GIF image).
class TWkGraphic : public QObject
{
    Q_OBJECT
public:
    explicit TWkGraphic(QObject *parent = nullptr) : QObject(parent) {}

    virtual bool isEmpty() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setWidth(int value) = 0;
    virtual void setHeight(int value) = 0;
    virtual void Draw(QPainter &canvas, const QRect &rect) = 0;
    virtual void LoadFromStream(const QByteArray &bytes) = 0;
    virtual QByteArray SaveToStream() = 0;
    // Reads and writes whole files (writes through QSaveFile); a file that
    // cannot be opened or written raises EWkGraphicError.
    void LoadFromFile(const QString &path);
    void SaveToFile(const QString &path);

signals:
    void OnChange(QObject *sender);
};

namespace Wk {
using GraphicFactory = std::function<std::unique_ptr<TWkGraphic>()>;
struct PictureFormat
{
    QString extension; // lower case, without the dot
    QString description;
    GraphicFactory create;
};
// The picture loader's list of formats: a format registered again replaces
// the older entry.
void registerFileFormat(const QString &extension, const QString &description, GraphicFactory create);
QList<PictureFormat> registeredFormats();
// Makes the picture class registered for the file's extension and loads the
// file; nullptr when no class is registered for it. Load errors are thrown.
std::unique_ptr<TWkGraphic> loadPicture(const QString &path);
} // namespace Wk

namespace Wk {

// Copies srcRect of src onto dst of the painter, stretched with no smoothing,
// combined with what is there by the given mode (raster operations included).
void stretchBlt(QPainter &painter, const QRect &dst, const QImage &src, const QRect &srcRect,
                QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver);

// Copies srcRect of src stretched onto dst, but only where the mask (same
// coordinates as src) is black; where it is white the destination stays as
// it was. A palette replaces the colour table of an indexed source.
void transparentStretchBlt(QPainter &painter, const QRect &dst, const QImage &src, const QRect &srcRect,
                           const QImage &mask, const QList<QRgb> *palette = nullptr);

} // namespace Wk
