#pragma once

class QDateTime;
class QDateTimeEdit;
class TimeLineClock;

// The program's date-time field: every dialog that edits a date-time (a
// filter's span, an axis limit, a start of decimal times) shows and reads it
// on the local clock through these, with its pass of a reading the clock
// shows twice. Spans of data filters end on a measurement's exact time and
// are kept to the second: their fields show the seconds, in the user's own
// date and time order, so that what a field shows is what a filter uses.
namespace DateTimeEditSeconds
{
// Adds the seconds to a display format that shows the minutes without them.
void show(QDateTimeEdit* edit);
// Shows `dateTime` in the field and keeps its instant: where the clock
// shows the reading twice, the field alone cannot tell which of the two
// times is meant.
void setDateTime(QDateTimeEdit* edit, const QDateTime& dateTime);
// The instant the field was given while it shows that instant's reading;
// a reading typed since is the first time the clock shows it, or the second
// where only the seconds or the date of a second pass given to the field
// were changed and the clock shows the new reading twice.
QDateTime dateTime(const QDateTimeEdit* edit);
// The same on `clock` (a graph's): the field shows the reading that clock
// shows at the instant, and a reading typed is placed on that clock, on its
// first pass where it shows it twice. On the local clock, as above.
void setDateTime(QDateTimeEdit* edit, const QDateTime& dateTime, const TimeLineClock& clock);
QDateTime dateTime(const QDateTimeEdit* edit, const TimeLineClock& clock);
} // namespace DateTimeEditSeconds
