#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QString>

// The element records of a skin: one per skinned part of a window or control,
// each a bitmap of equal frames side by side with four unscaled margins, read
// from one section of the skin's INI text.
struct TDataSkinObject
{
    virtual ~TDataSkinObject() = default;

    // LeftWidth, TopHeight, RightWidth, BottomHeight.
    QMargins margins;
    QImage Bitmap;
    int Trans = 0; // non-zero: magenta is transparent
    int Tile = 0;  // 0 stretch, 1 tile
    QString Name;
    int Frame = 1;
    int Style = 0;
    int NormalColour = -1;
    int MouseOverColour = -1;
    int PressedColour = -1;
    QColor NormalColour2;
    QColor MouseOverColour2;
    QColor PressedColour2;
};

struct TDataSkinBorder : TDataSkinObject
{
    QImage Bitmap2;
};

// The caption text: margins hold TextShift, TextShiftVert, TextRightClip and
// 0; Bitmap is TextBack.
struct TDataSkinTitle : TDataSkinObject
{
    int TextAlignment = 0;
    int Textbackground = 0;
    int FontHeight = 14;
    int TXTBackleft = 0;
    int TXTBackRight = 0;
    QColor ActiveText;   // invalid: not given
    QColor InActiveText; // invalid: not given
};

struct TDataSkinButton : TDataSkinObject
{
    QImage CheckButton;
    QImage RadioButton;
    int RadioButtonFrame = 0;
    int CheckButtonFrame = 0;
    bool NormalColour2Given = false;
    bool MouseOverColour2Given = false;
    bool PressedColour2Given = false;
};

// What a caption button does when released (its `Action`).
namespace SysButtonAction {
inline constexpr int None = -1;
inline constexpr int Close = 0;
inline constexpr int Maximize = 1;
inline constexpr int Minimize = 2;
inline constexpr int SystemMenu = 3;
inline constexpr int Help = 4;
inline constexpr int MdiMinimize = 7;
inline constexpr int MdiRestore = 8;
inline constexpr int MdiClose = 9;
inline constexpr int WindowIcon = 11;
inline constexpr int SystemMenuToo = 12;
inline constexpr int MaximizeToo = 22;
inline constexpr int MinimizeToo = 23;
inline constexpr int MdiMinimizeToo = 60;
inline constexpr int MdiRestoreToo = 61;
inline constexpr int MdiCloseToo = 62;
// The window's icon is drawn on the button and a double click closes.
constexpr bool showsWindowIcon(int action)
{
    return action == SystemMenu || action == WindowIcon;
}
constexpr bool opensSystemMenu(int action)
{
    return showsWindowIcon(action) || action == SystemMenuToo;
}
} // namespace SysButtonAction

// When a caption button shows (its `Visibility` and `Visibility1`). A few
// codes mean something else in the second field, named apart.
namespace SysButtonVisibility {
inline constexpr int Always = 0;
inline constexpr int WhenMaximized = 1;
inline constexpr int WhenNotMaximized = 2;
inline constexpr int WhenActive = 3;
inline constexpr int WhenInactive = 4;
inline constexpr int Never = 5;
inline constexpr int WithMinOrMaxBox = 6;
inline constexpr int WithoutMaximizeBox = 7;
inline constexpr int WithMinOrMaxBoxToo = 8;
inline constexpr int WithoutMinimizeBox = 9;
inline constexpr int WithHelpBox = 10;
// First field: an MDI frame whose active child is maximised; second field:
// the first field's result.
inline constexpr int MdiChildMaximized = 100;
inline constexpr int AsFirst = 100;
// First field only: a dialog frame that is not a standard dialog.
inline constexpr int OwnDialogFrame = 200;
// First field only: always.
inline constexpr int AlwaysFrom = 201;
inline constexpr int AlwaysTo = 999;
} // namespace SysButtonVisibility

// Where a caption button is placed (its `Align`).
namespace SysButtonAlign {
inline constexpr int FromLeft = 0;
inline constexpr int FromRight = 1;
inline constexpr int LeftOfText = 2;
inline constexpr int RightOfText = 3;
inline constexpr int LeftOfTextToo = 8;
inline constexpr int RightOfTextToo = 9;
inline constexpr int MdiButton = 100;
} // namespace SysButtonAlign

struct TDataSkinSysButton : TDataSkinObject
{
    int Action = 0;
    int Align = 0;
    int Xcoord = 0;
    int Ycoord = 0;
    int CombineOp = -1;
    int Visibility = 0;
    int Visibility1 = 0;
};

struct TDataSkinBoxLabel : TDataSkinObject
{
    int BackgroundLeftShift = 0;
    int BackgroundRightShift = 0;
    int BackgroundAlignment = 0;
};
