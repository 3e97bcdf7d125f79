#pragma once

#include <QString>

enum class TagSlot;

// What the markup toolbar shows of the main window's state: one indicator
// strip per toggle slot, lit while an opening tag of that slot waits for its
// closing tag, and the label of the dialect in force. The toolbar implements
// it and makes itself the active one for as long as it exists.
class MarkupIndicators
{
public:
    virtual ~MarkupIndicators();

    virtual void setIndicatorLit(TagSlot slot, bool lit) = 0;
    virtual void setDialectLabel(const QString &label) = 0;

    // The toolbar while it exists, else null.
    static MarkupIndicators *active();
    static void setActive(MarkupIndicators *indicators);
};
