#include "ReadingPlacement.h"

#include <algorithm>
#include <vector>

namespace
{
const qint64 MSecsPerDay = 86400000;
} // namespace

qint64 ReadingPlacement::instantOf(const QDate& date, const QTime& time, qint64 lastMSecs,
                                   qint64 lastStep) const
{
    // Tested first: the toolkit turns an invalid time of a valid day into midnight.
    if (!date.isValid() || !time.isValid())
        return TimeLineClock::NoInstant;
    const qint64 given = TimeLineClock::reading(date, time);
    return instantOf(given, m_clock.passes(given), lastMSecs, lastStep);
}

qint64 ReadingPlacement::instantOf(qint64 given, const TimeLineClock::Passes& shown, qint64 lastMSecs,
                                   qint64 lastStep) const
{
    if (shown.count == 0)
        return given - m_clock.offsetAt(given - MSecsPerDay);
    if (shown.count < 2 || lastMSecs == TimeLineClock::NoInstant)
        return shown.first;
    // A logger whose interval is longer than the step back may write no
    // reading twice, yet its reading after the change is the second pass.
    if (lastStep > 0 && shown.second - lastMSecs == lastStep && shown.first - lastMSecs != lastStep)
        return shown.second;
    return shown.first <= lastMSecs && lastMSecs <= shown.second ? shown.second : shown.first;
}

QDateTime ReadingPlacement::dateTimeOf(const QDate& date, const QTime& time, qint64 lastMSecs,
                                       qint64 lastStep) const
{
    const qint64 instant = instantOf(date, time, lastMSecs, lastStep);
    return instant == TimeLineClock::NoInstant ? QDateTime() : m_clock.at(instant);
}

qint64 ReadingPlacement::usualStep(const qint64* readings, int count)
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

void ReadingPlacement::placeRepeated(const qint64* readings, const bool* sameValues, int count, qint64 before,
                                     qint64 after, qint64 step, qint64* instants) const
{
    if (count < 1)
        return;
    const size_t rows = size_t(count);
    std::vector<qint64> first(rows), second(rows);
    // How a row relates to the row before it where it shows the same
    // reading and the logger's interval is shorter than the step back: such
    // a logger writes a reading twice in a row where it writes a row twice,
    // with its values, and the two rows share one instant. The same reading
    // with other values may also be the first of the other pass, after the
    // logger missed readings between the two; then the way that implies
    // fewer missed readings decides. An hourly logger's equal reading is
    // the second pass.
    enum class Repeat { No, Duplicate, Either };
    std::vector<Repeat> repeat(rows, Repeat::No);
    int latest = count; // the last row that may still be on the first pass, plus one
    TimeLineClock::Passes shown;
    for (int i = 0; i < count; ++i) {
        // A run often repeats one reading: its passes are asked of the clock once.
        if (i == 0 || readings[i] != readings[i - 1])
            shown = m_clock.passes(readings[i]);
        first[size_t(i)] = shown.first;
        second[size_t(i)] = shown.second;
        if (i > 0 && readings[i] == readings[i - 1] && step < shown.second - shown.first)
            repeat[size_t(i)] = sameValues[i] ? Repeat::Duplicate : Repeat::Either;
        if (i > 0 && readings[i] <= readings[i - 1] && repeat[size_t(i)] == Repeat::No && latest == count)
            latest = i;
    }
    // A row that does not start the other pass and repeats the reading of
    // the row before it is a duplicate, at its instant: no step.
    const auto costAt = [&](int i, qint64 from, qint64 to) {
        return repeat[size_t(i)] != Repeat::No ? StepCost() : stepCost(to - from, step);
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
        const Repeat at = split < count ? repeat[size_t(split)] : Repeat::No;
        if (at == Repeat::Duplicate)
            continue;
        StepCost cost;
        if (split > 0)
            cost += firstCost[size_t(split - 1)];
        if (split > 0 && split < count)
            cost += stepCost(second[size_t(split)] - first[size_t(split - 1)], step);
        if (split + 1 < count)
            cost += secondCost[size_t(split + 1)];
        if (before != TimeLineClock::NoInstant)
            cost += stepCost((split > 0 ? first[0] : second[0]) - before, step);
        if (after != TimeLineClock::NoInstant)
            cost += stepCost(after - (split == count ? first[size_t(count - 1)] : second[size_t(count - 1)]),
                             step);
        // From the last split down: a tie keeps the first pass. A split at a
        // reading equal to the one before it never ties a split below it:
        // that one spans the same time in one step where this one takes two,
        // the step back among them, so it misses one reading more or breaks
        // the usual step once less.
        if (best < 0 || cost < bestCost) {
            best = split;
            bestCost = cost;
        }
    }
    for (int i = 0; i < count; ++i)
        instants[i] = i < best ? first[size_t(i)] : second[size_t(i)];
}
