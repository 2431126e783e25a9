/*
 * Looks up days and their starts through maps keyed by Julian day, so the clock is asked about a
 * date once and later calls read the stored answer. Rows on a plain day are placed by arithmetic
 * from that day's start; the rest go through their instant and holding(), which searches the dates
 * around the one shown.
 */
#include "Days.h"

#include <algorithm>

namespace
{
constexpr qint64 MSecsPerDay = 86400000;
} // namespace

qint64 Days::firstStartOf(const QDate& date)
{
    // A long span's days are not all kept: only the rows' own.
    const auto day = m_days.find(date.toJulianDay());
    const qint64 start = m_clock.dayStart(day != m_days.end() ? day->second : m_clock.day(date, m_offsets));
    m_starts.emplace(date.toJulianDay(), start);
    return start;
}

const TimeLineClock::Day& Days::plainDay(const QDate& date)
{
    const auto found = m_days.try_emplace(date.toJulianDay());
    if (found.second)
        found.first->second = m_clock.day(date, m_offsets);
    // The reference outlives later insertions, as an unordered_map does not move its elements when
    // it grows. m_shown and eachRow() keep pointers to these days, so entries must not be erased.
    return found.first->second;
}

qint64 Days::place(const QDateTime& time, QDate* day)
{
    const QDate shown = time.date();
    const TimeLineClock::Day& plain = plainDay(shown);
    if (plain.plain && showsClock(time, plain)) {
        *day = shown;
        // The start less the offset is the instant of midnight; the time of day is added to it.
        return plain.start - plain.offset + time.time().msecsSinceStartOfDay();
    }
    const qint64 instant = time.toMSecsSinceEpoch();
    *day = holding(instant, shown);
    return instant;
}

QDate Days::holding(qint64 instant, const QDate& shown)
{
    // The dates are tried in ascending order from two days before, so the first whose end lies
    // after the instant holds it. Dates without an end are passed over.
    QDate day = shown.addDays(-2);
    for (int k = 0; k < 2 + MaxNoDays; ++k, day = day.addDays(1)) {
        const qint64 end = endOf(day);
        if (end != TimeLineClock::NoInstant && end > instant)
            break;
    }
    return day;
}

QDate Days::holding(qint64 instant)
{
    if (instant == TimeLineClock::NoInstant)
        return QDate();
    return holding(instant, m_clock.at(instant).date());
}

QList<QDate> Days::listOf(const QDateTime* times, int count)
{
    std::vector<qint64> julians;
    QDate last;
    eachRow(times, count, [&](int, const QDate& day) {
        // One entry per run of rows on a day: days 1, 1, 2, 1 store 1, 2, 1, which sorting and
        // unique() reduce to 1, 2.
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

QDateTime Days::shownAt(qint64 instant)
{
    const auto inside = [instant](const TimeLineClock::Day* day) {
        const qint64 midnight = day->start - day->offset;
        return instant >= midnight && instant - midnight < MSecsPerDay;
    };
    if (!m_shown || !inside(m_shown)) {
        const qint64 reading = instant + m_offsets.offsetAt(m_clock, instant);
        const QDateTime asUtc = QDateTime::fromMSecsSinceEpoch(reading, Qt::UTC);
        const TimeLineClock::Day* day = asUtc.isValid() ? &plainDay(asUtc.date()) : nullptr;
        m_shown = day && day->plain ? day : nullptr;
        // The day looked up from the reading must be plain and contain the instant; otherwise the
        // clock itself makes the date-time.
        if (!m_shown || !inside(m_shown))
            return m_clock.held(instant);
    }
    return m_shown->after(instant - (m_shown->start - m_shown->offset));
}

QDate Days::ofEntry(const QVariant& entry)
{
    return entry.userType() == QMetaType::QDate ? entry.toDate() : QDate();
}
