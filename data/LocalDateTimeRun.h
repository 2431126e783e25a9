#pragma once

#include <QDateTime>
#include <QVector>

#include <limits>

// The local date-times start.addMSecs(k * step) for k = 0 .. count - 1, made
// without converting each one: building or shifting a local QDateTime costs a
// system time-zone conversion (150 to 500 ns), which would dominate reading a
// raw-temperature file of millions of samples.
//
// When the first and last time of the run have the same UTC offset (checked
// with one real addMSecs), every time between them has it too, and their local
// representation is the start's shifted by k * step milliseconds: the values
// are then written directly into the toolkit's compact local date-time form.
// Any other case (a daylight-saving change inside the run, a run longer than
// half a day, a representation other than the compact one) takes addMSecs
// for every time, so the result is always what addMSecs gives.
class LocalDateTimeRun
{
public:
    // Writes the run over times[0 .. count - 1], which hold default date-times. `onDay` is called with the
    // local day of a time whenever it differs from the day of the time before
    // (the first time included).
    template <typename DayCallback>
    static void write(QDateTime* times, const QDateTime& start, qint64 step, int count, DayCallback onDay);

    // The local date-time of a logger's clock reading. A reading inside the
    // gap where clocks are put forward (which the toolkit calls invalid) comes
    // from a clock that was not put forward: it is taken at the offset before
    // the gap, so 02:30 on such a day becomes 03:30 of the new offset and the
    // readings keep their spacing. Invalid only when the date or time is.
    static QDateTime clockReading(const QDate& date, const QTime& time);
    // The clock reading of a row that follows a row stored at `lastMSecs`
    // (milliseconds since 1970 UTC). A reading in the hour that comes twice
    // when clocks are put back is taken at its first pass, unless that would
    // put it before the row before and its second pass would not: the
    // logger's clock has gone back, so rows written 02:00 to 02:59 twice come
    // back each at its own instant, in order, in zones whose clocks go back
    // without a summer-time flag too (LocalClock::at).
    static QDateTime clockReadingAfter(const QDate& date, const QTime& time, qint64 lastMSecs);

    // The clock readings of one day, made without a conversion each when the
    // whole day has one UTC offset (no daylight-saving change on it): text
    // layouts read their rows day by day.
    struct Day {
        QDate date;
        bool direct = false;
        quintptr status = 0;   // of the compact form, the same all day
        qint64 localStart = 0; // local milliseconds of the day's midnight
        qint64 offset = 0;     // local minus UTC milliseconds
    };
    static Day day(const QDate& date);
    // clockReading(day.date, time) and its milliseconds since 1970 UTC.
    static QDateTime onDay(const Day& day, const QTime& time, qint64* msecsSinceEpoch);

    // Whether the run can take the direct path; public for the tests.
    static bool isDirect(const QDateTime& start, qint64 step, int count);

private:
    static bool compactBits(const QDateTime& dateTime, quintptr* bits);
    // Over a date-time that holds the compact form (a default one does).
    static void writeCompactBits(QDateTime* target, quintptr bits);
    static qint64 localMSecs(quintptr bits) { return qint64(bits) >> 8; }
};

template <typename DayCallback>
void LocalDateTimeRun::write(QDateTime* times, const QDateTime& start, qint64 step, int count,
                             DayCallback onDay)
{
    constexpr qint64 MSecsPerDay = 86400000;
    quintptr startBits = 0;
    if (count > 0 && isDirect(start, step, count) && compactBits(start, &startBits)) {
        const qint64 startLocal = localMSecs(startBits);
        const quintptr status = startBits & 0xFF;
        qint64 lastDay = std::numeric_limits<qint64>::min();
        for (int k = 0; k < count; ++k) {
            const qint64 local = startLocal + k * step;
            const qint64 day = local >= 0 ? local / MSecsPerDay : (local - MSecsPerDay + 1) / MSecsPerDay;
            if (day != lastDay) {
                onDay(QDate::fromJulianDay(2440588 + day));
                lastDay = day;
            }
            writeCompactBits(times + k, (quintptr(local) << 8) | status);
        }
        return;
    }
    QDate lastDate;
    for (int k = 0; k < count; ++k) {
        const QDateTime time = start.addMSecs(k * step);
        const QDate date = time.date();
        if (k == 0 || date != lastDate)
            onDay(date);
        lastDate = date;
        times[k] = time;
    }
}
