/*
 * Groups a number's digits by threes from the right with no-break spaces: 1234567 takes a space at
 * 4, then 1.
 */
#include "platform/numbers.h"

QString groupDigits(qint64 value)
{
    const bool negative = value < 0;
    // Negating as unsigned lets the lowest qint64 through without overflow.
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(0x00A0));
    return negative ? QLatin1Char('-') + digits : digits;
}
