/*
 * Fills each colour set with its starting colours and copies sets into one another through their
 * setters. Because copying goes through the setters, a destination rebuilds its owner's faces once
 * for each colour that differs.
 */
#include "controls/rbcolors.h"

#include "controls/rbcustomcontrol.h"
#include "platform/colorvalue.h"

#include <QGuiApplication>
#include <QPalette>

TRbCustomColors::TRbCustomColors(TRbCustomControl *owner, QObject *parent)
    : QObject(parent), m_owner(owner), m_defaultFrom(fromColorValue(0xFFFFFF)), m_defaultTo(fromColorValue(0xD1BEAF)),
      m_overFrom(fromColorValue(0xFFFFFF)), m_overTo(fromColorValue(0xBE9476))
{
}

void TRbCustomColors::AssignTo(TRbCustomColors *dest) const
{
    // A null or self destination is left alone.
    if (!dest || dest == this)
        return;
    dest->setDefaultFrom(m_defaultFrom);
    dest->setDefaultTo(m_defaultTo);
    dest->setOverFrom(m_overFrom);
    dest->setOverTo(m_overTo);
}

TRbControlColors::TRbControlColors(TRbCustomControl *owner, QObject *parent)
    : TRbCustomColors(owner, parent), m_clickedFrom(fromColorValue(0xC6CFD6)), m_clickedTo(fromColorValue(0xEBF3F7)),
      m_hotTrack(fromColorValue(0xFF0000)), m_borderColor(fromColorValue(0x808080)),
      m_textShadow(fromColorValue(0xFFFFFF))
{
}

void TRbControlColors::AssignTo(TRbCustomColors *dest) const
{
    auto *colors = qobject_cast<TRbControlColors *>(dest);
    // A destination of the plain kind receives only the four shared colours.
    if (!colors) {
        TRbCustomColors::AssignTo(dest);
        return;
    }
    if (colors == this)
        return;
    TRbCustomColors::AssignTo(colors);
    colors->setClickedFrom(m_clickedFrom);
    colors->setClickedTo(m_clickedTo);
    colors->setHotTrack(m_hotTrack);
    colors->setBorderColor(m_borderColor);
    colors->setTextShadow(m_textShadow);
}

void TRbControlColors::Changed()
{
    // A set with no owner keeps its colours without rebuilding anything.
    if (m_owner)
        m_owner->BuildFaceBitmap();
}

TRbSplitterColors::TRbSplitterColors(TRbCustomControl *owner, QObject *parent) : TRbCustomColors(owner, parent)
{
    // The application palette is read once here; a later palette change does not reach these
    // colours.
    const QColor buttonFace = QGuiApplication::palette().color(QPalette::Button);
    setDefaultFrom(buttonFace);
    setDefaultTo(buttonFace);
    setOverFrom(fromColorValue(0xFFFFFF));
    setOverTo(fromColorValue(0xBE9476));
}
