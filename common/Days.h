#pragma once

#include "TimeLineClock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

// The days of the clock a record is read on, each start and end found once:
// a record that runs back crosses the same midnights again and again, and
// each asks the C library's time zone code. A day runs from the first
// instant that shows its date to the first of the next day (see
// TimeLineClock::dayEnd), never by the date a reading shows: where the clock
// goes back across a midnight, the readings that show the day before again
// belong to the new day.
class Days
{
public:
    // Days of the clock `like` is read on (a file may stamp its own zone).
    explicit Days(const QDateTime& like) : m_like(like) {}

    qint64 startOf(const QDate& date)
    {
        const auto found = m_starts.try_emplace(date.toJulianDay(), 0);
        if (found.second)
            found.first->second = TimeLineClock(m_like).dayStart(date);
        return found.first->second;
    }
    // TimeLineClock::NoInstant where the date is no day.
    qint64 endOf(const QDate& date) { return TimeLineClock::dayEnd(startOf(date), startOf(date.addDays(1))); }
    // The instant of a sample, and the day that holds it: its date's where
    // that day and those around it are of 24 hours each, as the clock shows a
    // date only inside its day then, and its instant is the day's start and
    // its time of day; found from the instant otherwise. A local time stamp
    // costs a conversion in the C library's time zone code, which a record
    // that runs back or jumps across days would ask for at every sample.
    qint64 place(const QDateTime& time, QDate* day)
    {
        const QDate shown = time.date();
        if (time.timeSpec() == Qt::LocalTime) {
            const qint64 start = startOf(shown);
            if (isPlain(shown)) {
                *day = shown;
                return start + time.time().msecsSinceStartOfDay();
            }
        }
        const qint64 instant = time.toMSecsSinceEpoch();
        *day = holding(instant, shown);
        return instant;
    }
    QDate holding(const QDateTime& time)
    {
        QDate day;
        place(time, &day);
        return day;
    }
    qint64 instant(const QDateTime& time)
    {
        QDate day;
        return place(time, &day);
    }
    // The next date after `day` that is a day: a date the clock never shows
    // is passed over.
    QDate after(const QDate& day)
    {
        QDate next = day.addDays(1);
        for (int k = 0; k < MaxNoDays && endOf(next) == TimeLineClock::NoInstant; ++k)
            next = next.addDays(1);
        return next;
    }
    // The day that holds an instant the clock shows on `shown`: that date's,
    // the next one's where the clock went back across a midnight, or the
    // day before's where a reading in time the clock skipped is placed
    // before the change.
    QDate holding(qint64 instant, const QDate& shown)
    {
        QDate day = shown.addDays(-2);
        for (int k = 0; k < 2 + MaxNoDays; ++k, day = day.addDays(1)) {
            const qint64 end = endOf(day);
            if (end != TimeLineClock::NoInstant && end > instant)
                break;
        }
        return day;
    }
    // Whether a reading that shows `shown` lies inside that date's day: it
    // and the days around it are of 24 hours each.
    bool isPlain(const QDate& shown)
    {
        const qint64 start = startOf(shown);
        return start != TimeLineClock::NoInstant && startOf(shown.addDays(-1)) == start - MSecsPerDay &&
               startOf(shown.addDays(1)) == start + MSecsPerDay &&
               startOf(shown.addDays(2)) == start + 2 * MSecsPerDay;
    }
    // The day that holds an instant, whatever clock a date-time of it is on
    // (a period's begin read back from a project).
    QDate holding(qint64 instant)
    {
        if (instant == TimeLineClock::NoInstant)
            return QDate();
        return holding(instant, TimeLineClock(m_like).at(instant).date());
    }
    // `found(i, day)` with the day that holds each row i of a time line on
    // this clock, in the rows' order. A row is looked up only where the date
    // it shows changes, or where that date lies next to a change of the
    // clock; elsewhere it is on the date it shows: a record of millions of
    // rows costs no time zone conversion per row.
    template <typename Found> void eachRow(const QDateTime* times, int count, Found found)
    {
        QDate shown, day;
        bool plain = false;
        for (int i = 0; i < count; ++i) {
            const QDate date = times[i].date();
            if (i == 0 || date != shown || !plain) {
                shown = date;
                plain = date.isValid() && isPlain(date);
                day = plain || !date.isValid() ? date : holding(times[i]);
            }
            found(i, day);
        }
    }
    // The days that hold rows of a time line, each once, in calendar order,
    // however often the record runs back into a day.
    QList<QDate> listOf(const QDateTime* times, int count)
    {
        std::vector<qint64> julians;
        QDate last;
        eachRow(times, count, [&](int, const QDate& day) {
            if (day.isValid() && day != last)
                julians.push_back(day.toJulianDay());
            last = day;
        });
        std::sort(julians.begin(), julians.end());
        julians.erase(std::unique(julians.begin(), julians.end()), julians.end());
        QList<QDate> days;
        days.reserve(int(julians.size()));
        for (qint64 julian : julians)
            days.append(QDate::fromJulianDay(julian));
        return days;
    }
    QList<QDate> listOf(const QVector<QDateTime>& times) { return listOf(times.constData(), times.size()); }

private:
    // Dates in a row that the clock never shows: a zone crossing the date
    // line skips one.
    static constexpr int MaxNoDays = 3;
    static constexpr qint64 MSecsPerDay = 86400000;
    QDateTime m_like;
    std::unordered_map<qint64, qint64> m_starts;

    // ---- A walk along a time line across its days (the daily totals) ----
public:
    // Where a walk stands: the day that holds its latest instant, and where
    // that day ends (never, for a day whose end the clock cannot give).
    struct Stand {
        QDate day;
        qint64 end = 0;
    };
    // The instant of the sample a walk starts from, or starts again from
    // after the time line ran back; `*stand` on its day.
    qint64 start(const QDateTime& time, Stand* stand)
    {
        const qint64 instant = place(time, &stand->day);
        stand->end = endOrNever(stand->day);
        return instant;
    }
    // The instant of the sample `time`, `seconds` after one at `at` in the
    // stand's day: from the interval inside the day, as a local time stamp
    // costs a conversion, and from the time stamp near the day's end, which
    // the interval may cross.
    qint64 instantAfter(const Stand& stand, qint64 at, double seconds, const QDateTime& time)
    {
        const double msecs = seconds * 1000.0;
        return std::isfinite(msecs) && at + msecs < double(stand.end - NearDayEnd)
                   ? at + qint64(std::llround(msecs))
                   : instant(time);
    }
    // Walks the interval from `from`, in the stand's day, to `to`, the
    // instant of a sample the clock shows on `shown`, across the ends of the
    // days it reaches: share(day, seconds) for each of them in turn, with the
    // interval's seconds in that day. Where `leaveOut`, the days after the
    // first up to the one that holds `to` are passed over, their seconds
    // given at once with a null date. The stand ends on the day that holds
    // `to` (a sample at a day's start opens its day); returns where the
    // interval enters that day.
    template <typename Share>
    qint64 cross(Stand* stand, qint64 from, qint64 to, const QDate& shown, bool leaveOut, Share&& share)
    {
        qint64 cursor = from;
        for (bool first = true; stand->end <= to; first = false) {
            if (leaveOut && !first) {
                stand->day = holding(to, shown);
                const qint64 start = startOf(stand->day);
                share(QDate(), (start - cursor) / 1000.0);
                stand->end = endOrNever(stand->day);
                return start;
            }
            share(stand->day, (stand->end - cursor) / 1000.0);
            cursor = stand->end;
            stand->day = after(stand->day);
            stand->end = endOrNever(stand->day);
        }
        return cursor;
    }

private:
    // How close to a day's end a sample's instant is worked out from its
    // time stamp rather than from the interval before it.
    static constexpr qint64 NearDayEnd = 60000;
    qint64 endOrNever(const QDate& day)
    {
        const qint64 end = endOf(day);
        return end == TimeLineClock::NoInstant ? std::numeric_limits<qint64>::max() : end;
    }
    // ---- end of the walk ----
};
