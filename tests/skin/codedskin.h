/*
 * Builds a packed skin archive for the skin tests in which every frame of every element is one
 * colour of its own. codedSkin draws each bitmap with frames, encodes it with bmp, and writes the
 * matching INI sections into one text. It then appends the control elements through
 * addCodedControls and addCodedFieldControls and lets editIni alter the finished text. Last, it
 * puts skin.ini in front of the bitmaps and packs everything. The colour helpers and constants
 * give the values a test compares its pixel reads against. setIniKey is a helper for editIni
 * callbacks that change one key.
 */
#pragma once

#include "tools/skinarchive.h"

#include <QBuffer>
#include <QImage>

#include <functional>

// The frame-coded skin of the skin tests: every frame of every element has its own colour, so
// one pixel tells which element and which frame was drawn.
inline constexpr int BorderL = 4, BorderR = 5, BorderT = 20, BorderB = 6;
// These numbers are written into the INI as each caption button's Xcoord and Ycoord, and as the
// size of its frames.
inline constexpr int ButtonSize = 16;
inline constexpr int CloseX = 20, MaxX = 40, MinX = 60, ButtonY = 2;

// Colours without alpha, as `pixel` reads them.
inline QRgb borderColour(int side, int frame)
{
    // Side 0 to 3 is left, right, top and bottom in codedSkin; for example borderColour(2, 1) =
    // qRgb(202, 0, 1) masked to 0xCA0001.
    return qRgb(200 + side, 0, frame) & 0xFFFFFF;
}

// A second skin (`variant` 1) has other caption buttons and another face colour.
inline QRgb buttonColour(int button, int frame, int variant = 0)
{
    // Red carries the button, green the frame and blue the variant; buttonColour(1, 2, 1) =
    // qRgb(211, 2, 100) gives 0xD30264.
    return qRgb(210 + button, frame, 100 * variant) & 0xFFFFFF;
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
// The skin's Menu colour.
inline constexpr QRgb MenuColour = 0x101112;

// The controls' elements: push buttons (5 frames, a magenta corner, margins of 3), check boxes
// and radio buttons (13 x 13 boxes), status-bar panels (3 frames) and the extra images (5 frames).
inline constexpr int CheckBoxSize = 13;
inline constexpr int ExtraSize = 12;
// The element value becomes the green channel and the frame the blue, so codedColour(Coded::Check,
// 3) is 0xF01403.
enum class Coded { Button = 10, Check = 20, Radio = 30, StatusEdge = 40, Extra = 50 };
inline QRgb codedColour(Coded element, int frame)
{
    return qRgb(240, int(element), frame) & 0xFFFFFF;
}
// ButtonFace=10 20 30 in the INI is 0x0A141E; variant 1 writes 40 50 60, which is 0x28323C.
inline constexpr QRgb ButtonFaceColour = 0x0A141E;
inline constexpr QRgb OtherButtonFaceColour = 0x28323C;
// Each of these is an INI triple in hex: ButtonShadow 4 5 6, NormalColour2 0 200 0,
// MouseOverColour2 0 200 200, PressedColour2 200 200 0, the status NormalColour2 150 0 0 and
// ButtonHilight 1 2 3.
inline constexpr QRgb ButtonShadowColour = 0x040506;
inline constexpr QRgb NormalTextColour = 0x00C800;
inline constexpr QRgb HotTextColour = 0x00C8C8;
inline constexpr QRgb PressedTextColour = 0xC8C800;
inline constexpr QRgb StatusTextColour = 0x960000;
inline constexpr QRgb ButtonHilightColour = 0x010203;

// Converting to RGB888 first drops the alpha channel, so the BMP holds 24-bit pixels encoded into
// an in-memory buffer.
inline QByteArray bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return bytes;
}

// Lays count tiles of w x h side by side, or one under another when stacked; frames(2, 40, 20,
// true, c) gives a 40 x 40 image with rows 0 to 19 in c(1) and rows 20 to 39 in c(2).
inline QImage frames(int count, int w, int h, bool stacked, const std::function<QRgb(int)> &colour)
{
    QImage img(stacked ? w : w * count, stacked ? h * count : h, QImage::Format_RGB32);
    // Frames are numbered from 1 when passed to colour, matching the frame argument of the colour
    // helpers.
    for (int f = 0; f < count; ++f) {
        const QRect r = stacked ? QRect(0, f * h, w, h) : QRect(f * w, 0, w, h);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                img.setPixel(x, y, colour(f + 1));
    }
    return img;
}

// The elements of the controls; `checkFrames` check-box frames (4 or 12).
inline void addCodedControls(QList<SkinArchive::Member> &members, QByteArray &ini, int checkFrames)
{
    // Push buttons have 5 frames of 20 x 20 laid side by side, so frame f starts at x = f * 20.
    QImage button = frames(5, 20, 20, false, [](int f) { return codedColour(Coded::Button, f); });
    // The top-left pixel of each frame is set to magenta; the [Buttons] section below sets Trans=1
    // for this bitmap.
    for (int f = 0; f < 5; ++f)
        button.setPixel(f * 20, 0, 0xFF00FF);
    members << SkinArchive::Member{QStringLiteral("button.bmp"), bmp(button)};
    members << SkinArchive::Member{QStringLiteral("check.bmp"),
                                   bmp(frames(checkFrames, CheckBoxSize, CheckBoxSize, false,
                                              [](int f) { return codedColour(Coded::Check, f); }))};
    members << SkinArchive::Member{
        QStringLiteral("radio.bmp"),
        bmp(frames(4, CheckBoxSize, CheckBoxSize, false, [](int f) { return codedColour(Coded::Radio, f); }))};
    members << SkinArchive::Member{QStringLiteral("edges.bmp"), bmp(frames(3, 10, 10, false, [](int f) {
                                       return codedColour(Coded::StatusEdge, f);
                                   }))};
    members << SkinArchive::Member{QStringLiteral("extra.bmp"), bmp(frames(5, ExtraSize, ExtraSize, false, [](int f) {
                                       return codedColour(Coded::Extra, f);
                                   }))};
    // CheckButtonFrame follows checkFrames, so the declared count always matches the frames drawn
    // into check.bmp.
    ini += "[Buttons]\r\nBitmap=button.bmp\r\nLeftWidth=3\r\nTopHeight=3\r\nRightWidth=3\r\nBottomHeight=3\r\n"
           "Trans=1\r\nTile=0\r\nCheckButton=check.bmp\r\nRadioButton=radio.bmp\r\nCheckButtonFrame=" +
           QByteArray::number(checkFrames) +
           "\r\nRadioButtonFrame=4\r\nNormalColour2=0 200 0\r\nMouseOverColour2=0 200 200\r\n"
           "PressedColour2=200 200 0\r\n"
           "[StatusBarEdges]\r\nImage=edges.bmp\r\nLeftWidth=2\r\nTopHeight=2\r\nRightWidth=2\r\nBottomHeight=2\r\n"
           "NormalColour2=150 0 0\r\n"
           "[ExtraImages]\r\nImage=extra.bmp\r\n";
}

// The elements of tabs, track bars, up-downs, progress bars, combo boxes, headers and scroll
// bars: each frame of each is one colour.
enum CodedElement {
    CodedTabs = 1,
    CodedTabBorder,
    CodedTrack,
    CodedTrackVert,
    CodedThumbHorz,
    CodedThumbVert,
    CodedUpDownVert,
    CodedUpDownGlyph,
    CodedProgress,
    CodedComboButton,
    CodedSunkEdge,
    CodedHeaderbar,
    CodedScrollbar,
    CodedHorzScroll,
    CodedVertScroll,
    CodedHorzThumb,
    CodedVertThumb,
    CodedUpDownHorz
};
inline constexpr int CodedScrollExtent = 16;
inline constexpr int CodedThumbW = 10, CodedThumbH = 18;
inline constexpr int CodedUpDownWidth = 14;

inline QRgb controlColour(int element, int frame)
{
    return qRgb(element, 99, frame) & 0xFFFFFF;
}

inline void addCodedFieldControls(QList<SkinArchive::Member> &members, QByteArray &ini)
{
    // One row per element: its INI section, its colour code, the number of frames, the size of one
    // frame and extra lines for that section.
    struct Element
    {
        const char *section;
        int element, frames, w, h;
        const char *extra;
    };
    // clang-format off
    const Element elements[] = {
        {"Tabs",               CodedTabs,        5,  20, 16, "Border=tabborder.bmp\r\n"},
        {"Track",              CodedTrack,       1,  20, 6,  ""},
        {"TRACKVERT",          CodedTrackVert,   1,  6,  20, ""},
        {"Trackbar.ThumbHorz", CodedThumbHorz,   5,  CodedThumbW, CodedThumbH, ""},
        {"Trackbar.ThumbVert", CodedThumbVert,   5,  CodedThumbH, CodedThumbW, ""},
        {"UpDown.Vert",        CodedUpDownVert,  8,  CodedUpDownWidth, 14, "GlyphImage=updownglyph.bmp\r\n"},
        {"UpDown.Horz",        CodedUpDownHorz,  8,  14, 14, ""},
        {"ComboButton",        CodedComboButton, 4,  17, 21, ""},
        {"SunkEdge",           CodedSunkEdge,    4,  20, 21, ""},
        {"Headerbar",          CodedHeaderbar,   5,  20, 16, ""},
        {"Scrollbar",          CodedScrollbar,   23, CodedScrollExtent, CodedScrollExtent, ""},
        {"HorzScroll",         CodedHorzScroll,  4,  20, 16, ""},
        {"VertScroll",         CodedVertScroll,  4,  16, 20, ""},
        {"HorzScrollThumb",    CodedHorzThumb,   3,  20, 16, "FrameCount=3\r\n"},
        {"VertScrollThumb",    CodedVertThumb,   3,  16, 20, "FrameCount=3\r\n"},
    };
    // clang-format on
    for (const Element &e : elements) {
        // The file name is the lower-cased section plus .bmp, so Trackbar.ThumbHorz packs as
        // trackbar.thumbhorz.bmp.
        const QString file = QString::fromLatin1(e.section).toLower() + QStringLiteral(".bmp");
        const int element = e.element;
        // The element code is captured by value for the colour lambda, and the frames are laid
        // side by side.
        members << SkinArchive::Member{
            file, bmp(frames(e.frames, e.w, e.h, false, [element](int f) { return controlColour(element, f); }))};
        // Every element gets zero margins, with Trans and Tile both 0.
        ini += QStringLiteral("[%1]\r\nImage=%2\r\nLeftWidth=0\r\nTopHeight=0\r\nRightWidth=0\r\n"
                              "BottomHeight=0\r\nTrans=0\r\nTile=0\r\n")
                   .arg(QLatin1String(e.section), file)
                   .toLatin1();
        // The extra lines join this section because they are appended before the next header. The
        // bitmaps they name, tabborder.bmp and updownglyph.bmp, are packed after the loop.
        ini += e.extra;
    }
    members << SkinArchive::Member{QStringLiteral("tabborder.bmp"),
                                   bmp(frames(1, 20, 20, false, [](int) { return controlColour(CodedTabBorder, 1); }))};
    members << SkinArchive::Member{QStringLiteral("updownglyph.bmp"), bmp(frames(8, 4, 4, false, [](int f) {
                                       return controlColour(CodedUpDownGlyph, f);
                                   }))};
    // The progress bar is outside the table because its section names its bitmap with Bitmap and
    // adds Style, not the margins.
    members << SkinArchive::Member{QStringLiteral("progress.bmp"), bmp(frames(2, 20, 10, false, [](int f) {
                                       return controlColour(CodedProgress, f);
                                   }))};
    ini += "[Progress]\r\nBitmap=progress.bmp\r\nStyle=0\r\nTrans=0\r\nTile=0\r\n";
}

// Sets `key` of `section` in an INI text (added to the section, or with the
// section, when missing).
inline void setIniKey(QByteArray &ini, const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    const QByteArray header = "[" + section + "]\r\n";
    const QByteArray line = key + "=";
    // The header is matched case-sensitively and must be followed by CRLF. When it is absent, the
    // section and key are appended at the end of the text.
    const qsizetype start = ini.indexOf(header);
    if (start < 0) {
        ini += header + line + value + "\r\n";
        return;
    }
    qsizetype at = start + header.size();
    // Walks the section one CRLF line at a time until a line starts with '[', which opens the next
    // section, or the text ends.
    while (at < ini.size() && ini.at(at) != '[') {
        qsizetype end = ini.indexOf("\r\n", at);
        if (end < 0)
            end = ini.size();
        // A line starting with key= is replaced up to its CRLF; setIniKey(ini, "Buttons", "Tile",
        // "1") turns Tile=0 into Tile=1 and keeps the line ending.
        if (ini.mid(at, line.size()) == line) {
            ini.replace(at, end - at, line + value);
            return;
        }
        // Skips the two bytes of CRLF; when no CRLF remains, end is the text size and the loop
        // stops.
        at = end + 2;
    }
    // When the key is not found, it becomes the first line of the section.
    ini.insert(start + header.size(), line + value + "\r\n");
}

// Menu elements a coded skin may go without.
enum CodedWithout { WithEverything = 0, WithoutMenuItem = 1, WithoutMenuBar = 2 };

// `editIni` changes the INI text before it is packed.
inline QByteArray codedSkin(int checkFrames = 4, int variant = 0, int without = WithEverything,
                            const std::function<void(QByteArray &)> &editIni = {})
{
    QList<SkinArchive::Member> members;
    // The side borders have 2 frames laid side by side and the top and bottom have 2 stacked
    // frames, matching LeftFrame=2 and the other frame counts in [Personality].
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
    // Index b matches buttonColour's button argument and the buttons table: close 0, max 1, min 2.
    const char *names[] = {"close.bmp", "max.bmp", "min.bmp"};
    for (int b = 0; b < 3; ++b) {
        members << SkinArchive::Member{
            QString::fromLatin1(names[b]),
            bmp(frames(4, ButtonSize, ButtonSize, false, [b, variant](int f) { return buttonColour(b, f, variant); }))};
    }
    // The menuBar keys are left out with WithoutMenuBar, though menubar.bmp is still packed. The
    // variant chooses which ButtonFace triple is written.
    QByteArray ini = "[TitlebarSkin]\r\nSkinName=Coded\r\n[Personality]\r\n"
                     "Left=left.bmp\r\nLeftFrame=2\r\nRight=right.bmp\r\nRightFrame=2\r\n"
                     "Top=top.bmp\r\nTopFrame=2\r\nBottom=bottom.bmp\r\nBottomFrame=2\r\n"
                     "TextShift=24\r\nTextRightClip=70\r\n" +
                     QByteArray(without & WithoutMenuBar ? "" : "menuBar=menubar.bmp\r\nTileMenu=1\r\n") +
                     "[Colours]\r\nButtonFace=" + QByteArray(variant ? "40 50 60" : "10 20 30") +
                     "\r\nTitleTextActive=255 255 255\r\n"
                     "TitleTextNoActive=0 0 0\r\nButtonHilight=1 2 3\r\nButtonShadow=4 5 6\r\n"
                     "MenuBarText=7 8 9\r\nMenuText=10 11 12\r\nHilightText=13 14 15\r\nMenu=16 17 18\r\n";
    // Each caption button section takes its Action, Xcoord, Visibility and image from this table;
    // all use Align=1, Ycoord ButtonY and 4 frames.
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
    // With WithoutMenuItem only the section is dropped; menuitem.bmp is still in the archive.
    if (!(without & WithoutMenuItem))
        ini += "[MenuItem]\r\nImage=menuitem.bmp\r\nLeftWidth=2\r\nTopHeight=2\r\nRightWidth=2\r\nBottomHeight=2\r\n"
               "Trans=0\r\nTile=0\r\n";
    ini += "[MenuBackground]\r\nImage=menuback.bmp\r\nTrans=0\r\nTile=0\r\n";
    // The system-menu button gets a section with no image.
    ini += "[BUTTON.SYSMENU]\r\nAction=3\r\nAlign=0\r\nXcoord=2\r\nYcoord=2\r\nVisibility=0\r\n";
    addCodedControls(members, ini, checkFrames);
    addCodedFieldControls(members, ini);
    // editIni runs after every section is written, so it can change any key, for example through
    // setIniKey.
    if (editIni)
        editIni(ini);
    // skin.ini is placed first among the members, ahead of all the bitmaps.
    members.prepend({QStringLiteral("skin.ini"), ini});
    return SkinArchive::pack(20000, members);
}
