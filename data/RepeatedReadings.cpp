/*
 * Rows enter through add() in store order, where a ring of recent readings and the last instant
 * supply the lead-in of each run of repeated readings. Rows that follow complete a run's readings
 * and its closing instant. Nothing is placed anew until moves() or placeOn() hands each run to
 * addMoves(), which yields only the rows whose instant changes; placeOn() also writes them into
 * the caller's time line.
 */
#include "RepeatedReadings.h"

#include "ClockMemo.h"
#include "ReadingPlacement.h"

#include <algorithm>
#include <cmath>

void RepeatedReadings::add(int index, qint64 reading, qint64 instant, bool shownTwice)
{
    // A row not added breaks the rows around: what came before counts no more.
    if (index != m_nextIndex) {
        // After a gap an open run closes with `after` still NoInstant, since the next row is no
        // true neighbour.
        m_recentCount = 0;
        m_lastInstant = TimeLineClock::NoInstant;
        m_inRun = false;
    }
    if (shownTwice) {
        // A run is on one clock: where the stamps change zone, another starts.
        if (m_inRun && m_runs.last().clock != m_clock) {
            m_runs.last().after = instant;
            m_inRun = false;
        }
        if (!m_inRun) {
            Run run;
            run.first = index;
            run.before = m_lastInstant;
            run.clock = m_clock;
            const int lead = std::min(m_recentCount, Around);
            for (int k = lead; k > 0; --k)
                run.readings.append(m_recent[(m_recentCount - k) % Around]);
            run.lead = lead;
            m_runs.append(run);
            m_inRun = true;
        }
        Run& run = m_runs.last();
        ++run.count;
        run.readings.append(reading);
        run.instants.append(instant);
    } else if (!m_runs.isEmpty()) {
        // The rows after a run give its usual step too.
        Run& run = m_runs.last();
        if (m_inRun)
            run.after = instant;
        m_inRun = false;
        // Only unbroken followers count. For a run of rows 10 to 13, rows 14 to 25 qualify; if row
        // 15 is missing, row 16 lies 2 past the end with 1 reading gathered, so it and later rows
        // are refused.
        if (run.first + run.count + Around > index &&
            index - (run.first + run.count) == run.readings.size() - run.lead - run.count)
            run.readings.append(reading);
    }
    m_recent[m_recentCount % Around] = reading;
    ++m_recentCount;
    // Dropping exactly one ring length, 24 to 12, leaves the next slot unchanged and the ring
    // still counted as full.
    if (m_recentCount >= 2 * Around)
        m_recentCount -= Around; // the ring keeps its order
    m_nextIndex = index + 1;
    m_lastInstant = instant;
}

qint64 RepeatedReadings::recentStep() const
{
    const int n = std::min(m_recentCount, Around);
    qint64 readings[Around];
    // Oldest first: with 14 counted, slots 2 to 11 are read, then 0 and 1.
    for (int k = 0; k < n; ++k)
        readings[k] = m_recent[(m_recentCount - n + k) % Around];
    return ReadingPlacement::usualStep(readings, n);
}

void RepeatedReadings::addMoves(const Run& run, const SameValues& sameValues, QVector<Move>* moves) const
{
    const qint64 step = ReadingPlacement::usualStep(run.readings.constData(), run.readings.size());
    const qint64* readings = run.readings.constData() + run.lead;
    // Values are compared only where a reading repeats the one before it.
    QVector<bool> same(run.count, false);
    // The run's first row stays false, as it has no earlier reading within the run to repeat.
    for (int k = 1; k < run.count; ++k)
        same[k] = readings[k] == readings[k - 1] && sameValues(run.first + k);
    QVector<qint64> instants(run.count);
    ReadingPlacement(run.clock).placeRepeated(readings, same.constData(), run.count, run.before, run.after,
                                              step, instants.data());
    for (int k = 0; k < run.count; ++k)
        if (instants[k] != run.instants[k])
            moves->append({run.first + k, run.instants[k], instants[k]});
}

QVector<RepeatedReadings::Move> RepeatedReadings::moves(const SameValues& sameValues) const
{
    QVector<Move> moves;
    for (const Run& run : m_runs)
        addMoves(run, sameValues, &moves);
    return moves;
}

QVector<RepeatedReadings::Move> RepeatedReadings::placeOn(QVector<QDateTime>* dateTimes,
                                                          QVector<double>* seconds, qint64* firstMSecs,
                                                          const SameValues& sameValues) const
{
    QVector<Move> made;
    for (const Run& run : m_runs) {
        ClockMemo clock(run.clock);
        const int from = made.size();
        addMoves(run, sameValues, &made);
        for (int k = from; k < made.size(); ++k) {
            const Move& move = made.at(k);
            if (move.index == 0) {
                // The shift needs the old origin, so it precedes the update. If the first row
                // moves 3600000 ms later, delta is -3600000 and a row at 7200 s becomes 3600 s.
                // Moves ascend, so later ones already use the new origin.
                recount(seconds, *firstMSecs - move.instant);
                *firstMSecs = move.instant;
            }
            (*dateTimes)[move.index] = clock.at(move.instant);
            (*seconds)[move.index] = double(move.instant - *firstMSecs) / 1000.0;
        }
    }
    return made;
}

bool RepeatedReadings::sameRow(const QVector<QVector<double>>& columns, int index)
{
    // A column too short to hold the row cannot tell rows apart, and row 0 passes.
    return std::all_of(columns.cbegin(), columns.cend(), [index](const QVector<double>& column) {
        return column.size() <= index || index < 1 || sameValue(column.at(index), column.at(index - 1));
    });
}

QVector<int> RepeatedReadings::outOfOrder(const QVector<double>& seconds)
{
    QVector<int> rows;
    // Compared with the last row kept, not the neighbour: 0, 10, 5, 8, 12 lists rows 2 and 3.
    // Equal seconds are kept.
    for (int i = 1, kept = 0; i < seconds.size(); ++i) {
        if (seconds.at(i) < seconds.at(kept))
            rows.append(i);
        else
            kept = i;
    }
    return rows;
}

void RepeatedReadings::recount(QVector<double>* seconds, qint64 delta)
{
    for (double& s : *seconds)
        s = double(std::llround(s * 1000.0) + delta) / 1000.0;
}
