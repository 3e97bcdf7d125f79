#pragma once

#include <QRect>

class QPainter;
class TSkinData;

// Edit frames, combo boxes, up-down buttons, date pickers' arrow buttons,
// track bars and progress bars drawn from the skin.
namespace SkinFields {

// A one-pixel "ButtonShadow" frame, then two white ones inside it.
void drawEditFrame(const TSkinData &data, const QRect &rect, QPainter &p);
// How far inside an edit frame its buttons keep.
inline constexpr int EditFrame = 3;

// One half of an up-down control: `direction` 0 for up (or left), 1 for down
// (or right); `state` 1 normal, 2 pressed, 3 disabled. From "UpDown.Vert" or
// "UpDown.Horz" and its glyph image; a flat button with a line arrow when the
// skin has no such element.
void drawUpDownHalf(const TSkinData &data, const QRect &half, bool vertical, int direction, int state, QPainter &p);
// The width of a vertical up-down control.
int upDownWidth(const TSkinData &data);

// A combo box's drop-down button and the frame around its edit part.
struct ComboLayout
{
    QRect button;
    QRect editField;
};
// False when the skin has no combo button.
bool comboLayout(const TSkinData &data, const QRect &rect, ComboLayout &out);
// `frame`: 1 normal, 2 pressed or dropped down, 3 disabled, 4 hot or focused.
// The edit part is left to the caller (it stays clear of the painting).
bool drawCombo(const TSkinData &data, const QRect &rect, int frame, bool rightToLeft, QPainter &p);

// A date picker's arrow button: "ButtonFace" under the combo arrow, hot or not.
int dateButtonWidth(const TSkinData &data);
void drawDateButton(const TSkinData &data, const QRect &button, bool hot, QPainter &p);

// Track bars: the thumb's size, the channel in three pieces and the thumb
// (frame 2 of 5, or a "ButtonShadow" rectangle without a thumb image).
QSize thumbSize(const TSkinData &data, bool vertical);
int channelThickness(const TSkinData &data, bool vertical);
void drawChannel(const TSkinData &data, const QRect &channel, bool vertical, QPainter &p);
void drawThumb(const TSkinData &data, const QRect &thumb, bool vertical, QPainter &p);

// A progress bar: the track (frame 1 of 2) and the part done (frame 2 of 2),
// or chunks side by side in a skin of style 1. False without a "Progress" element.
bool drawProgress(const TSkinData &data, const QRect &rect, bool vertical, qint64 minimum, qint64 maximum, qint64 value,
                  QPainter &p);
// The length done: none below the minimum, all of it at the maximum.
int progressLength(int length, qint64 minimum, qint64 maximum, qint64 value);

} // namespace SkinFields
