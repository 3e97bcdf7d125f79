/*
 * Tests TWkGIFImage, which reads GIF files into frames, writes them back, encodes bitmaps and
 * draws the current frame. Most tests load the file that animation() builds with GifBuilder. Its
 * four frames carry a global and a local colour table, transparency, three disposals, delays, an
 * interlaced frame, comments and a loop. Other tests build small files, or damage one byte at a
 * known offset. The results are checked against the decoded pixels, against giflib reading the
 * same bytes through slurp, and against Qt's GIF reader where there is one, while
 * deferredClearData, an LZW coder of its own, gives the decoder code streams that fill the table
 * with no clear code.
 */
#include "gifbuilder.h"
#include "testenv.h"

#include "imageformats/wkani.h"
#include "imageformats/wkgifcodec.h"
#include "imageformats/wkgifimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QtEndian>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {
// Indices 0 to 3 are black, red, green and blue; the background index 2 given in animation() makes
// the background green.
const QList<QRgb> palette4 = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

QList<QList<int>> pattern(int w, int h, int shift)
{
    // Row-major indices (x + y + shift) % 4, a diagonal stripe in which pixel (0,0) has index
    // shift % 4.
    QList<QList<int>> rows;
    for (int y = 0; y < h; ++y) {
        QList<int> row;
        for (int x = 0; x < w; ++x)
            row.append((x + y + shift) % 4);
        rows.append(row);
    }
    return rows;
}

// The 4-frame animation: local tables, a transparent frame, disposals,
// delays, comments and a loop.
QByteArray animation()
{
    // An 8 x 8 screen with palette4; the last argument, 2, is what makes BackgroundColor green in
    // readsTheAnimation.
    GifBuilder g("89a", 8, 8, palette4, 2);
    g.loop(0);
    // Delay 10 and disposal 1 before frame 0, read back as FAnimateInterval 100 and fdKeep, since
    // intervals are kept in milliseconds.
    g.control(10, 1);
    g.image(pattern(8, 8, 0));
    // Frame 1 gets delay 20, disposal 2 (fdToBackground) and transparent index 3, which is blue.
    g.control(20, 2, 3);
    g.comment({"deuxième", "image"});
    // A 4 x 4 frame placed at (2,3), read back as FOrigin.
    g.image(pattern(4, 4, 1), 2, 3);
    g.control(5, 3);
    // Frame 2 has its own table; its pixel (0,0) has index 2, so it reads as (7,7,7).
    g.image(pattern(8, 8, 2), 0, 0, {qRgb(9, 9, 9), qRgb(8, 8, 8), qRgb(7, 7, 7), qRgb(6, 6, 6)});
    // No graphic control comes before frame 3, so its interval is 0; the flag makes it interlaced.
    g.image(pattern(8, 8, 3), 0, 0, {}, true);
    // Comments after the last frame go to the image's FComment, not to a frame.
    g.comment({"fin"});
    g.comment({"a", "b"});
    return g.done();
}

QRgb colourAt(TWkGIFFrame &frame, int x, int y)
{
    return frame.Bitmap().image().pixel(x, y);
}

QString errorOf(const std::function<void()> &f)
{
    // Returns the message of an EWkGraphicError thrown by f, or an empty string when f returns
    // normally; any other exception passes through.
    try {
        f();
    } catch (const EWkGraphicError &e) {
        return e.message();
    }
    return {};
}

// giflib reads a whole file, as another program would.
struct Slurped
{
    // The frame count giflib reports, kept even when ok is false.
    int frames = 0;
    QList<std::vector<uchar>> rasters;
    bool ok = false;
};
int readMemory(GifFileType *gif, GifByteType *buffer, int length)
{
    // giflib's read callback reads from the QBuffer that DGifOpen stored as UserData, and returns
    // how many bytes it got, which is fewer than asked for at the end.
    auto *b = static_cast<QBuffer *>(gif->UserData);
    return int(b->read(reinterpret_cast<char *>(buffer), length));
}
Slurped slurp(const QByteArray &file)
{
    Slurped s;
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    int error = 0;
    // If the file cannot be opened, s comes back with ok false and no frames.
    GifFileType *gif = DGifOpen(&buffer, readMemory, &error);
    if (!gif)
        return s;
    // DGifSlurp decodes every image; ok tells whether the whole file read without error.
    s.ok = DGifSlurp(gif) == GIF_OK;
    s.frames = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &im = gif->SavedImages[i];
        // Each raster is Width * Height indices at one byte per pixel, copied before the file is
        // closed.
        const std::size_t n = std::size_t(im.ImageDesc.Width) * std::size_t(im.ImageDesc.Height);
        s.rasters.append(std::vector<uchar>(im.RasterBits, im.RasterBits + n));
    }
    DGifCloseFile(gif, &error);
    return s;
}

// Image data from an LZW coder of our own that never sends a clear code
// once its table is full (a deferred clear), as some encoders do.
QByteArray deferredClearData(const std::vector<uchar> &pixels, int bits)
{
    // For 8-bit pixels the clear code is 256 and end of information is 257; the first free code is
    // 258, and codes start 9 bits wide.
    const int clear = 1 << bits, eoi = clear + 1;
    int codeSize = bits + 1, next = eoi + 1;
    std::map<std::pair<int, int>, int> table;
    QByteArray packed;
    quint32 buffer = 0;
    int filled = 0;
    // Codes are packed least significant bit first into a bit buffer, which writes out each byte
    // as soon as it is full.
    const auto emitCode = [&](int code) {
        buffer |= quint32(code) << filled;
        filled += codeSize;
        while (filled >= 8) {
            packed.append(char(buffer & 0xFF));
            buffer >>= 8;
            filled -= 8;
        }
    };
    emitCode(clear);
    // pixels must not be empty. current is the code for the longest string matched so far, and
    // each pixel either extends it through the table or ends it.
    int current = pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        const auto found = table.find({current, k});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        emitCode(current);
        // Once code 4095 has been given out no entry is added and no clear is sent, so the rest of
        // the data uses 12-bit codes and the table as it stands.
        if (next < 4096) {
            table[{current, k}] = next++;
            // The width grows once the code just added no longer fits: with bits 8, adding code
            // 512 gives next - 1 = 512 >= 1 << 9, so codes become 10 bits.
            if (next - 1 >= (1 << codeSize) && codeSize < 12)
                ++codeSize;
        }
        current = k;
    }
    emitCode(current);
    emitCode(eoi);
    // Bits left over, fewer than a byte, are written as a last, zero-padded byte.
    if (filled > 0)
        packed.append(char(buffer & 0xFF));
    // Image data is the minimum code size byte, then sub-blocks of at most 255 bytes that each
    // start with their length, then a zero-length block that ends them.
    QByteArray data(1, char(bits));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        data.append(char(block.size()));
        data.append(block);
    }
    data.append('\0');
    return data;
}
} // namespace

class TestWkGifImage : public QObject
{
    Q_OBJECT

private slots:
    void readsTheAnimation()
    {
        TWkGIFImage gif;
        QSignalSpy changes(&gif, &TWkGraphic::OnChange);
        gif.LoadFromStream(animation());
        // Loading sends OnChange exactly once, however many frames there are.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(gif.Count(), 4);
        QCOMPARE(gif.FrameIndex(), 0);
        QCOMPARE(gif.Version(), fv89a);
        QVERIFY(gif.Looping());
        QCOMPARE(gif.RepeatCount(), quint16(0));
        QCOMPARE(gif.ScreenWidth(), 8);
        QCOMPARE(gif.ScreenHeight(), 8);
        QCOMPARE(gif.BackgroundColor().value(), qRgb(0, 255, 0));
        // The two comment blocks after the last frame are read with an element of two CR LF pairs
        // between them.
        QCOMPARE(gif.data()->FComment, (QList<QByteArray>{"fin", "\r\n\r\n", "a", "b"}));

        TWkGIFFrame &first = gif.Frames(0);
        // Frame 0 uses the global table only and has no transparent index.
        QCOMPARE(first.FAnimateInterval, quint16(100));
        QCOMPARE(first.FDisposal, fdKeep);
        QVERIFY(!first.FTransparentColor);
        QVERIFY(!first.FLocalColors);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(colourAt(first, x, y), palette4[(x + y) % 4]);

        TWkGIFFrame &second = gif.Frames(1);
        QCOMPARE(second.FOrigin, QPoint(2, 3));
        QCOMPARE(second.Width(), 4);
        QCOMPARE(second.FAnimateInterval, quint16(200));
        QCOMPARE(second.FDisposal, fdToBackground);
        // Index 3 of palette4 is the transparent colour the second control gave.
        QCOMPARE(second.FTransparentColor.value(), qRgb(0, 0, 255));
        QCOMPARE(second.Comment(), (QList<QByteArray>{"deuxième", "image"}));
        QCOMPARE(colourAt(second, 0, 0), palette4[1]);

        TWkGIFFrame &third = gif.Frames(2);
        QVERIFY(third.FLocalColors);
        QCOMPARE(third.FDisposal, fdToPrevious);
        QCOMPARE(third.FAnimateInterval, quint16(50));
        // Pixel (0,0) has index 2 and (1,0) index 3, both taken from the local table (9,9,9),
        // (8,8,8), (7,7,7), (6,6,6).
        QCOMPARE(colourAt(third, 0, 0), qRgb(7, 7, 7));
        QCOMPARE(colourAt(third, 1, 0), qRgb(6, 6, 6));

        TWkGIFFrame &fourth = gif.Frames(3);
        QVERIFY(fourth.FInterlaced);
        // Frame 3 has no graphic control, so its interval is 0, and its interlaced rows still come
        // out in order.
        QCOMPARE(fourth.FAnimateInterval, quint16(0));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(colourAt(fourth, x, y), palette4[(x + y + 3) % 4]);
        // Every byte of the last frame was present, so it is not marked damaged.
        QVERIFY(!fourth.FCorrupted);
    }

    // Written back, each frame's image data is kept byte for byte, and
    // giflib and Qt's own reader see the same pixels.
    void writtenBack()
    {
        TWkGIFImage gif;
        const QByteArray original = animation();
        gif.LoadFromStream(original);
        QList<QByteArray> stored;
        for (int i = 0; i < gif.Count(); ++i)
            stored.append(*gif.Frames(i).FImage->FImageData);
        const QByteArray written = gif.SaveToStream();
        QCOMPARE(written.left(6), QByteArray("GIF89a"));
        // The loop extension right after the global table.
        QVERIFY(written.contains(QByteArray("!\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19)));

        TWkGIFImage again;
        again.LoadFromStream(written);
        QCOMPARE(again.Count(), 4);
        for (int i = 0; i < 4; ++i) {
            // The data written out is the data read in, so frames are not re-encoded on saving.
            QCOMPARE(*again.Frames(i).FImage->FImageData, stored[i]);
            QCOMPARE(again.Frames(i).FAnimateInterval, gif.Frames(i).FAnimateInterval);
            QCOMPARE(again.Frames(i).FDisposal, gif.Frames(i).FDisposal);
            QCOMPARE(again.Frames(i).FOrigin, gif.Frames(i).FOrigin);
            QCOMPARE(again.Frames(i).Bitmap().image(), gif.Frames(i).Bitmap().image());
        }
        QCOMPARE(again.Frames(1).FTransparentColor, gif.Frames(1).FTransparentColor);
        QCOMPARE(again.data()->FComment, gif.data()->FComment);

        // giflib must read the written file, and frame 0's indices must be the pattern with shift
        // 0.
        const Slurped s = slurp(written);
        QVERIFY(s.ok);
        QCOMPARE(s.frames, 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(int(s.rasters[0][std::size_t(y * 8 + x)]), (x + y) % 4);

        QBuffer buffer;
        buffer.setData(written);
        QImageReader reader(&buffer, "gif");
        // The rest needs Qt's GIF plugin, so it is skipped where Qt has none.
        if (!reader.canRead())
            QSKIP("Qt has no GIF reader here");
        const QImage first = reader.read().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(first.pixel(x, y), palette4[(x + y) % 4]);
    }

    void encodedFromABitmap()
    {
        QImage image(5, 3, QImage::Format_RGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                image.setPixel(x, y, qRgb(x * 50, y * 100, 7));
        TWkGIFImage gif;
        gif.Assign(TWkBitmap(image, TPixelFormat::pf24bit));
        QCOMPARE(gif.Count(), 1);
        const QByteArray written = gif.SaveToStream();
        // A single frame is written as 87a; adding a second frame further on turns it into 89a.
        QCOMPARE(written.left(6), QByteArray("GIF87a"));
        // Byte 10 is the screen descriptor's packed byte; 0xF7 announces a global table of 256
        // entries, the 768 bytes that the next offset steps over.
        QCOMPARE(quint8(written[10]), quint8(0xF7));
        // The 6-byte header, the 7-byte screen descriptor and the 768-byte table lead to the image
        // separator.
        QCOMPARE(written[6 + 7 + 768], ',');
        QCOMPARE(quint8(written[6 + 7 + 768 + 9]), quint8(0)); // no local table
        QVERIFY(written.endsWith(';'));
        const Slurped s = slurp(written);
        QVERIFY(s.ok);
        TWkGIFImage back;
        back.LoadFromStream(written);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(back.Frames(0).Bitmap().image().pixel(x, y), image.pixel(x, y));

        // A second frame: 89a, and a local table.
        gif.AddFrame(TWkBitmap(image, TPixelFormat::pf24bit));
        gif.Frames(1).FAnimateInterval = 125;
        const QByteArray two = gif.SaveToStream();
        QCOMPARE(two.left(6), QByteArray("GIF89a"));
        TWkGIFImage back2;
        back2.LoadFromStream(two);
        QCOMPARE(back2.Count(), 2);
        QVERIFY(back2.Frames(1).FLocalColors);
        QVERIFY(!back2.Frames(0).FLocalColors);
        // Intervals are stored in hundredths of a second, so 125 ms is written as 12 and read back
        // as 120.
        QCOMPARE(back2.Frames(1).FAnimateInterval, quint16(120));
        // Frame 0 is read back with no extension blocks at all.
        QCOMPARE(back2.Frames(0).FExtensions.size(), std::size_t(0));
    }

    void transparentColourNotInTheTable()
    {
        TWkGIFImage gif;
        gif.LoadFromStream(animation());
        // (1,2,3) is in neither table of animation(), so no transparent index can be written and
        // the frame reads back opaque.
        gif.Frames(1).FTransparentColor = qRgb(1, 2, 3);
        TWkGIFImage back;
        back.LoadFromStream(gif.SaveToStream());
        QVERIFY(!back.Frames(1).FTransparentColor);
    }

    void loopOnlyWithTwoFrames()
    {
        TWkGIFImage gif;
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        gif.Assign(TWkBitmap(image, TPixelFormat::pf24bit));
        gif.setLooping(true);
        gif.setRepeatCount(0);
        // With only one frame, no loop extension is written, even though looping is on.
        QVERIFY(!gif.SaveToStream().contains("NETSCAPE"));
        gif.AddFrame(TWkBitmap(image, TPixelFormat::pf24bit));
        QVERIFY(gif.SaveToStream().contains(QByteArray("!\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19)));
    }

    void longCommentLinesAreCut()
    {
        TWkGIFImage gif;
        gif.LoadFromStream(animation());
        gif.data()->FComment = {QByteArray(300, 'x')};
        TWkGIFImage back;
        back.LoadFromStream(gif.SaveToStream());
        // Each comment line is cut to 255 bytes, the most that one sub-block holds.
        QCOMPARE(back.data()->FComment, (QList<QByteArray>{QByteArray(255, 'x')}));
    }

    void formData()
    {
        TWkGIFImage gif;
        gif.LoadFromStream(animation());
        const QByteArray data = gif.WriteData();
        // WriteData starts with a 32-bit little-endian count of the bytes that follow it.
        QCOMPARE(qFromLittleEndian<quint32>(data.constData()), quint32(data.size() - 4));
        TWkGIFImage back;
        back.ReadData(data);
        QCOMPARE(back.Count(), 4);
        // Data one byte short of that count is a read error.
        QCOMPARE(errorOf([&] { back.ReadData(data.left(data.size() - 1)); }),
                 QStringLiteral("Erreur de lecture du flux"));
    }

    void clipboard()
    {
        TWkGIFImage gif;
        gif.LoadFromStream(animation());
        QMimeData mime;
        gif.SaveToClipboardFormat(mime);
        QVERIFY(mime.hasImage());
        // A loaded image goes to the clipboard both as a picture and as its GIF bytes under
        // clipboardFormat().
        QVERIFY(mime.hasFormat(TWkGIFImage::clipboardFormat()));
        TWkGIFImage pasted;
        pasted.LoadFromClipboardFormat(mime);
        QCOMPARE(pasted.Count(), 4);
        QCOMPARE(pasted.FrameIndex(), 0);

        // Built from a bitmap and never written: only the picture.
        TWkGIFImage built;
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        built.Assign(TWkBitmap(image, TPixelFormat::pf24bit));
        QMimeData plain;
        built.SaveToClipboardFormat(plain);
        QVERIFY(plain.hasImage());
        // An image built from a bitmap and never saved has no GIF bytes, so only the picture is
        // offered.
        QVERIFY(!plain.hasFormat(TWkGIFImage::clipboardFormat()));
        TWkGIFImage fromPicture;
        fromPicture.LoadFromClipboardFormat(plain);
        QCOMPARE(fromPicture.Count(), 1);
        // Pasting a plain picture gives one frame holding it.
        QCOMPARE(fromPicture.Frames(0).Bitmap().image().pixel(1, 1), qRgb(0, 0, 255));
    }

    void refusals()
    {
        TWkGIFImage gif;
        QCOMPARE(errorOf([&] { gif.SaveToStream(); }), QStringLiteral("No GIF Data to write"));
        QCOMPARE(errorOf([&] { gif.setWidth(3); }), QStringLiteral("Cannot change the Size of a GIF image"));
        QCOMPARE(errorOf([&] { gif.setHeight(3); }), QStringLiteral("Cannot change the Size of a GIF image"));
        // Frames throws for an index with no frame, and the message names the index.
        QCOMPARE(errorOf([&] { gif.Frames(0); }), QStringLiteral("Index de liste hors limites (0)"));
        // GetBitmap of an empty image leaves one empty frame.
        QVERIFY(gif.GetBitmap().isEmpty());
        QCOMPARE(gif.Count(), 1);
        QCOMPARE(gif.FrameIndex(), 0);
        // The frame GetBitmap added holds no data, so saving still fails.
        QCOMPARE(errorOf([&] { gif.SaveToStream(); }), QStringLiteral("No GIF Data to write"));
    }

    void assignShares()
    {
        TWkGIFImage gif;
        gif.LoadFromStream(animation());
        TWkGIFImage copy;
        copy.Assign(&gif);
        QVERIFY(copy.Equals(&gif));
        QCOMPARE(copy.Count(), 4);
        // The copy shares each frame's FImage pointer with the source instead of holding its own.
        QCOMPARE(copy.Frames(2).FImage, gif.Frames(2).FImage);
        // Assigning an object to itself keeps its frames.
        gif.Assign(&gif);
        QCOMPARE(gif.Count(), 4);
        // The cast picks the TWkGIFImage overload for a null source, and that empties the copy.
        copy.Assign(static_cast<const TWkGIFImage *>(nullptr));
        QCOMPARE(copy.Count(), 0);
        QVERIFY(copy.isEmpty());
    }

    void fromAnAnimatedCursor()
    {
        TWkAni ani;
        for (int i = 0; i < 2; ++i) {
            QImage image(4, 4, QImage::Format_ARGB32);
            image.fill(i ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
            TWkIconFrame frame;
            frame.Icon = std::make_shared<TWkIcon>(TWkIcon::fromResource(Wk::makeIconResource(image, 24)));
            ani.addFrame(frame);
        }
        // Rates of 6 and 0 jiffies both become 100 ms frames.
        ani.setSteps({6, 0}, {});
        TWkGIFImage gif;
        gif.Assign(&ani);
        QCOMPARE(gif.Count(), 2);
        QCOMPARE(gif.Frames(0).FAnimateInterval, quint16(100));
        QCOMPARE(gif.Frames(1).FAnimateInterval, quint16(100));
        QCOMPARE(gif.Frames(1).Bitmap().image().pixel(2, 2), qRgb(0, 0, 255));
        TWkGIFImage back;
        back.LoadFromStream(gif.SaveToStream());
        QCOMPARE(back.Count(), 2);
    }

    void edgeCases()
    {
        // Width and height 0 take the screen's.
        {
            GifBuilder g("87a", 3, 2, palette4);
            // An image descriptor of ten zero bytes: position (0,0), width and height 0, and no
            // local table.
            g.out.append(",\0\0\0\0\0\0\0\0\0", 10);
            // Six pixels of index 1, coded with code size 2, for the 3 x 2 frame.
            g.out.append(Wk::gifEncode(std::vector<uchar>(6, 1), 3, 2, 2));
            TWkGIFImage gif;
            gif.LoadFromStream(g.done());
            QCOMPARE(gif.Frames(0).Width(), 3);
            QCOMPARE(gif.Frames(0).Height(), 2);
        }
        // Two graphic controls: the longest delay, the second's disposal.
        {
            GifBuilder g("89a", 2, 2, palette4);
            // Delays 5 and 3 give 50 ms, the longer of the two; disposal comes from the second
            // control, and the first control's transparent index 2 is not kept.
            g.control(5, 1, 2);
            g.control(3, 2);
            g.image(pattern(2, 2, 0));
            TWkGIFImage gif;
            gif.LoadFromStream(g.done());
            QCOMPARE(gif.Frames(0).FAnimateInterval, quint16(50));
            QCOMPARE(gif.Frames(0).FDisposal, fdToBackground);
            QVERIFY(!gif.Frames(0).FTransparentColor);
        }
        // A plain-text extension drops what came before it.
        {
            GifBuilder g("89a", 2, 2, palette4);
            g.control(5, 1, 2);
            // A plain-text extension: label 0x01 and a 12-byte header block, then a 2-byte
            // sub-block and its terminator.
            g.out.append("!\x01\x0C", 3);
            g.out.append(QByteArray(12, '\0'));
            g.out.append("\x02hi\x00", 4);
            g.image(pattern(2, 2, 0));
            TWkGIFImage gif;
            gif.LoadFromStream(g.done());
            // The control before the plain text no longer applies to the image, so interval and
            // disposal keep their defaults.
            QCOMPARE(gif.Frames(0).FAnimateInterval, quint16(0));
            QCOMPARE(gif.Frames(0).FDisposal, fdNone);
        }
        // A transparent entry shared with another moves its blue.
        const auto transparentOf = [](const QList<QRgb> &table, int index) {
            GifBuilder g("89a", 2, 2, table);
            g.control(0, 0, index);
            g.image(pattern(2, 2, 0));
            TWkGIFImage gif;
            gif.LoadFromStream(g.done());
            return gif.Frames(0).FTransparentColor.value();
        };
        // Index 1, (0,0,10), has the same colour as index 2, so the transparent colour is moved to
        // (0,0,9) to tell the two apart.
        QCOMPARE(transparentOf({qRgb(1, 1, 1), qRgb(0, 0, 10), qRgb(0, 0, 10), qRgb(5, 5, 5)}, 1), qRgb(0, 0, 9));
        // Here 0 and 1 are both black, and blue 0 cannot go lower, so the move goes up to (0,0,1).
        QCOMPARE(transparentOf({qRgb(0, 0, 0), qRgb(0, 0, 0), qRgb(2, 2, 2), qRgb(5, 5, 5)}, 0), qRgb(0, 0, 1));
        // Loop counts are capped.
        {
            GifBuilder g("89a", 2, 2, palette4);
            // A loop count of 40000 under another application identifier is read as looping and
            // capped at 30000.
            g.loop(40000, "ANIMEXTS1.0");
            g.image(pattern(2, 2, 0));
            TWkGIFImage gif;
            gif.LoadFromStream(g.done());
            QVERIFY(gif.Looping());
            QCOMPARE(gif.RepeatCount(), quint16(30000));
        }
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("secondDamaged");
        const QByteArray whole = animation();
        // Cut in the middle of the second frame's image data.
        const qsizetype second = whole.indexOf(",\x02\x00\x03\x00", 0);
        // The second frame's descriptor starts with the separator, left 2 and top 3; 14 bytes on
        // is inside its coded data, so two frames are read and the second is marked damaged.
        QTest::newRow("cut in frame 2") << whole.left(second + 14) << 2 << true;
        // Dropping only the last byte leaves every frame whole.
        QTest::newRow("cut after the trailer's frame") << whole.left(whole.size() - 1) << 4 << false;
        QTest::newRow("no terminator") << [] {
            GifBuilder g("87a", 2, 2, palette4);
            g.image(pattern(2, 2, 0));
            QByteArray f = g.done();
            // Without its last two bytes, the one frame is still read whole.
            f.chop(2);
            return f;
        }() << 1 << false;
    }
    void damaged()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, frames);
        QFETCH(bool, secondDamaged);
        TWkGIFImage gif;
        gif.LoadFromStream(file);
        QCOMPARE(gif.Count(), frames);
        if (frames >= 2) {
            QCOMPARE(gif.Frames(1).FCorrupted, secondDamaged);
            // What could be decoded is there, the rest index 0.
            QCOMPARE(gif.Frames(1).Bitmap().width(), 4);
        }
    }

    // A frame cut short is written back with its data closed, so what
    // follows it still reads as blocks.
    void damagedFrameWrittenBack()
    {
        const QByteArray whole = animation();
        const qsizetype second = whole.indexOf(",\x02\x00\x03\x00", 0);
        TWkGIFImage gif;
        gif.LoadFromStream(whole.left(second + 14));
        QVERIFY(gif.Frames(1).FCorrupted);
        // The comment, made of separator bytes, is written after the damaged frame; it only reads
        // back as a comment if that frame's data was closed.
        gif.data()->FComment = {QByteArray(40, ',')};
        TWkGIFImage back;
        back.LoadFromStream(gif.SaveToStream());
        QCOMPARE(back.Count(), 2);
        QCOMPARE(back.data()->FComment, gif.data()->FComment);
        // The damaged frame's data is written with one zero byte added, the empty block that ends
        // it.
        QCOMPARE(*back.Frames(1).FImage->FImageData, *gif.Frames(1).FImage->FImageData + QByteArray(1, '\0'));
    }

    void badCodeSizesMarkDamage_data()
    {
        QTest::addColumn<int>("codeSize");
        QTest::newRow("0") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("12") << 12;
        QTest::newRow("255") << 255;
    }
    void badCodeSizesMarkDamage()
    {
        QFETCH(int, codeSize);
        GifBuilder g("87a", 2, 2, palette4);
        g.image(pattern(2, 2, 0));
        QByteArray file = g.done();
        // Past the 6-byte header, the 7-byte screen descriptor, the 12-byte table of four colours
        // and the 10-byte descriptor lies the minimum code size byte.
        file[6 + 7 + 12 + 10] = char(codeSize);
        TWkGIFImage gif;
        gif.LoadFromStream(file);
        QVERIFY(gif.Frames(0).FCorrupted);
        // A bad code size marks the frame damaged, and the frame keeps the size from its
        // descriptor.
        QCOMPARE(gif.Frames(0).Width(), 2);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        const QString version = QStringLiteral("Unknown GIF version");
        // Only 87a and 89a are read; any other header, an empty stream included, gets the same
        // error.
        QTest::newRow("88a") << QByteArray("GIF88a") + QByteArray(7, '\0') + ";" << version;
        QTest::newRow("zero version") << QByteArray("GIF\0\0\0", 6) + QByteArray(7, '\0') << version;
        QTest::newRow("not GIF") << QByteArray("PNG89a") << version;
        QTest::newRow("empty") << QByteArray() << version;
        QTest::newRow("extension 2A") << [] {
            GifBuilder g("89a", 2, 2, palette4);
            // 0x2A is not an extension label the reader knows, and the error names it in hex.
            g.out.append("!\x2A\x00", 3);
            return g.done();
        }() << QStringLiteral("Unrecognized extension block: 2A");
        QTest::newRow("no colour table") << [] {
            // A builder with no palette writes no global table, which leaves the frame no colours
            // to decode with.
            GifBuilder g("89a", 2, 2);
            g.image(pattern(2, 2, 0));
            return g.done();
        }() << QStringLiteral("Wrong number of colors; must be a power of 2");
        // Bytes that are no block after the comments that end a file.
        QTest::newRow("stray bytes after a comment") << [] {
            GifBuilder g("89a", 2, 2, palette4);
            g.comment({"x"});
            // After the comment come two bytes that start no block.
            g.out.append("\x07\x07", 2);
            return g.done();
        }() << QStringLiteral("Erreur de lecture du flux");
        QTest::newRow("frame too large") << [] {
            GifBuilder g("89a", 8192, 4096, palette4);
            // A frame of 8192 x 4096 with a few bytes of image data; its size is refused, with its
            // dimensions in the message.
            g.out.append(",\0\0\0\0\x00\x20\x00\x10\0", 10);
            g.out.append("\x02\x02\x4C\x01\x00", 5);
            return g.done();
        }() << QStringLiteral("Image GIF trop grande : 8192 x 4096");
        QTest::newRow("garbage block") << [] {
            GifBuilder g("89a", 2, 2, palette4);
            g.out.append('#');
            return g.done();
        }() << QStringLiteral("Erreur de lecture du flux");
        QTest::newRow("frame without code size") << [] {
            GifBuilder g("89a", 2, 2, palette4);
            g.out.append(",\0\0\0\0\x02\0\x02\0\0", 10);
            // This returns g.out without calling done(), so the file ends right after the
            // descriptor.
            return g.out;
        }() << QStringLiteral("Erreur de lecture du flux");
        QTest::newRow("huge frame") << [] {
            // 65535 x 65535 is over 4 billion pixels, far past the 64 million bound on all frames
            // together.
            GifBuilder g("89a", 0xFFFF, 0xFFFF, palette4);
            g.out.append(",\0\0\0\0\xFF\xFF\xFF\xFF\0", 10);
            g.out.append("\x02\x02\x4C\x01\x00", 5);
            return g.done();
        }() << QStringLiteral("Image GIF trop grande : ses images dépassent 64 millions de pixels");
    }
    void malformed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        TWkGIFImage gif;
        QCOMPARE(errorOf([&] { gif.LoadFromStream(file); }), error);
    }

    // An endless run of extensions ends with the data.
    void longExtensionRuns()
    {
        GifBuilder g("89a", 2, 2, palette4);
        // 20000 graphic controls with no image and no trailer: reading stops at the end of the
        // data with no frames and no error.
        for (int i = 0; i < 20000; ++i)
            g.control(1, 0);
        TWkGIFImage gif;
        gif.LoadFromStream(g.out);
        QCOMPARE(gif.Count(), 0);
    }

    // The table fills and no clear code comes: codes stay at 12 bits.
    void deferredClear()
    {
        std::vector<uchar> pixels(128 * 128);
        quint32 seed = 12345;
        for (auto &p : pixels) {
            // A fixed linear congruential sequence, so every run gets the same 16384 pixels.
            seed = seed * 1103515245u + 12345u;
            p = uchar(seed >> 16);
        }
        QList<QRgb> grey;
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        GifBuilder g("89a", 128, 128, grey);
        g.out.append(",\0\0\0\0\x80\0\x80\0\0", 10);
        // Minimum code size 8: clear is 256 and the first free code is 258.
        g.out.append(deferredClearData(pixels, 8));
        TWkGIFImage gif;
        gif.LoadFromStream(g.done());
        TWkGIFFrame &frame = gif.Frames(0);
        QVERIFY(!frame.FCorrupted);
        const QImage image = frame.Bitmap().image();
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                QCOMPARE(image.pixelIndex(x, y), int(pixels[std::size_t(y * 128 + x)]));
    }

    // Codes of up to 12 bits leave room for a minimum code size of 9: data
    // coded so is whole, and decodes to its pixels.
    void codeSizeNine_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("3 x 3") << 3;
        QTest::newRow("128 x 128, the table fills") << 128;
    }
    void codeSizeNine()
    {
        QFETCH(int, side);
        std::vector<uchar> pixels(std::size_t(side * side));
        quint32 seed = 777;
        for (auto &p : pixels) {
            seed = seed * 1103515245u + 12345u;
            p = uchar(seed >> 16);
        }
        QList<QRgb> grey;
        for (int i = 0; i < 256; ++i)
            grey.append(qRgb(i, i, i));
        GifBuilder g("89a", side, side, grey);
        g.out.append(",\0\0\0\0", 5);
        g.word(side);
        g.word(side);
        g.out.append('\0');
        // Code size 9: clear is 512, end is 513, and codes start 10 bits wide, while the pixels
        // reach only 255.
        const QByteArray data = deferredClearData(pixels, 9);
        QCOMPARE(int(data[0]), 9);
        g.out.append(data);
        TWkGIFImage gif;
        gif.LoadFromStream(g.done());
        TWkGIFFrame &frame = gif.Frames(0);
        const QImage image = frame.Bitmap().image();
        QVERIFY(!frame.FCorrupted);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                QCOMPARE(image.pixelIndex(x, y), int(pixels[std::size_t(y * side + x)]));
    }

    // Cut anywhere, the animation either loads what it can or fails with
    // one of the picture errors; a longer piece never gives fewer frames.
    void everyTruncation()
    {
        const QByteArray whole = animation();
        int lastFrames = 0;
        // Every prefix of the file, from empty to whole.
        for (qsizetype n = 0; n <= whole.size(); ++n) {
            TWkGIFImage gif;
            try {
                gif.LoadFromStream(whole.left(n));
            } catch (const EWkGraphicError &) {
                continue;
            }
            // A longer prefix never yields fewer frames; if one does, its length n is printed.
            QVERIFY2(gif.Count() >= lastFrames, qPrintable(QString::number(n)));
            lastFrames = gif.Count();
            QImage canvas(8, 8, QImage::Format_RGB32);
            QPainter painter(&canvas);
            for (int i = 0; i < gif.Count(); ++i) {
                TWkGIFFrame &frame = gif.Frames(i);
                // Even a damaged frame has a bitmap of the size its descriptor gives, and drawing
                // it must not fail.
                QCOMPARE(frame.Bitmap().size(), frame.FImage->FSize);
                frame.Draw(painter, QRect(0, 0, 8, 8), true);
            }
        }
        QCOMPARE(lastFrames, 4);
    }

    // A huge logical screen with a small frame far out: nothing is
    // allocated for the screen, and the frame keeps its place.
    void hugeScreenSmallFrame()
    {
        GifBuilder g("89a", 0xFFFF, 0xFFFF, palette4);
        // A 2 x 2 frame at (65000,65100) inside a 65535 x 65535 screen.
        g.image(pattern(2, 2, 1), 65000, 65100);
        TWkGIFImage gif;
        gif.LoadFromStream(g.done());
        QCOMPARE(gif.ScreenWidth(), 0xFFFF);
        QCOMPARE(gif.Frames(0).FOrigin, QPoint(65000, 65100));
        QCOMPARE(gif.Frames(0).Bitmap().size(), QSize(2, 2));
        QCOMPARE(colourAt(gif.Frames(0), 0, 0), palette4[1]);
        TWkGIFImage back;
        back.LoadFromStream(gif.SaveToStream());
        // When written back, the screen becomes the extent of the frames: 65000 + 2 by 65100 + 2.
        QCOMPARE(back.ScreenWidth(), 65002);
        QCOMPARE(back.ScreenHeight(), 65102);
    }

    // Many big frames in a small file: the frames that would pass the
    // bound are refused before any is decoded, those before stay.
    void tooManyPixelsInAll()
    {
        GifBuilder g("89a", 4096, 4096, palette4);
        for (int i = 0; i < 5; ++i) {
            // Five 4096 x 4096 descriptors of 16,777,216 pixels each; four make 67,108,864,
            // exactly 64 x 1024 x 1024, so the fifth passes the bound.
            g.out.append(",\0\0\0\0\x00\x10\x00\x10\0", 10);
            g.out.append("\x02\x02\x4C\x01\x00", 5);
        }
        TWkGIFImage gif;
        QCOMPARE(errorOf([&] { gif.LoadFromStream(g.done()); }),
                 QStringLiteral("Image GIF trop grande : ses images dépassent 64 millions de pixels"));
        // The four frames before the refused one stay in the image.
        QCOMPARE(gif.Count(), 4);
        // After the error no frame is current.
        QCOMPARE(gif.FrameIndex(), -1);
    }

    void graphicControlFields_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("packed");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("disposal");
        // Disposal sits in bits 2 to 4 of the packed byte; 0xFFFF hundredths would be 655,350 ms,
        // so the interval stops at 0xFFFF.
        QTest::newRow("longest delay") << 0xFFFF << (3 << 2) << 0xFFFF << int(fdToPrevious);
        // Disposal values 5 and 7 are undefined and read as fdNone; a delay of 7 gives 70 ms.
        QTest::newRow("undefined disposal 5") << 7 << (5 << 2) << 70 << int(fdNone);
        QTest::newRow("undefined disposal 7") << 1 << (7 << 2) << 10 << int(fdNone);
    }
    void graphicControlFields()
    {
        QFETCH(int, delay);
        QFETCH(int, packed);
        QFETCH(int, interval);
        QFETCH(int, disposal);
        GifBuilder g("89a", 2, 2, palette4);
        g.out.append("!\xF9\x04", 3);
        g.out.append(char(packed));
        g.word(delay);
        g.out.append("\0\0", 2);
        g.image(pattern(2, 2, 0));
        TWkGIFImage gif;
        gif.LoadFromStream(g.done());
        QCOMPARE(int(gif.Frames(0).FAnimateInterval), interval);
        QCOMPARE(int(gif.Frames(0).FDisposal), disposal);
    }

    void decodingReportsProgress()
    {
        TWkGIFImage gif;
        QList<int> percents;
        connect(&gif, &TWkGIFImage::OnProgress, this, [&](QObject *sender, int percent) {
            QCOMPARE(sender, &gif);
            percents.append(percent);
        });
        gif.LoadFromStream(animation());
        QVERIFY(percents.size() >= 3);
        // Progress starts at -1 and ends with 100 then 101, and never goes down.
        QCOMPARE(percents.first(), -1);
        QCOMPARE(percents.last(), 101);
        QCOMPARE(percents[percents.size() - 2], 100);
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    }

    // A 1-bit bitmap keeps its two colours; a frame marked grey is
    // reduced to greys.
    void encodedTables()
    {
        QImage mono(6, 2, QImage::Format_Indexed8);
        mono.setColorTable({qRgb(250, 10, 10), qRgb(240, 240, 20)});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                mono.setPixel(x, y, (x + y) % 2);
        TWkGIFImage gif;
        gif.Assign(TWkBitmap(mono, TPixelFormat::pf1bit));
        const QByteArray written = gif.SaveToStream();
        // 0x80 is a global table whose size field is 0, meaning 2 entries.
        QCOMPARE(quint8(written[10]), quint8(0x80));
        // The two colours of the 1-bit bitmap, in table order, right after the screen descriptor
        // at offset 13.
        QCOMPARE(written.mid(13, 6), QByteArray("\xFA\x0A\x0A\xF0\xF0\x14", 6));
        TWkGIFImage back;
        back.LoadFromStream(written);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(colourAt(back.Frames(0), x, y), mono.color((x + y) % 2));

        QImage colour(4, 4, QImage::Format_RGB32);
        colour.fill(qRgb(200, 30, 90));
        TWkGIFImage grey;
        grey.Assign(TWkBitmap(colour, TPixelFormat::pf24bit));
        // With FGrayscale set, EncodeBitmap rebuilds the table as 256 greys, each entry with three
        // equal components.
        grey.Frames(0).FGrayscale = true;
        grey.Frames(0).EncodeBitmap();
        const TGIFColorTableRec &table = grey.data()->FColorTable;
        QCOMPARE(table.Count, 256);
        for (int i = 0; i < table.Count; ++i)
            QVERIFY(table.Colors[i][0] == table.Colors[i][1] && table.Colors[i][1] == table.Colors[i][2]);
    }

    // Nothing decodes without a colour table: the frame is dropped.
    void noColourTableLeavesNoFrame()
    {
        GifBuilder g("89a", 2, 2);
        g.image(pattern(2, 2, 0));
        TWkGIFImage gif;
        QSignalSpy changes(&gif, &TWkGraphic::OnChange);
        // Without a colour table the frame cannot be decoded, so the load fails.
        QCOMPARE(errorOf([&] { gif.LoadFromStream(g.done()); }),
                 QStringLiteral("Wrong number of colors; must be a power of 2"));
        QCOMPARE(gif.Count(), 0);
        QCOMPARE(gif.FrameIndex(), -1);
        // A failed load sends no OnChange.
        QCOMPARE(changes.count(), 0);
    }

    void registered()
    {
        const auto formats = Wk::registeredFormats();
        const auto gif = std::find_if(formats.begin(), formats.end(),
                                      [](const Wk::PictureFormat &f) { return f.extension == "gif"; });
        QVERIFY(gif != formats.end());
        // The format list must hold a gif entry with this description.
        QCOMPARE(gif->description, QStringLiteral("CompuServe GIF Image"));
        const QString path = TestEnv::root() + "/anim.gif";
        QVERIFY(TestEnv::writeFile(path, animation()));
        const auto picture = Wk::loadPicture(path);
        auto *image = qobject_cast<TWkGIFImage *>(picture.get());
        QVERIFY(image);
        QCOMPARE(image->Count(), 4);
    }

    void drawsTheCurrentFrame()
    {
        TWkGIFImage gif;
        gif.LoadFromStream(animation());
        // Frame 1 is the 4 x 4 frame with transparent index 3.
        gif.setFrameIndex(1);
        QImage canvas(8, 8, QImage::Format_RGB32);
        canvas.fill(qRgb(200, 200, 200));
        {
            QPainter p(&canvas);
            // The frame is drawn at the rectangle's corner, not at its origin (2,3).
            gif.Draw(p, QRect(0, 0, 4, 4));
        }
        // Index 3 (blue) is transparent in frame 2.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Frame 1 was built with shift 1.
                const int index = (x + y + 1) % 4;
                QCOMPARE(canvas.pixel(x, y), index == 3 ? qRgb(200, 200, 200) : palette4[index]);
            }
    }
};

PM_TEST_MAIN(TestWkGifImage)
#include "tst_wkgifimage.moc"
