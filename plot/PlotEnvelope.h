#pragma once

#include <QVector>

// A min/max pyramid over a y series: for blocks of 64 samples, then of 128,
// 256 and so on, the index of the first smallest and of the first largest
// value. Built once for a series, it answers the extremes of any index range
// in time proportional to the logarithm of the range instead of its length,
// which is what lets a curve of tens of millions of samples be decimated at
// the cost of the pixels it covers. It holds a quarter of a byte per sample,
// a sixty-fourth of the series' own x and y vectors.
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

    // Bytes held by the pyramid.
    qint64 memoryUsed() const;

private:
    struct Block {
        int minIndex;
        int maxIndex;
    };
    QVector<QVector<Block>> levels;
    int count = 0;
};
