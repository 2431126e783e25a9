#pragma once

#include "RunningSum.h"

#include <QVector>

#include <vector>

// The moving average of a series whose positions run back somewhere: a
// logger on local time writes the autumn hour twice, or reads its spring
// hour an hour forward; joined files overlap. The window of a sample is the
// run of its neighbours reached by walking out from it both ways, each walk
// stopping at the first sample more than half the window away. Such windows
// can move back where the series does, so they are found from the nearest
// sample too far away on each side; each sum is carried over from the window
// before, or taken from partial sums of blocks where a window jumps. A year
// of ten-minute samples under a year's window stays a single pass instead of
// a walk over most of the year for every sample.
class WalkedMovingAverage
{
public:
    // The samples b..e of `values`, at `positions`.
    WalkedMovingAverage(const QVector<double>& positions, const QVector<double>& values, int b, int e);

    // Replaces each value b..e by the mean of its window, half of which is
    // `half` (a number of at least 0).
    void apply(double half, QVector<double>* values) const;

private:
    RunningSum sum(int lo, int hi) const;
    RunningSum blocks(int first, int last) const;

    const QVector<double>& m_positions;
    QVector<double> m_values;
    int m_begin;
    int m_end;
    // A binary tree of the block sums: node k holds nodes 2k and 2k + 1,
    // the blocks are the leaves from m_leaves on.
    std::vector<RunningSum> m_tree;
    int m_leaves = 1;
};
