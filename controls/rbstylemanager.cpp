/*
 * Stores shared style values and the list of controls that use them. A control is registered at
 * most once and never as null. On destruction, each control still registered is told the manager
 * is gone.
 */
#include "controls/rbstylemanager.h"

#include "controls/rbcustomcontrol.h"
#include "platform/colorvalue.h"

TRbStyleManager::TRbStyleManager(QObject *parent)
    : QObject(parent), m_colors(new TRbControlColors(nullptr, this)),
      m_splitterColors(new TRbSplitterColors(nullptr, this)), m_checkColor(fromColorValue(0x8000)),
      m_panelColor(fromColorValue(0xE3DFDF)), m_borderColor(fromColorValue(0x808080))
{
}

TRbStyleManager::~TRbStyleManager()
{
    // The controls that still name this manager forget it.
    m_destroying = true;
    // The list is copied and m_destroying is set, so controls calling UnregisterControl during
    // styleManagerGone cannot change the list being walked.
    const auto controls = m_controls;
    for (TRbCustomControl *control : controls)
        control->styleManagerGone(this);
}

// Copies every style value, including the contents of both colour objects, but not the control
// list; copying onto itself or onto null does nothing.
void TRbStyleManager::AssignTo(TRbStyleManager *dest) const
{
    if (!dest || dest == this)
        return;
    m_colors->AssignTo(dest->m_colors);
    m_splitterColors->AssignTo(dest->m_splitterColors);
    dest->m_showFocusRect = m_showFocusRect;
    dest->m_hotTrack = m_hotTrack;
    dest->m_gradientBorder = m_gradientBorder;
    dest->m_textShadow = m_textShadow;
    dest->m_checkColor = m_checkColor;
    dest->m_fadeSpeed = m_fadeSpeed;
    dest->m_panelColor = m_panelColor;
    dest->m_borderColor = m_borderColor;
    dest->m_font = m_font;
}

void TRbStyleManager::RegisterControl(TRbCustomControl *control)
{
    if (control && !m_controls.contains(control))
        m_controls.append(control);
}

void TRbStyleManager::UnregisterControl(TRbCustomControl *control)
{
    // Removal is skipped during destruction, which walks its own copy of the list.
    if (!m_destroying)
        m_controls.removeAll(control);
}
