/*
 * Reduces any alignment to its horizontal flag, left when none, always centred vertically.
 */
#include "controls/alignedit.h"

void TAlignEdit::setAlignment(Qt::Alignment alignment)
{
    Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignLeft;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
}
