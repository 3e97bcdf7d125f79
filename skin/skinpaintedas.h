#pragma once

#include "skinstyle.h"

// The skin the style paints `widget` with as a control of `kind`; null when
// the control is not of that kind, not attached, or its painting is off.
inline const TSkinData *skinPaintedAs(const SkinStyle &style, const QWidget *widget, SkinKind kind)
{
    if (!widget || !style.skinData())
        return nullptr;
    const SkinControlState *s = style.state(widget);
    return s && s->kind == kind && s->paintOn ? style.skinData() : nullptr;
}
