#pragma once

#include "tools/skinarchive.h"

#include <QBuffer>
#include <QImage>

#include <functional>

// The frame-coded skin of the skin tests: every frame of every element has its own colour, so
// one pixel tells which element and which frame was drawn.
inline constexpr int BorderL = 4, BorderR = 5, BorderT = 20, BorderB = 6;
inline constexpr int ButtonSize = 16;
inline constexpr int CloseX = 20, MaxX = 40, MinX = 60, ButtonY = 2;

// Colours without alpha, as `pixel` reads them.
inline QRgb borderColour(int side, int frame)
{
    return qRgb(200 + side, 0, frame) & 0xFFFFFF;
}

inline QRgb buttonColour(int button, int frame)
{
    return qRgb(210 + button, frame, 0) & 0xFFFFFF;
}

inline QRgb menuBarColour(int frame)
{
    return qRgb(220, 0, frame) & 0xFFFFFF;
}

inline QRgb menuItemColour(int frame)
{
    return qRgb(230, frame, 0) & 0xFFFFFF;
}

inline constexpr QRgb MenuBackColour = 0xF00000;
inline constexpr QRgb ButtonHilightColour = 0x010203;

inline QByteArray bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

inline QImage frames(int count, int w, int h, bool stacked, const std::function<QRgb(int)> &colour)
{
    QImage img(stacked ? w : w * count, stacked ? h * count : h, QImage::Format_RGB32);
    for (int f = 0; f < count; ++f) {
        const QRect r = stacked ? QRect(0, f * h, w, h) : QRect(f * w, 0, w, h);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                img.setPixel(x, y, colour(f + 1));
    }
    return img;
}

inline QByteArray codedSkin()
{
    QList<SkinArchive::Member> members;
    members << SkinArchive::Member{QStringLiteral("left.bmp"),
                                   bmp(frames(2, BorderL, 30, false, [](int f) { return borderColour(0, f); }))};
    members << SkinArchive::Member{QStringLiteral("right.bmp"),
                                   bmp(frames(2, BorderR, 30, false, [](int f) { return borderColour(1, f); }))};
    members << SkinArchive::Member{QStringLiteral("top.bmp"),
                                   bmp(frames(2, 40, BorderT, true, [](int f) { return borderColour(2, f); }))};
    members << SkinArchive::Member{QStringLiteral("bottom.bmp"),
                                   bmp(frames(2, 40, BorderB, true, [](int f) { return borderColour(3, f); }))};
    members << SkinArchive::Member{QStringLiteral("menubar.bmp"),
                                   bmp(frames(2, 40, 20, true, [](int f) { return menuBarColour(f); }))};
    members << SkinArchive::Member{QStringLiteral("menuitem.bmp"),
                                   bmp(frames(5, 20, 18, false, [](int f) { return menuItemColour(f); }))};
    members << SkinArchive::Member{QStringLiteral("menuback.bmp"),
                                   bmp(frames(1, 20, 20, false, [](int) { return MenuBackColour; }))};
    const char *names[] = {"close.bmp", "max.bmp", "min.bmp"};
    for (int b = 0; b < 3; ++b) {
        members << SkinArchive::Member{
            QString::fromLatin1(names[b]),
            bmp(frames(4, ButtonSize, ButtonSize, false, [b](int f) { return buttonColour(b, f); }))};
    }
    QByteArray ini = "[TitlebarSkin]\r\nSkinName=Coded\r\n[Personality]\r\n"
                     "Left=left.bmp\r\nLeftFrame=2\r\nRight=right.bmp\r\nRightFrame=2\r\n"
                     "Top=top.bmp\r\nTopFrame=2\r\nBottom=bottom.bmp\r\nBottomFrame=2\r\n"
                     "TextShift=24\r\nTextRightClip=70\r\nmenuBar=menubar.bmp\r\nTileMenu=1\r\n"
                     "[Colours]\r\nButtonFace=10 20 30\r\nTitleTextActive=255 255 255\r\n"
                     "TitleTextNoActive=0 0 0\r\nButtonHilight=1 2 3\r\nButtonShadow=4 5 6\r\n"
                     "MenuBarText=7 8 9\r\nMenuText=10 11 12\r\nHilightText=13 14 15\r\nMenu=16 17 18\r\n";
    const struct
    {
        const char *section;
        int action, x, visibility;
        const char *image;
    } buttons[] = {{"BUTTON.CLOSE", 0, CloseX, 0, "close.bmp"},
                   {"BUTTON.MAXIMIZE", 1, MaxX, 6, "max.bmp"},
                   {"BUTTON.MINIMIZE", 2, MinX, 8, "min.bmp"}};
    for (const auto &b : buttons) {
        ini += QStringLiteral("[%1]\r\nAction=%2\r\nAlign=1\r\nXcoord=%3\r\nYcoord=%4\r\nVisibility=%5\r\n"
                              "Visibility1=0\r\nframe=4\r\nButtonImage=%6\r\n")
                   .arg(QLatin1String(b.section))
                   .arg(b.action)
                   .arg(b.x)
                   .arg(ButtonY)
                   .arg(b.visibility)
                   .arg(QLatin1String(b.image))
                   .toLatin1();
    }
    ini += "[MenuItem]\r\nImage=menuitem.bmp\r\nLeftWidth=2\r\nTopHeight=2\r\nRightWidth=2\r\nBottomHeight=2\r\n"
           "Trans=0\r\nTile=0\r\n"
           "[MenuBackground]\r\nImage=menuback.bmp\r\nTrans=0\r\nTile=0\r\n";
    ini += "[BUTTON.SYSMENU]\r\nAction=3\r\nAlign=0\r\nXcoord=2\r\nYcoord=2\r\nVisibility=0\r\n";
    members.prepend({QStringLiteral("skin.ini"), ini});
    return SkinArchive::pack(20000, members);
}
