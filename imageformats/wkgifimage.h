#pragma once

// GIF pictures: a tolerant reader of GIF87a/GIF89a files that keeps each
// frame's image data as stored and decodes it on first use, an encoder of
// bitmaps back into image data (giflib does the LZW coding), a writer, the
// clipboard form and the picture loader's registration.

#include "imageformats/wkgraphic.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class TWkAni;
class TWkGIFImage;

struct TGIFColorTableRec
{
    int Count = 0;
    std::array<std::array<quint8, 3>, 256> Colors{};
    QRgb color(int i) const { return qRgb(Colors[i][0], Colors[i][1], Colors[i][2]); }
    bool operator==(const TGIFColorTableRec &other) const;
};

// Shared by every copy of an image.
struct TGIFData
{
    QList<QByteArray> FComment;
    quint8 FAspectRatio = 0;
    quint8 FBitsPerPixel = 0;
    quint8 FColorResBits = 0;
    TGIFColorTableRec FColorTable;
};

// Shared by every copy of a frame.
struct TGIFItem
{
    // Absent until read or encoded.
    std::optional<QByteArray> FImageData;
    QSize FSize;
    quint8 FPackedFields = 0;
    quint8 FBitsPerPixel = 0;
    TGIFColorTableRec FColorTable;
};

class TExtension
{
public:
    enum TExtensionKind { ekGraphicControl, ekPlainText, ekApplication, ekComment };
    TExtensionKind FKind = ekGraphicControl;
    // One string per data sub-block; absent for a graphic control extension.
    std::optional<QList<QByteArray>> FData;
    QByteArray FRecord;
};

enum TFrameDisposal { fdNone, fdKeep, fdToBackground, fdToPrevious };
enum TGIFFileVersion { fvNone, fv87a, fv89a };

class TWkGIFFrame
{
public:
    explicit TWkGIFFrame(TWkGIFImage *owner);

    void NewImage();
    void NewBitmap();
    // The decoded picture, made from the image data on first use.
    const TWkBitmap &Bitmap();
    bool hasBitmap() const { return !m_bitmap.isEmpty(); }
    int Width();
    int Height();
    void Draw(QPainter &canvas, const QRect &rect, bool transparent);
    QList<QByteArray> Comment() const;
    void setComment(const QList<QByteArray> &lines);
    // Makes the image data from the bitmap.
    void EncodeBitmap();
    void UpdateExtensions();

    void Assign(const TWkGIFFrame *source);
    void Assign(const TWkGIFImage *source);
    void Assign(const TWkBitmap &bitmap, std::optional<QRgb> transparentColor = {});
    // The frame as a plain bitmap with its transparent colour, if any.
    TWkBitmap toBitmap(std::optional<QRgb> *transparentColor = nullptr);

    TWkGIFImage *FOwner;
    std::shared_ptr<TGIFItem> FImage;
    std::vector<TExtension> FExtensions;
    QPoint FOrigin;
    bool FInterlaced = false;
    bool FCorrupted = false;
    bool FGrayscale = false;
    std::optional<QRgb> FTransparentColor;
    quint16 FAnimateInterval = 0;
    TFrameDisposal FDisposal = fdNone;
    bool FLocalColors = false;

private:
    friend class TWkGIFImage;
    TWkBitmap m_bitmap;
    bool m_decoded = false;
};

class TWkGIFImage : public TWkGraphic
{
    Q_OBJECT
public:
    explicit TWkGIFImage(QObject *parent = nullptr);
    ~TWkGIFImage() override;

    // The clipboard format and the file format's description.
    static QString clipboardFormat();

    void NewImage();
    int Count() const { return int(m_items.size()); }
    // Throws EListError out of range.
    TWkGIFFrame &Frames(int index);
    int FrameIndex() const { return m_frameIndex; }
    void setFrameIndex(int value);
    std::optional<QRgb> BackgroundColor() const { return m_backgroundColor; }
    int ScreenWidth() const;
    int ScreenHeight() const;
    bool Looping() const { return m_looping; }
    void setLooping(bool value) { m_looping = value; }
    quint16 RepeatCount() const { return m_repeatCount; }
    void setRepeatCount(quint16 value) { m_repeatCount = value; }
    TGIFFileVersion Version() const { return m_version; }
    const std::shared_ptr<TGIFData> &data() const { return m_image; }
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool value) { m_transparent = value; }

    // Appends a frame made from the bitmap and makes it current.
    int AddFrame(const TWkBitmap &bitmap);
    const TWkBitmap &GetBitmap();
    bool GetTransparent();
    bool Equals(const TWkGIFImage *other) const;
    void UpdateScreenSize();

    void Assign(const TWkGIFImage *source);
    void Assign(const TWkGIFFrame *source);
    void Assign(const TWkBitmap &bitmap);
    void Assign(TWkAni *source);

    bool isEmpty() const override;
    int width() const override;
    int height() const override;
    void setWidth(int value) override;
    void setHeight(int value) override;
    void Draw(QPainter &canvas, const QRect &rect) override;
    void LoadFromStream(const QByteArray &bytes) override;
    QByteArray SaveToStream() override;
    // Form data: a 32-bit length, then the file.
    void ReadData(const QByteArray &bytes);
    QByteArray WriteData();
    // The reader itself: size bytes of data (all of it when 0 or less).
    void ReadGIF(const QByteArray &data, qint64 size, bool decodeFirst);
    QByteArray WriteGIF(bool withLength);

    // The first frame as an image, and the GIF form when every frame has
    // image data.
    void SaveToClipboardFormat(QMimeData &mime);
    void LoadFromClipboardFormat(const QMimeData &mime);

signals:
    void OnProgress(QObject *sender, int percent);

private:
    friend class TWkGIFFrame;
    struct Reader;
    std::shared_ptr<TGIFData> m_image;
    TGIFFileVersion m_version = fvNone;
    std::vector<std::unique_ptr<TWkGIFFrame>> m_items;
    int m_frameIndex = -1;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::optional<QRgb> m_backgroundColor;
    bool m_looping = false;
    quint16 m_repeatCount = 1;
    bool m_transparent = true;
};
