/*
 * Builds a GIF byte stream in out, in the order its methods are called. The constructor writes the
 * signature, screen descriptor and global table. control, comment, loop and image then append
 * blocks, and done() adds the trailer and returns the bytes. Nothing checks the order or the
 * values, so a test can write any sequence of blocks.
 */
#pragma once

// Our own writer of GIF files for tests, block by block, so that a test
// states exactly what a file holds: tables, extensions, images (their data
// coded by the program's own codec) and damage.

#include "imageformats/wkgifcodec.h"

#include <QByteArray>
#include <QList>
#include <QRgb>

#include <vector>

struct GifBuilder
{
    QByteArray out;
    explicit GifBuilder(const char *version = "89a", int width = 4, int height = 4, const QList<QRgb> &global = {},
                        int background = 0)
    {
        out.append("GIF", 3);
        out.append(version, 3);
        word(width);
        word(height);
        if (global.isEmpty()) {
            out.append(char(0));
        } else {
            // The table size is the smallest power of two that holds the colours, and at least 2.
            // For example 5 colours gives bits 3 (8 entries), and the field stores bits - 1 = 2.
            int bits = 1;
            while ((1 << bits) < global.size())
                ++bits;
            out.append(char(0x80 | (7 << 4) | (bits - 1)));
        }
        out.append(char(background));
        out.append(char(0));
        table(global);
    }
    // Writes 16 bits low byte first, so 300 becomes 0x2C then 0x01.
    void word(int v)
    {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8 & 0xFF));
    }
    void table(const QList<QRgb> &colours)
    {
        if (colours.isEmpty())
            return;
        int bits = 1;
        while ((1 << bits) < colours.size())
            ++bits;
        // Entries past the given colours are padded with black, up to the power of two.
        for (int i = 0; i < (1 << bits); ++i) {
            const QRgb c = i < colours.size() ? colours[i] : 0;
            out.append(char(qRed(c)));
            out.append(char(qGreen(c)));
            out.append(char(qBlue(c)));
        }
    }
    void control(int delay, int disposal, int transparent = -1)
    {
        out.append("!\xF9\x04", 3);
        // Disposal is shifted left by 2. The low bit is set only when a transparent index is
        // given.
        out.append(char((disposal << 2) | (transparent >= 0 ? 1 : 0)));
        word(delay);
        out.append(char(transparent >= 0 ? transparent : 0));
        out.append(char(0));
    }
    void comment(const QList<QByteArray> &lines)
    {
        out.append("!\xFE", 2);
        for (const QByteArray &l : lines) {
            // Each line becomes one sub-block led by a single length byte, and a zero byte ends
            // the list.
            out.append(char(l.size()));
            out.append(l);
        }
        out.append(char(0));
    }
    void loop(int count, const char *id = "NETSCAPE2.0")
    {
        out.append("!\xFF\x0B", 3);
        out.append(id, 11);
        out.append("\x03\x01", 2);
        // The loop count is written as a 16-bit word.
        word(count);
        out.append(char(0));
    }
    // An image of rows (top first) of indexes.
    void image(const QList<QList<int>> &rows, int left = 0, int top = 0, const QList<QRgb> &local = {},
               bool interlaced = false, int bits = 2)
    {
        // The width is taken from the first row, so rows must not be empty.
        const int w = int(rows.first().size()), h = int(rows.size());
        out.append(',');
        word(left);
        word(top);
        word(w);
        word(h);
        int localBits = 1;
        while ((1 << localBits) < local.size())
            ++localBits;
        out.append(char((local.isEmpty() ? 0 : 0x80 | (localBits - 1)) | (interlaced ? 0x40 : 0)));
        table(local);
        std::vector<uchar> pixels;
        QList<int> order;
        if (interlaced) {
            // Interlaced rows are written as every 8th from 0, every 8th from 4, every 4th from 2,
            // then every 2nd from 1. For h = 4 the order is 0, 2, 1, 3.
            const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = starts[p]; y < h; y += steps[p])
                    order.append(y);
        } else {
            for (int y = 0; y < h; ++y)
                order.append(y);
        }
        for (int y : order)
            for (int v : rows[y])
                pixels.push_back(uchar(v));
        // bits is the code size given to the codec, set apart from any table size.
        out.append(Wk::gifEncode(pixels, w, h, bits));
    }
    QByteArray done()
    {
        out.append(';');
        return out;
    }
};
