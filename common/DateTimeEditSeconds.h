#pragma once

class QDateTimeEdit;

// Spans of data filters end on a measurement's exact time and are kept to
// the second: their date-time fields show the seconds, in the user's own
// date and time order, so that what a field shows is what a filter uses.
namespace DateTimeEditSeconds
{
// Adds the seconds to a display format that shows the minutes without them.
void show(QDateTimeEdit* edit);
} // namespace DateTimeEditSeconds
