#include "PlotEnvelope.h"

#include <limits>

namespace
{

// Samples scanned in time order with strict comparisons: the first
// occurrence of an extreme wins, and NaN compares false and never wins.
// Written without branches, which noisy data would mispredict.
inline void scan(const double* y, int begin, int end, int& minIndex, int& maxIndex)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double minY = minIndex >= 0 ? y[minIndex] : infinity;
    double maxY = maxIndex >= 0 ? y[maxIndex] : -infinity;
    for (int i = begin; i < end; ++i) {
        const double v = y[i];
        const bool lower = v < minY;
        minY = lower ? v : minY;
        minIndex = lower ? i : minIndex;
        const bool higher = v > maxY;
        maxY = higher ? v : maxY;
        maxIndex = higher ? i : maxIndex;
    }
}

// A block's extremes taken after everything before it in time.
inline void take(const double* y, int blockMin, int blockMax, int& minIndex, int& maxIndex)
{
    if (blockMin >= 0 && (minIndex < 0 || y[blockMin] < y[minIndex]))
        minIndex = blockMin;
    if (blockMax >= 0 && (maxIndex < 0 || y[blockMax] > y[maxIndex]))
        maxIndex = blockMax;
}

} // namespace

PlotEnvelope::PlotEnvelope(const double* y, int n) : count(n)
{
    const int blocks = n / blockSize;
    if (blocks == 0)
        return;
    QVector<Block> level(blocks);
    for (int b = 0; b < blocks; ++b) {
        int minIndex = -1, maxIndex = -1;
        scan(y, b * blockSize, (b + 1) * blockSize, minIndex, maxIndex);
        level[b] = {minIndex, maxIndex};
    }
    levels.append(level);
    while (levels.last().size() >= 2) {
        const QVector<Block>& below = levels.last();
        QVector<Block> above(below.size() / 2);
        for (int b = 0; b < above.size(); ++b) {
            Block block = below[2 * b];
            take(y, below[2 * b + 1].minIndex, below[2 * b + 1].maxIndex, block.minIndex, block.maxIndex);
            above[b] = block;
        }
        levels.append(above);
    }
}

void PlotEnvelope::extremes(const double* y, int begin, int end, int& minIndex, int& maxIndex) const
{
    minIndex = -1;
    maxIndex = -1;
    int left = (begin + blockSize - 1) / blockSize;
    int right = end / blockSize;
    if (levels.isEmpty() || left >= right) {
        scan(y, begin, end, minIndex, maxIndex);
        return;
    }
    scan(y, begin, left * blockSize, minIndex, maxIndex);
    // The whole blocks [left, right) as the fewest aligned blocks of the
    // pyramid, taken in time order: those from the left edge as they come,
    // those from the right edge kept back and taken last, in reverse.
    const Block* pending[64];
    int pendingCount = 0;
    for (int level = 0; left < right; ++level) {
        const QVector<Block>& blocks = levels[level];
        if (left & 1) {
            take(y, blocks[left].minIndex, blocks[left].maxIndex, minIndex, maxIndex);
            ++left;
        }
        if (right & 1) {
            --right;
            pending[pendingCount++] = &blocks[right];
        }
        left >>= 1;
        right >>= 1;
    }
    while (pendingCount > 0) {
        const Block* block = pending[--pendingCount];
        take(y, block->minIndex, block->maxIndex, minIndex, maxIndex);
    }
    scan(y, (end / blockSize) * blockSize, end, minIndex, maxIndex);
}

qint64 PlotEnvelope::memoryUsed() const
{
    qint64 bytes = 0;
    for (const QVector<Block>& level : levels)
        bytes += qint64(level.size()) * qint64(sizeof(Block));
    return bytes;
}
