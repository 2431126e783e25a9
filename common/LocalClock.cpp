#include "LocalClock.h"
#include "TimeLineClock.h"

#include <QTimeZone>

#include <algorithm>
#include <ctime>
#include <vector>

namespace
{
const qint64 MSecsPerHour = 3600000;
const qint64 MSecsPerDay = 24 * MSecsPerHour;
// From 1970 to 2038 UTC the toolkit's local time is the C library's
// localtime_r; outside it, the toolkit knows the zone's standard time only
// (before) or applies the rules of another year (after). A day inside each
// end keeps clear of the toolkit's own handling of its edges.
const qint64 ToolkitLocalBegin = MSecsPerDay;
const qint64 ToolkitLocalEnd = 2145916800LL * 1000 - MSecsPerDay;

bool toolkitReadsLocal(qint64 msecsSinceEpoch)
{
    return msecsSinceEpoch >= ToolkitLocalBegin && msecsSinceEpoch < ToolkitLocalEnd;
}
} // namespace

qint64 LocalClock::offsetAt(qint64 msecsSinceEpoch)
{
    // The C library has the zone's rules for every year the program reads
    // (its time_t holds them all). Asked directly, it keeps the zone it last
    // read: through the toolkit, every call first has it read the zone
    // again, which, with the zone taken from the system's settings, asks the
    // file system each time, and a day's or a reading's search asks for a
    // dozen offsets.
    const qint64 seconds = msecsSinceEpoch >= 0 ? msecsSinceEpoch / 1000 : -((999 - msecsSinceEpoch) / 1000);
    const time_t asTimeT = time_t(seconds);
    tm local;
    if (qint64(asTimeT) == seconds && localtime_r(&asTimeT, &local))
        return qint64(local.tm_gmtoff) * 1000;
    // The reading made from an instant is that instant's own, in the hour a
    // clock shows twice too.
    const QDateTime reading = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).toLocalTime();
    return QDateTime(reading.date(), reading.time(), Qt::UTC).toMSecsSinceEpoch() - msecsSinceEpoch;
}

qint64 LocalClock::reading(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

namespace
{
// The rules below hold on every clock, each with its own offsets: the local
// clock's, or those of a zone a time line is stamped with (TimeLineClock).
template <class OffsetAt> LocalClock::Passes passesOn(qint64 reading, OffsetAt offsetAt)
{
    // Offsets lie within a day of UTC, so a day before the reading as UTC
    // lies before every instant showing it, and a day after after every one:
    // the offsets there are those before and after any change near it. The
    // offset the clock has at the reading taken as UTC catches a change
    // between two others.
    qint64 found[3];
    int n = 0;
    for (const qint64 offset : {offsetAt(reading - MSecsPerDay), offsetAt(reading + MSecsPerDay),
                                offsetAt(reading - offsetAt(reading))}) {
        const qint64 instant = reading - offset;
        if (offsetAt(instant) == offset && std::find(found, found + n, instant) == found + n)
            found[n++] = instant;
    }
    // At most three: sorted by hand, which the compiler's bounds check of
    // std::sort over a small array cannot follow.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && found[j] < found[j - 1]; --j)
            std::swap(found[j], found[j - 1]);
    LocalClock::Passes passes;
    passes.count = std::min(n, 2);
    if (n > 0) {
        passes.first = found[0];
        passes.second = found[n - 1];
    }
    return passes;
}

template <class OffsetAt>
qint64 instantOn(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep, OffsetAt offsetAt)
{
    // Tested first: the toolkit turns an invalid time of a valid day into midnight.
    if (!date.isValid() || !time.isValid())
        return LocalClock::NoInstant;
    const qint64 reading = LocalClock::reading(date, time);
    const LocalClock::Passes shown = passesOn(reading, offsetAt);
    if (shown.count == 0)
        return reading - offsetAt(reading - MSecsPerDay);
    if (shown.count < 2 || lastMSecs == LocalClock::NoInstant)
        return shown.first;
    // A logger whose interval is longer than the step back may write no
    // reading twice, yet its reading after the change is the second pass.
    if (lastStep > 0 && shown.second - lastMSecs == lastStep && shown.first - lastMSecs != lastStep)
        return shown.second;
    return shown.first <= lastMSecs && lastMSecs <= shown.second ? shown.second : shown.first;
}
} // namespace

LocalClock::Passes LocalClock::passes(qint64 reading)
{
    return passesOn(reading, [](qint64 msecs) { return offsetAt(msecs); });
}

LocalClock::Passes LocalClock::passes(qint64 reading, const TimeLineClock& clock)
{
    return passesOn(reading, [&clock](qint64 msecs) { return clock.offsetAt(msecs); });
}

qint64 LocalClock::instantOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep)
{
    return instantOn(date, time, lastMSecs, lastStep, [](qint64 msecs) { return offsetAt(msecs); });
}

qint64 LocalClock::instantOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep,
                             const TimeLineClock& clock)
{
    return instantOn(date, time, lastMSecs, lastStep,
                     [&clock](qint64 msecs) { return clock.offsetAt(msecs); });
}

QDateTime LocalClock::dateTimeOf(const QDate& date, const QTime& time, qint64 lastMSecs, qint64 lastStep)
{
    const qint64 instant = instantOf(date, time, lastMSecs, lastStep);
    return instant == NoInstant ? QDateTime() : at(instant);
}

bool LocalClock::farFromChange(qint64 msecsSinceEpoch, qint64 offset)
{
    return offsetAt(msecsSinceEpoch - MSecsPerDay) == offset &&
           offsetAt(msecsSinceEpoch + MSecsPerDay) == offset;
}

QDateTime LocalClock::held(qint64 msecsSinceEpoch)
{
    if (!QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).isValid())
        return QDateTime();
    const qint64 offset = offsetAt(msecsSinceEpoch);
    return farFromChange(msecsSinceEpoch, offset) ? onOffset(msecsSinceEpoch, offset) : at(msecsSinceEpoch);
}

QDateTime LocalClock::at(qint64 msecsSinceEpoch)
{
    if (!QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC).isValid())
        return QDateTime();
    const qint64 offset = offsetAt(msecsSinceEpoch);
    // Outside the years where the toolkit's local time is the C library's,
    // it would show another reading: the C library's is held at its offset.
    if (!toolkitReadsLocal(msecsSinceEpoch))
        return onOffset(msecsSinceEpoch, offset);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    // Far from any change of the clock every reading is shown once.
    if (farFromChange(msecsSinceEpoch, offset))
        return local;
    const Passes shown = passes(msecsSinceEpoch + offset);
    if (shown.count != 2)
        return local;
    // The toolkit tells the two passes of a local date-time apart by its
    // summer-time flag only.
    const qint64 other = shown.first == msecsSinceEpoch ? shown.second : shown.first;
    if (QDateTime::fromMSecsSinceEpoch(other).isDaylightTime() != local.isDaylightTime())
        return local;
    return onOffset(msecsSinceEpoch, offset);
}

QDateTime LocalClock::onOffset(qint64 msecsSinceEpoch, qint64 offset)
{
    // An offset of 0 is the toolkit's UTC.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, int(offset / 1000));
}

bool LocalClock::reads(const QDateTime& dateTime)
{
    // Rows stamped with a zone of their own are the only ones held with a
    // time zone; the clock's are local or at its offset (see held()).
    return dateTime.isValid() && dateTime.timeSpec() != Qt::TimeZone;
}

QDateTime LocalClock::after(const QDateTime& origin, qint64 msecs)
{
    if (!origin.isValid())
        return origin.addMSecs(msecs);
    if (!reads(origin))
        return TimeLineClock(origin).at(origin.toMSecsSinceEpoch() + msecs);
    return at(origin.toMSecsSinceEpoch() + msecs);
}

qint64 LocalClock::shownBefore(qint64 msecsSinceEpoch)
{
    const Passes shown = passes(msecsSinceEpoch + offsetAt(msecsSinceEpoch));
    return shown.count == 2 && shown.second == msecsSinceEpoch ? shown.second - shown.first : 0;
}

qint64 LocalClock::shownAgainAfter(qint64 msecsSinceEpoch)
{
    const Passes shown = passes(msecsSinceEpoch + offsetAt(msecsSinceEpoch));
    return shown.count == 2 && shown.first == msecsSinceEpoch ? shown.second - shown.first : 0;
}

LocalClock::Day LocalClock::day(const QDate& date)
{
    Day day;
    day.date = date;
    if (!date.isValid())
        return day;
    const qint64 start = reading(date, QTime(0, 0));
    const qint64 offset = offsetAt(start - offsetAt(start));
    const qint64 midnight = start - offset;
    // A change repeats or skips readings of the day when it falls inside it,
    // or shortly before or after it by as much as it moves the clock (a few
    // hours at most). Changes are months apart, or at least several hours:
    // the offset at every quarter of the day and half a day around it shows
    // any of them.
    for (qint64 at = midnight - MSecsPerDay / 2; at <= midnight + MSecsPerDay * 3 / 2;
         at += MSecsPerDay / 4) {
        if (offsetAt(at) != offset)
            return day;
    }
    day.plain = true;
    day.start = start;
    day.offset = offset;
    day.midnight = onOffset(midnight, offset);
    return day;
}

qint64 LocalClock::usualStep(const qint64* readings, int count)
{
    std::vector<qint64> steps;
    steps.reserve(count > 1 ? size_t(count - 1) : 0);
    for (int i = 1; i < count; ++i)
        if (readings[i] > readings[i - 1])
            steps.push_back(readings[i] - readings[i - 1]);
    if (steps.empty())
        return 0;
    // The lower median: missed readings make steps longer, never shorter.
    const auto middle = steps.begin() + (steps.size() - 1) / 2;
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

namespace
{
// What the steps of a way to place rows imply about the logger, compared in
// this order: steps that do not go forward (the worst), readings missed (a
// step of k usual steps misses k - 1; one that is no whole multiple breaks
// the logger's interval and counts one more than the readings it spans),
// and steps that break the interval at all (a logger misses readings in
// stretches, not here and there).
struct StepCost {
    int backward = 0;
    qint64 missed = 0;
    int broken = 0;

    StepCost& operator+=(const StepCost& other)
    {
        backward += other.backward;
        missed += other.missed;
        broken += other.broken;
        return *this;
    }
    bool operator<(const StepCost& other) const
    {
        if (backward != other.backward)
            return backward < other.backward;
        return missed != other.missed ? missed < other.missed : broken < other.broken;
    }
};

StepCost stepCost(qint64 step, qint64 usual)
{
    StepCost cost;
    if (step <= 0)
        cost.backward = 1;
    else if (usual > 0 && step != usual) {
        const qint64 spanned = (step + usual - 1) / usual; // usual steps, the last one cut short
        cost.missed = step % usual == 0 ? spanned - 1 : spanned;
        cost.broken = 1;
    }
    return cost;
}
} // namespace

void LocalClock::placeRepeated(const qint64* readings, int count, qint64 before, qint64 after, qint64 step,
                               qint64* instants, const TimeLineClock* clock)
{
    if (count < 1)
        return;
    const size_t rows = size_t(count);
    std::vector<qint64> first(rows), second(rows);
    // Whether a row may be a duplicate of the row before it: a logger whose
    // interval is shorter than the step back writes a reading twice in a row
    // only where it writes a row twice or where it misses every reading
    // between the two passes; the split tells which. An hourly logger's
    // equal reading is the second pass.
    std::vector<bool> duplicate(rows, false);
    int latest = count; // the last row that may still be on the first pass, plus one
    for (int i = 0; i < count; ++i) {
        const Passes shown = clock ? clock->passes(readings[i]) : passes(readings[i]);
        first[size_t(i)] = shown.first;
        second[size_t(i)] = shown.second;
        duplicate[size_t(i)] = i > 0 && readings[i] == readings[i - 1] && step < shown.second - shown.first;
        if (i > 0 && readings[i] <= readings[i - 1] && !duplicate[size_t(i)] && latest == count)
            latest = i;
    }
    // A duplicate on the pass of the row it repeats shares its instant: no step.
    const auto costAt = [&](int i, qint64 from, qint64 to) {
        return duplicate[size_t(i)] ? StepCost() : stepCost(to - from, step);
    };
    // Rows before the split are on the first pass. The cost of a split is
    // that of the steps on the first pass before it, the one across it and
    // those on the second pass after it; sums from both ends give each in one
    // pass over the rows.
    std::vector<StepCost> firstCost(rows), secondCost(rows + 1);
    for (int i = 1; i < count; ++i) {
        firstCost[size_t(i)] = firstCost[size_t(i - 1)];
        firstCost[size_t(i)] += costAt(i, first[size_t(i - 1)], first[size_t(i)]);
    }
    for (int i = count - 1; i >= 1; --i) {
        secondCost[size_t(i)] = secondCost[size_t(i + 1)];
        secondCost[size_t(i)] += costAt(i, second[size_t(i - 1)], second[size_t(i)]);
    }
    int best = -1;
    StepCost bestCost;
    for (int split = latest; split >= 0; --split) {
        StepCost cost;
        if (split > 0)
            cost += firstCost[size_t(split - 1)];
        if (split > 0 && split < count)
            cost += stepCost(second[size_t(split)] - first[size_t(split - 1)], step);
        if (split + 1 < count)
            cost += secondCost[size_t(split + 1)];
        if (before != NoInstant)
            cost += stepCost((split > 0 ? first[0] : second[0]) - before, step);
        if (after != NoInstant)
            cost += stepCost(after - (split == count ? first[size_t(count - 1)] : second[size_t(count - 1)]),
                             step);
        // From the last split down: a tie keeps the first pass.
        if (best < 0 || cost < bestCost) {
            best = split;
            bestCost = cost;
        }
    }
    for (int i = 0; i < count; ++i)
        instants[i] = i < best ? first[size_t(i)] : second[size_t(i)];
}

namespace
{
template <class OffsetAt> qint64 dayStartOn(const QDate& date, OffsetAt offsetAt)
{
    if (!date.isValid())
        return LocalClock::NoInstant;
    const qint64 midnight = LocalClock::reading(date, QTime(0, 0));
    const LocalClock::Passes shown = passesOn(midnight, offsetAt);
    if (shown.count > 0)
        return shown.first;
    // The clock skips midnight: the day starts with the change that puts it
    // past midnight, the first instant whose reading is midnight or later.
    // Offsets lie within a day of UTC, so a day before midnight taken as UTC
    // shows an earlier reading and a day after a later one. Offsets and the
    // instants of changes are whole seconds.
    qint64 before = midnight - MSecsPerDay, after = midnight + MSecsPerDay;
    while (after - before > 1000) {
        const qint64 middle = before + (after - before) / 2000 * 1000;
        if (middle + offsetAt(middle) >= midnight)
            after = middle;
        else
            before = middle;
    }
    return after;
}
} // namespace

qint64 LocalClock::dayStart(const QDate& date)
{
    return dayStartOn(date, [](qint64 msecs) { return offsetAt(msecs); });
}

qint64 LocalClock::dayStart(const QDate& date, const TimeLineClock& clock)
{
    return dayStartOn(date, [&clock](qint64 msecs) { return clock.offsetAt(msecs); });
}

qint64 LocalClock::dayStart(const QDate& date, const QDateTime& like)
{
    return TimeLineClock(like).dayStart(date);
}

qint64 LocalClock::dayEnd(const QDate& date, const QDateTime& like)
{
    return dayEnd(dayStart(date, like), dayStart(date.addDays(1), like));
}

qint64 LocalClock::dayEnd(qint64 start, qint64 nextStart)
{
    return start != NoInstant && nextStart != NoInstant && nextStart > start ? nextStart : NoInstant;
}
