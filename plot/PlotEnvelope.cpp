#include "PlotEnvelope.h"

#include <QtAlgorithms>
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

// NaN and the infinities, where a curve lifts its pen; a difference of a
// value with itself is zero for every finite value only.
inline bool broken(double v)
{
    return !(v - v == 0);
}

inline int firstBroken(const double* y, int begin, int end)
{
    for (int i = begin; i < end; ++i)
        if (broken(y[i]))
            return i;
    return -1;
}

inline int lastBroken(const double* y, int begin, int end)
{
    for (int i = end - 1; i >= begin; --i)
        if (broken(y[i]))
            return i;
    return -1;
}

} // namespace

PlotEnvelope::PlotEnvelope(const double* y, int n) : count(n)
{
    const int blocks = n / blockSize;
    if (blocks == 0)
        return;
    QVector<Block> level(blocks);
    brokenBlocks.fill(0, (blocks + 63) / 64);
    for (int b = 0; b < blocks; ++b) {
        int minIndex = -1, maxIndex = -1;
        scan(y, b * blockSize, (b + 1) * blockSize, minIndex, maxIndex);
        level[b] = {minIndex, maxIndex};
        if (firstBroken(y, b * blockSize, (b + 1) * blockSize) >= 0)
            brokenBlocks[b / 64] |= quint64(1) << (b % 64);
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

void PlotEnvelope::breaks(const double* y, int begin, int end, int& firstIndex, int& lastIndex) const
{
    const int left = (begin + blockSize - 1) / blockSize;
    const int right = end / blockSize;
    if (brokenBlocks.isEmpty() || left >= right) {
        firstIndex = firstBroken(y, begin, end);
        lastIndex = firstIndex < 0 ? -1 : lastBroken(y, firstIndex, end);
        return;
    }
    // The part before the whole blocks, the first whole block marked, or
    // the part after them; the last break the same way from the other end.
    firstIndex = firstBroken(y, begin, left * blockSize);
    if (firstIndex < 0) {
        const int block = firstBrokenBlock(left, right);
        firstIndex = block >= 0 ? firstBroken(y, block * blockSize, (block + 1) * blockSize)
                                : firstBroken(y, right * blockSize, end);
    }
    lastIndex = -1;
    if (firstIndex < 0)
        return;
    lastIndex = lastBroken(y, right * blockSize, end);
    if (lastIndex < 0) {
        const int block = lastBrokenBlock(left, right);
        lastIndex = block >= 0 ? lastBroken(y, block * blockSize, (block + 1) * blockSize)
                               : lastBroken(y, begin, left * blockSize);
    }
}

int PlotEnvelope::firstBrokenBlock(int left, int right) const
{
    for (int b = left; b < right;) {
        const int word = b / 64;
        const quint64 bits = brokenBlocks[word] >> (b % 64);
        if (bits) {
            const int found = b + int(qCountTrailingZeroBits(bits));
            return found < right ? found : -1;
        }
        b = (word + 1) * 64;
    }
    return -1;
}

int PlotEnvelope::lastBrokenBlock(int left, int right) const
{
    for (int b = right - 1; b >= left;) {
        const int word = b / 64;
        const quint64 bits = brokenBlocks[word] << (63 - b % 64);
        if (bits) {
            const int found = b - int(qCountLeadingZeroBits(bits));
            return found >= left ? found : -1;
        }
        b = word * 64 - 1;
    }
    return -1;
}

qint64 PlotEnvelope::memoryUsed() const
{
    qint64 bytes = qint64(brokenBlocks.size()) * qint64(sizeof(quint64));
    for (const QVector<Block>& level : levels)
        bytes += qint64(level.size()) * qint64(sizeof(Block));
    return bytes;
}
