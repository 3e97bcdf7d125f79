#include "markup/markupindicators.h"

namespace {
MarkupIndicators *activeIndicators = nullptr;
}

MarkupIndicators::~MarkupIndicators()
{
    // A toolbar that forgets to step down must not leave a dangling pointer.
    if (activeIndicators == this)
        activeIndicators = nullptr;
}

MarkupIndicators *MarkupIndicators::active()
{
    return activeIndicators;
}

void MarkupIndicators::setActive(MarkupIndicators *indicators)
{
    activeIndicators = indicators;
}
