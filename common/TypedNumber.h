#pragma once

#include <QString>

// Numbers typed into free-text fields (the Context window, the Visualise dialogs).
namespace TypedNumber
{
// A finite number with a full stop as the decimal separator, or with the
// user's own decimal separator, without thousands separators. False for
// anything else (empty text, words, "nan", "inf"): such a text is never
// stored, as 0 or otherwise, and the field shows the value in effect again.
bool read(const QString& text, double* value);
// Whether read() takes the text.
bool isNumber(const QString& text);

// A stored number as the Context window shows it: six significant digits.
QString text(double value);
// A K-value as the Context window shows it: text(), or no text where it is
// no finite number (a fit that could not be made, a manual value a project
// stores as "nan" or "inf"), as for a value the program does not have.
QString textIfFinite(double value);
} // namespace TypedNumber
