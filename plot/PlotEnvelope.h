#pragma once

#include <QVector>

// A min/max pyramid over a y series: for blocks of 64 samples, then of 128,
// 256 and so on, the index of the first smallest and of the first largest
// value. Built once for a series, it answers the extremes of any index range
// in time proportional to the logarithm of the range instead of its length,
// which is what lets a curve of tens of millions of samples be decimated at
// the cost of the pixels it covers. Beside it, one bit per block tells
// whether the block holds a value that is not finite (a break in the curve),
// so that a bucket finds its breaks as fast as its extremes. It holds about a
// quarter of a byte per sample, a sixty-fourth of the series' own x and y
// vectors.
class PlotEnvelope
{
public:
    static constexpr int blockSize = 64;

    PlotEnvelope() = default;
    PlotEnvelope(const double* y, int n);

    bool isEmpty() const { return levels.isEmpty(); }
    int size() const { return count; }

    // The index of the first smallest and of the first largest value of
    // y[begin .. end-1], or -1 where there is none: NaN is never an extreme,
    // nor is an infinity on the wrong side (+inf a minimum, -inf a maximum).
    // y must be the series the pyramid was built from.
    void extremes(const double* y, int begin, int end, int& minIndex, int& maxIndex) const;

    // The index of the first and of the last value of y[begin .. end-1] that
    // is not finite (NaN or an infinity: where a curve breaks), or -1 where
    // there is none. y must be the series the pyramid was built from.
    void breaks(const double* y, int begin, int end, int& firstIndex, int& lastIndex) const;

    // Bytes held by the pyramid.
    qint64 memoryUsed() const;

private:
    struct Block {
        int minIndex;
        int maxIndex;
    };
    // Whole blocks b of [left, right) whose bit is set, first and last.
    int firstBrokenBlock(int left, int right) const;
    int lastBrokenBlock(int left, int right) const;

    QVector<QVector<Block>> levels;
    // Bit b % 64 of word b / 64: block b holds a value that is not finite.
    QVector<quint64> brokenBlocks;
    int count = 0;
};
