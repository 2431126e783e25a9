#include "DailyTotals.h"

#include <algorithm>
#include <limits>

namespace
{
// Days between two samples that still get a share of the interval between
// them. A longer gap is a logger that was off, not a night: its days would
// hold nothing but the straight line between two samples, and listing every
// one of them would make the totals as long as the gap (a time stamp a
// thousand years off would mean hundreds of thousands of days).
const qint64 MaxSharedGapDays = 31;
} // namespace

void DailyTotals::split(const QVector<QDateTime>& times, const QVector<double>& volumes,
                        const QVector<double>& volumesPlus, QList<QDate>* dates, QVector<double>* daily,
                        QVector<double>* dailyPlus)
{
    dates->clear();
    daily->clear();
    dailyPlus->clear();
    const int count = std::min({times.size(), volumes.size(), volumesPlus.size()});
    if (count == 0)
        return;
    if (count < 2) {
        dates->append(times[0].date());
        daily->append(0.0);
        dailyPlus->append(0.0);
        return;
    }
    double sum = 0.0, sumPlus = 0.0;
    for (int i = 0; i + 1 < count; ++i) {
        const double volume = volumes[i + 1];
        const double volumePlus = volumesPlus[i + 1];
        const QDateTime& next = times[i + 1];
        if (next.date() <= times[i].date()) { // same day (or a sample out of order)
            sum += volume;
            sumPlus += volumePlus;
            continue;
        }
        // Local times become instants here only, at the crossings: each
        // conversion asks the C library's time zone code.
        qint64 cursor = times[i].toMSecsSinceEpoch();
        const qint64 end = next.toMSecsSinceEpoch();
        double remaining = (end - cursor) / 1000.0;
        double rest = volume, restPlus = volumePlus;
        // One share per local midnight up to the next sample; a sample at
        // midnight opens its day, so the interval ending there belongs to the
        // day before. Where the clocks skip midnight the day starts at its
        // first local time.
        const bool longGap = times[i].date().daysTo(next.date()) > MaxSharedGapDays + 1;
        for (QDate day = times[i].date(); day < next.date(); day = day.addDays(1)) {
            if (longGap && day > times[i].date()) {
                // The days of a long gap are left out, and their share with them.
                const qint64 lastDay = next.date().startOfDay().toMSecsSinceEpoch();
                const double seconds = (lastDay - cursor) / 1000.0;
                rest -= rest * seconds / remaining;
                restPlus -= restPlus * seconds / remaining;
                remaining -= seconds;
                cursor = lastDay;
                break;
            }
            const qint64 midnight = day.addDays(1).startOfDay().toMSecsSinceEpoch();
            const double seconds = (midnight - cursor) / 1000.0;
            const double share = rest * seconds / remaining, sharePlus = restPlus * seconds / remaining;
            dates->append(day);
            daily->append(sum + share);
            dailyPlus->append(sumPlus + sharePlus);
            rest -= share;
            restPlus -= sharePlus;
            remaining -= seconds;
            cursor = midnight;
            sum = sumPlus = 0.0;
        }
        // Nothing is left for the next sample's day when it falls on midnight
        // (said outright: the rest of an unknown volume is unknown, not 0).
        sum = end > cursor ? rest : 0.0;
        sumPlus = end > cursor ? restPlus : 0.0;
    }
    dates->append(times[count - 1].date());
    daily->append(sum);
    dailyPlus->append(sumPlus);
}

QVector<DailyTotals::Span> DailyTotals::gaps(const QVector<QDateTime>& times, const QVector<double>& seconds)
{
    const int count = std::min(times.size() - 1, seconds.size());
    QVector<double> positive;
    positive.reserve(std::max(0, count));
    for (int i = 0; i < count; ++i)
        if (seconds[i] > 0.0)
            positive.append(seconds[i]);
    QVector<Span> spans;
    if (positive.isEmpty())
        return spans;
    const auto middle = positive.begin() + positive.size() / 2;
    std::nth_element(positive.begin(), middle, positive.end());
    const double limit = GapFactor * *middle;
    for (int i = 0; i < count; ++i)
        if (seconds[i] > limit)
            spans.append({times[i], times[i + 1]});
    return spans;
}

void DailyTotals::clearDays(const QVector<Span>& spans, const QList<QDate>& dates, QVector<double>* daily,
                            QVector<double>* dailyPlus)
{
    const int count = std::min({dates.size(), daily->size(), dailyPlus->size()});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Span& span : spans) {
        const QDate first = span.first.date();
        QDate last = span.second.date();
        if (last > first && span.second == last.startOfDay())
            last = last.addDays(-1);
        const auto from = std::lower_bound(dates.cbegin(), dates.cbegin() + count, first);
        for (int k = int(from - dates.cbegin()); k < count && dates[k] <= last; ++k)
            (*daily)[k] = (*dailyPlus)[k] = nan;
    }
}
