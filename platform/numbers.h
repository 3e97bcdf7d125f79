#pragma once

#include <QString>

// 1234567 -> "1 234 567" with no-break spaces (U+00A0), as the status bar and
// the document size show numbers.
QString groupDigits(qint64 value);
