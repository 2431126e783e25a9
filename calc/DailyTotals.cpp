#include "DailyTotals.h"

#include "DayWalk.h"
#include "Days.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{
// Days between two samples that still get a share of the interval between
// them. A longer gap is a logger that was off, not a night: its days would
// hold nothing but the straight line between two samples, and listing every
// one of them would make the totals as long as the gap (a time stamp a
// thousand years off would mean hundreds of thousands of days).
const qint64 MaxSharedGapDays = 31;

const double NaN = std::numeric_limits<double>::quiet_NaN();

// The daily totals in calendar order: a date closed a second time, in a
// later run of the record, has no total. Each date is kept once, in the order
// it is first closed, and put in calendar order once at the end, so a record
// that runs back costs no more than one that runs forward, however often it
// comes back to the same days.
class DayBook
{
public:
    void close(const QDate& day, double volume, double volumePlus)
    {
        const qint64 julian = day.toJulianDay();
        if (Day* again = closedBefore(julian)) {
            again->volume = again->volumePlus = NaN;
            return;
        }
        m_days.push_back({julian, volume, volumePlus});
    }

    void write(QList<QDate>* dates, QVector<double>* daily, QVector<double>* dailyPlus)
    {
        if (!m_inOrder)
            sortByDay();
        dates->reserve(int(m_days.size()));
        daily->reserve(int(m_days.size()));
        dailyPlus->reserve(int(m_days.size()));
        for (const Day& day : m_days) {
            dates->append(QDate::fromJulianDay(day.julian));
            daily->append(day.volume);
            dailyPlus->append(day.volumePlus);
        }
    }

private:
    struct Day {
        qint64 julian;
        double volume, volumePlus;
    };

    // The date's entry if it was closed before; otherwise it takes the next
    // place. While time runs forward that can only be the last entry; once it
    // ran back, the dates are found by their days.
    Day* closedBefore(qint64 julian)
    {
        if (m_inOrder) {
            if (m_days.empty() || m_days.back().julian < julian)
                return nullptr;
            if (m_days.back().julian == julian)
                return &m_days.back();
            m_inOrder = false;
            for (std::size_t k = 0; k < m_days.size(); ++k)
                m_place.emplace(m_days[k].julian, k);
        }
        const auto place = m_place.emplace(julian, m_days.size());
        return place.second ? nullptr : &m_days[place.first->second];
    }

    // A radix sort on the days since the earliest, a byte at a time: linear
    // in the dates, a pass for each byte the record's span of days needs (two
    // for anything under 179 years).
    void sortByDay()
    {
        qint64 first = m_days.front().julian, last = first;
        for (const Day& day : m_days) {
            first = std::min(first, day.julian);
            last = std::max(last, day.julian);
        }
        const quint64 span = quint64(last) - quint64(first);
        std::vector<Day> sorted(m_days.size());
        for (int shift = 0; shift < 64 && (span >> shift) != 0; shift += 8) {
            std::array<std::size_t, 257> start{};
            auto digit = [first, shift](const Day& day) {
                return std::size_t(((quint64(day.julian) - quint64(first)) >> shift) & 0xff);
            };
            for (const Day& day : m_days)
                ++start[digit(day) + 1];
            for (std::size_t d = 1; d < start.size(); ++d)
                start[d] += start[d - 1];
            for (const Day& day : m_days)
                sorted[start[digit(day)]++] = day;
            m_days.swap(sorted);
        }
    }

    std::vector<Day> m_days;
    std::unordered_map<qint64, std::size_t> m_place; // where each date stands once time ran back
    bool m_inOrder = true;
};

// Whether `seconds` is more than GapFactor times the median of `count`
// intervals from `first` on: the median is below a limit exactly when more
// than half of the intervals are, so no sorting is needed, and the answer is
// known as soon as either half is full. A side without intervals (the
// record's ends) leaves the judgement to the other.
bool longerThanUsual(double seconds, const double* first, int count)
{
    const int half = count / 2;
    int below = 0, notBelow = 0;
    for (int k = 0; k < count; ++k) {
        if (first[k] * DailyTotals::GapFactor < seconds) {
            if (++below > half)
                return true;
        } else if (++notBelow >= count - half) {
            return false;
        }
    }
    return true;
}
} // namespace

void DailyTotals::split(const TimeLineClock& clock, const QVector<QDateTime>& times,
                        const QVector<double>& seconds, const QVector<double>& volumes,
                        const QVector<double>& volumesPlus, QList<QDate>* dates, QVector<double>* daily,
                        QVector<double>* dailyPlus)
{
    dates->clear();
    daily->clear();
    dailyPlus->clear();
    const int count = std::min({times.size(), seconds.size() + 1, volumes.size(), volumesPlus.size()});
    if (count == 0)
        return;
    DayBook book;
    DayWalk walk(clock);
    double sum = 0.0, sumPlus = 0.0;
    // Whether the day of the latest sample holds any of the record's time: a
    // day the record meets only at its start, where it ends, holds none
    // and has no total (never 0).
    bool held = false;
    // The day of the latest sample and the sample's instant; found afresh
    // where a run of the record starts.
    bool placed = false;
    qint64 at = 0;
    for (int i = 0; i + 1 < count; ++i) {
        if (seconds[i] < 0) {
            // Time runs back: this run of the record ends; the next one
            // starts afresh and adds nothing for the way back.
            if (held)
                book.close(walk.day(), sum, sumPlus);
            sum = sumPlus = 0.0;
            held = false;
            placed = false;
            continue;
        }
        if (!placed) {
            at = walk.start(times[i]);
            placed = true;
        }
        const double volume = volumes[i + 1];
        const double volumePlus = volumesPlus[i + 1];
        const qint64 next = walk.instantAfter(at, seconds[i], times[i + 1]);
        if (next < walk.end()) {
            sum += volume;
            sumPlus += volumePlus;
            held = held || seconds[i] > 0;
            at = next;
            continue;
        }
        // Each day the interval leaves gets its share, in proportion to time;
        // the days of a long gap are left out, and their share with them.
        double remaining = (next - at) / 1000.0;
        double rest = volume, restPlus = volumePlus;
        const bool longGap = times[i].date().daysTo(times[i + 1].date()) > MaxSharedGapDays + 1;
        const qint64 cursor =
            walk.cross(at, next, times[i + 1].date(), longGap, [&](const QDate& day, double part) {
                const double share = rest * part / remaining;
                const double sharePlus = restPlus * part / remaining;
                if (day.isValid())
                    book.close(day, sum + share, sumPlus + sharePlus);
                rest -= share;
                restPlus -= sharePlus;
                remaining -= part;
                sum = sumPlus = 0.0;
            });
        // Nothing is left for the next sample's day when it falls on its
        // start (said outright: the rest of an unknown volume is unknown, not 0).
        held = next > cursor;
        sum = held ? rest : 0.0;
        sumPlus = held ? restPlus : 0.0;
        at = next;
    }
    if (held)
        book.close(walk.day(), sum, sumPlus);
    book.write(dates, daily, dailyPlus);
}

double DailyTotals::freshShare(double from, double to, double reached)
{
    if (!(to > from) || !(to > reached))
        return 0.0;
    return from >= reached ? 1.0 : (to - reached) / (to - from);
}

QVector<DailyTotals::Span> DailyTotals::gaps(const QVector<QDateTime>& times, const QVector<double>& seconds)
{
    const int count = std::max(0, std::min(times.size() - 1, seconds.size()));
    const QVector<int> found = breaks(seconds.mid(0, count));
    QVector<Span> spans;
    spans.reserve(2 * found.size());
    for (int i : found) {
        if (seconds[i] < 0.0) {
            spans.append({times[i], times[i]});
            spans.append({times[i + 1], times[i + 1]});
        } else {
            spans.append({times[i], times[i + 1]});
        }
    }
    return spans;
}

QVector<int> DailyTotals::breaks(const QVector<double>& seconds)
{
    const int count = seconds.size();
    // The positive intervals in order: the neighbours the usual interval is
    // drawn from. A repeated time is no interval of the logger's.
    std::vector<double> positive;
    positive.reserve(count);
    double shortest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i)
        if (seconds[i] > 0.0) {
            positive.push_back(seconds[i]);
            shortest = std::min(shortest, seconds[i]);
        }
    QVector<int> found;
    const int last = int(positive.size()) - 1;
    int k = 0; // seconds[i]'s place in `positive` when it is positive
    for (int i = 0; i < count; ++i) {
        const double interval = seconds[i];
        if (interval < 0.0) {
            found.append(i);
            continue;
        }
        if (!(interval > 0.0))
            continue;
        // No median is shorter than the shortest interval: most intervals
        // are settled here, without their neighbours.
        if (interval > GapFactor * shortest) {
            const int before = std::min(k, Neighbours);
            const int after = std::min(last - k, Neighbours);
            // One side at the record's ends; a record of one interval has
            // no usual interval to hold it to.
            if ((before > 0 || after > 0) &&
                longerThanUsual(interval, positive.data() + k - before, before) &&
                longerThanUsual(interval, positive.data() + k + 1, after))
                found.append(i);
        }
        ++k;
    }
    return found;
}

void DailyTotals::clearDays(const TimeLineClock& clock, const QVector<Span>& spans, const QList<QDate>& dates,
                            QVector<double>* daily, QVector<double>* dailyPlus)
{
    const int count = std::min({dates.size(), daily->size(), dailyPlus->size()});
    // Each span marks where its days start and end, and one pass clears what
    // any span covers: the spans of a record that runs back and jumps a long
    // gap again and again overlap, and walking each one's days would cost
    // spans times days.
    std::vector<int> opened(std::size_t(count) + 1, 0);
    const auto begin = dates.cbegin(), end = dates.cbegin() + count;
    Days days(clock);
    for (const Span& span : spans) {
        // A day holds the instants that show its date or a date next to it:
        // a span that lies farther from every date listed clears none, and
        // its days need not be looked up.
        const auto near = std::lower_bound(begin, end, span.first.date().addDays(-2));
        if (near == end || *near > span.second.date().addDays(2))
            continue;
        // The days that hold the span's ends, as the split finds them.
        const QDate first = days.holding(span.first);
        QDate last = days.holding(span.second);
        if (last > first && days.instant(span.second) == days.startOf(last))
            last = last.addDays(-1);
        const auto from = std::lower_bound(begin, end, first);
        const auto to = std::upper_bound(from, end, last);
        if (from < to) {
            ++opened[std::size_t(from - begin)];
            --opened[std::size_t(to - begin)];
        }
    }
    int open = 0;
    for (int k = 0; k < count; ++k) {
        open += opened[std::size_t(k)];
        if (open > 0)
            (*daily)[k] = (*dailyPlus)[k] = NaN;
    }
}
