#pragma once

#include <QDateTime>
#include <QString>

// The text transforms of the "Édition" menu, as pure functions of the selected
// text, so that what they produce is tested apart from the window.
namespace TextTransforms {

// a-z and the small accented letters of Windows-1252 to their capitals; every
// other character (ß, digits, letters of other scripts) stays as it is.
QString upperCase(const QString &text);
// Every letter to its small form, accented capitals included.
QString lowerCase(const QString &text);
// The characters in reverse order; a line break stays one character, and a
// letter made of several code units (surrogate pair, combining accent) stays whole.
QString reversed(const QString &text);

// The encryption works on the Windows-1252 byte of each character and shifts it
// among the 253 byte values other than NUL, LF and CR, so that decrypting
// always gives back the text and never makes a line break out of a letter.
// Line breaks and characters Windows-1252 cannot hold are left as they are.
QString encrypted(const QString &text, int key);
QString decrypted(const QString &text, int key);

// "d mmmm yyyy hh:mm:ss" with the French month name, for example
// "5 janvier 2026 09:07:03".
QString dateHeure(const QDateTime &when);

} // namespace TextTransforms
