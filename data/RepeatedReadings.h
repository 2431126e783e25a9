#pragma once

#include "TimeLineClock.h"

#include <QDateTime>
#include <QVector>

#include <cmath>
#include <functional>

// The rows of a record whose readings its clock shows twice, placed
// once the rows around them are read. A reader places each row as it comes,
// from the rows before it (ReadingPlacement::instantOf), and adds it here; rows
// shown twice in a row form a run, which ReadingPlacement::placeRepeated decides
// from the logger's usual step and the rows before and after it (a file may
// start in the second pass, and a logger misses readings). At the end of the
// file the reader moves the rows that decision places elsewhere; it tells
// which rows hold the values of the row before them, as a logger's row
// written twice does. The clock is the local one, or the named zone a file
// stamps its rows with (setClock).
//
// Only rows near a change of the clock cost more than a few stores: a reader
// adds a row with its clock reading, which on a plain day it has at hand.
class RepeatedReadings
{
public:
    // The row stored at `index` shows `reading` (TimeLineClock::reading) and was
    // placed at `instant`; `shownTwice` when the clock shows that reading twice.
    void add(int index, qint64 reading, qint64 instant, bool shownTwice);
    // The clock the readings of the rows added from now on are on (the local
    // clock until set): a file whose stamps change zone part-way has each
    // row's repeated readings placed on its own stamp's clock.
    void setClock(const TimeLineClock& clock) { m_clock = clock; }
    // The logger's usual step over the last rows added: the interval that
    // places the next row from the rows before it.
    qint64 recentStep() const;

    struct Move {
        int index;
        qint64 from; // the instant it was placed at
        qint64 instant;
    };
    // Whether the row stored at `index` holds the values of the row before
    // it (sameRow). Asked once every row is read, and only of a row that
    // shows the reading of the row before it, which the clock shows twice.
    using SameValues = std::function<bool(int index)>;
    // Once every row is added: the rows to move, by ascending index, and where.
    QVector<Move> moves(const SameValues& sameValues) const;

    // The moves made on a time line held as date-times and as seconds from
    // its first instant, `*firstMSecs` (which a move of the first row moves
    // too); returns them.
    QVector<Move> placeOn(QVector<QDateTime>* dateTimes, QVector<double>* seconds, qint64* firstMSecs,
                          const SameValues& sameValues) const;

    // Whether row `index` of `columns` ([column][row]) holds the values of
    // the row before it in every column that has both: the one rule by which
    // the readers tell a row written twice.
    static bool sameRow(const QVector<QVector<double>>& columns, int index);
    // The same number, a missing value (NaN) the same as a missing one.
    static bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

    // The rows of a time line, as seconds from its first instant once every
    // row is placed, that come before a row kept before them: a reader that
    // keeps its rows in order drops these. Judged on the final instants only,
    // as the rows around the hour the clock shows twice decide where its
    // readings lie.
    static QVector<int> outOfOrder(const QVector<double>& seconds);

    // Seconds of a time line counted from a first instant that moved by
    // `delta` milliseconds to it: each one as if counted from the new first
    // instant (whole milliseconds, as the readers count them).
    static void recount(QVector<double>* seconds, qint64 delta);

private:
    static constexpr int Around = 12; // rows before and after a run that give the usual step
    struct Run {
        int first = 0;            // store index of its first row
        int count = 0;            // its rows
        int lead = 0;             // readings before it in `readings`
        QVector<qint64> readings; // `lead` rows before, its rows, up to Around after
        QVector<qint64> instants; // its rows as they were placed
        qint64 before = TimeLineClock::NoInstant;
        qint64 after = TimeLineClock::NoInstant;
        TimeLineClock clock; // its readings'
    };
    // The rows of a run to move, appended to `moves`.
    void addMoves(const Run& run, const SameValues& sameValues, QVector<Move>* moves) const;
    qint64 m_recent[Around] = {}; // readings of the last rows added, a ring
    int m_recentCount = 0;
    int m_nextIndex = 0;
    qint64 m_lastInstant = TimeLineClock::NoInstant;
    QVector<Run> m_runs;
    TimeLineClock m_clock;
    bool m_inRun = false; // the last run still takes rows
};
