#pragma once

#include <QDate>
#include <QDateTime>

// The dates a logger can have written. A time stamp outside them comes from a
// damaged file or a misread column; read as it stands it would make the daily
// totals walk every calendar day up to it (a 100,000-year span is minutes of
// work and gigabytes) or overflow the time line. Every reader refuses such a
// time stamp as it refuses an invalid date.
class LoggerDateRange
{
public:
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2200;

    // A valid date in the years FirstYear to LastYear.
    static bool holds(const QDate& date)
    {
        return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear;
    }
    static bool holds(const QDateTime& dateTime) { return dateTime.isValid() && holds(dateTime.date()); }
};
