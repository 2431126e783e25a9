#pragma once

#include "TimeLineClock.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QVariant>
#include <QVector>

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
    // Days of the clock a record's rows were read on (its TimeLineClock).
    explicit Days(const TimeLineClock& clock) : m_clock(clock) {}

    const TimeLineClock& clock() const { return m_clock; }

    qint64 startOf(const QDate& date)
    {
        // Asked for the same few dates again and again as rows cross them.
        const auto found = m_starts.find(date.toJulianDay());
        return found != m_starts.end() ? found->second : firstStartOf(date);
    }
    // TimeLineClock::NoInstant where the date is no day.
    qint64 endOf(const QDate& date) { return TimeLineClock::dayEnd(startOf(date), startOf(date.addDays(1))); }
    // The instant of a sample, and the day that holds it: its date's where
    // the clock's day of that date is plain (TimeLineClock::day) and the
    // sample shows the clock's reading, as the clock shows a date only inside
    // its day then, and its instant is the day's start and its time of day;
    // found from the instant otherwise. A local time stamp costs a conversion
    // in the C library's time zone code, which a record that runs back or
    // jumps across days would ask for at every sample.
    qint64 place(const QDateTime& time, QDate* day);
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
    QDate holding(qint64 instant, const QDate& shown);
    // Whether a reading of the clock that shows `shown` lies inside that
    // date's day (TimeLineClock::day, looked up once per date).
    bool isPlain(const QDate& shown) { return plainDay(shown).plain; }
    // The day that holds an instant, whatever clock a date-time of it is on
    // (a period's begin read back from a project).
    QDate holding(qint64 instant);
    // The clock's date-time at an instant (TimeLineClock::held). Window
    // ends come by the thousand and in order: on a plain day it is made at
    // the day's offset, without asking the clock again.
    QDateTime shownAt(qint64 instant);
    // `found(i, day)` with the day that holds each row i of a time line on
    // this clock, in the rows' order. A row is looked up only where the date
    // it shows changes, or where that date lies next to a change of the
    // clock, or where it does not show the clock's reading (a row of a
    // record whose stamps change zone); elsewhere it is on the date it shows:
    // a record of millions of rows costs no time zone conversion per row.
    template <typename Found> void eachRow(const QDateTime* times, int count, Found found)
    {
        QDate shown, day;
        const TimeLineClock::Day* plain = nullptr;
        for (int i = 0; i < count; ++i) {
            const QDate date = times[i].date();
            if (i == 0 || date != shown || !plain || !showsClock(times[i], *plain)) {
                shown = date;
                const TimeLineClock::Day& looked = plainDay(date);
                plain = date.isValid() && looked.plain && showsClock(times[i], looked) ? &looked : nullptr;
                day = plain || !date.isValid() ? date : holding(times[i]);
            }
            found(i, day);
        }
    }
    // The days that hold rows of a time line, each once, in calendar order,
    // however often the record runs back into a day.
    QList<QDate> listOf(const QDateTime* times, int count);
    QList<QDate> listOf(const QVector<QDateTime>& times) { return listOf(times.constData(), times.size()); }
    // The day a list entry (a combo box item's data) carries: the date it
    // was made from, never a text it may hold read as a date. Invalid where
    // it holds no date.
    static QDate ofEntry(const QVariant& entry);

private:
    // Dates in a row that the clock never shows: a zone crossing the date
    // line skips one.
    static constexpr int MaxNoDays = 3;
    TimeLineClock m_clock;
    std::unordered_map<qint64, qint64> m_starts;
    std::unordered_map<qint64, TimeLineClock::Day> m_days;
    TimeLineClock::OffsetMemo m_offsets;
    const TimeLineClock::Day* m_shown = nullptr; // the plain day shownAt() met last

    qint64 firstStartOf(const QDate& date);
    const TimeLineClock::Day& plainDay(const QDate& date);
    // Whether a row shows the reading of the clock on a plain day: a row on
    // the local clock is held local or at its offset, a stamped row at its
    // stamp's offset, which on a record whose stamps change zone need not be
    // the clock's.
    bool showsClock(const QDateTime& time, const TimeLineClock::Day& day) const
    {
        if (time.timeSpec() == Qt::LocalTime)
            return m_clock.isLocal();
        return qint64(time.offsetFromUtc()) * 1000 == day.offset;
    }
};
