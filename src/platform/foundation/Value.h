#pragma once

#include <QString>
#include <QVariant>

// Conversions of a value that holds a number or a text, with the tablet
// platform's lenient rules: server answers and stored defaults carry numbers as
// text and text as numbers, and the screens read both alike. Free functions, so
// a caller writes intValue(v) wherever the original asked a value for it.
namespace platform::foundation {

// True for a boolean or numeric value (not for text holding digits).
bool isNumber(const QVariant &value);

// Numbers truncate toward zero (clamped to the range); text is read as its
// leading integer: whitespace, an optional sign, then digits up to the first
// non-digit (saturating). No digits, a null value or anything else gives 0.
qint64 intValue(const QVariant &value);

// Numbers as they are; text is read as its leading decimal number (sign,
// digits, fraction, exponent). Anything else gives 0.
double doubleValue(const QVariant &value);

// Numbers are true when nonzero; text, after leading whitespace, is true when
// it starts with "Y", "y", "T" or "t" or its leading integer is nonzero.
bool boolValue(const QVariant &value);

// "(null)" for a missing or null value, decimal text for a number (booleans as
// "1"/"0"), text as it is.
QString description(const QVariant &value);

} // namespace platform::foundation
