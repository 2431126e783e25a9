#include "WalkedMovingAverage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Samples per leaf of the tree of partial sums: a window adds at most two
// blocks' worth of single values, and the tree needs only a few bytes per sample.
const int BlockSize = 16;

// For each sample of `positions`, the index of the first sample of its walk
// back: one past the nearest earlier sample more than `half` before it.
std::vector<int> firstOfWalks(const std::vector<double>& positions, double half)
{
    const int n = int(positions.size());
    // A position that is not a number stops every walk, as if before all others.
    auto below = [](double p, double q) { return std::isnan(p) ? !std::isnan(q) : p < q; };
    std::vector<int> first(n);
    // The earlier samples that can still stop a walk: a sample at or below
    // an earlier one stops every walk the earlier one stops, and is nearer.
    // Their positions rise from the bottom of the stack to its top.
    std::vector<int> stoppers;
    for (int i = 0; i < n; ++i) {
        auto tooFar = [&](int j) { return !(positions[i] - positions[j] <= half); };
        // Too far holds for the lower positions only: the last such is the nearest.
        const auto nearer = std::partition_point(stoppers.begin(), stoppers.end(), tooFar);
        first[i] = nearer == stoppers.begin() ? 0 : *(nearer - 1) + 1;
        while (!stoppers.empty() && !below(positions[stoppers.back()], positions[i]))
            stoppers.pop_back();
        stoppers.push_back(i);
    }
    return first;
}
} // namespace

WalkedMovingAverage::WalkedMovingAverage(const QVector<double>& positions, const QVector<double>& values,
                                         int b, int e)
    : m_positions(positions), m_values(values), m_begin(b), m_end(e)
{
    const int blockCount = (e - b) / BlockSize + 1;
    while (m_leaves < blockCount)
        m_leaves *= 2;
    m_tree.resize(2 * m_leaves);
    for (int i = b; i <= e; ++i)
        m_tree[m_leaves + (i - b) / BlockSize].add(values[i]);
    for (int k = m_leaves - 1; k >= 1; --k) {
        m_tree[k] = m_tree[2 * k];
        m_tree[k].add(m_tree[2 * k + 1]);
    }
}

void WalkedMovingAverage::apply(double half, QVector<double>* values) const
{
    // An endless window holds what the longest finite one holds.
    half = std::min(half, DBL_MAX);
    const int n = m_end - m_begin + 1;
    std::vector<double> forwards(n), backwards(n);
    for (int k = 0; k < n; ++k) {
        forwards[k] = m_positions[m_begin + k];
        // The walk forwards is a walk back over the series reversed and
        // mirrored, whose differences are those of the series exactly.
        backwards[k] = -m_positions[m_end - k];
    }
    const std::vector<int> first = firstOfWalks(forwards, half);
    const std::vector<int> last = firstOfWalks(backwards, half);
    // Most windows move by a sample or two, where the sum is carried over;
    // one that jumps is summed afresh from the blocks.
    RunningSum window;
    int lo = m_begin, hi = m_begin - 1;
    for (int k = 0; k < n; ++k) {
        const int newLo = m_begin + first[k], newHi = m_end - last[n - 1 - k];
        if (std::abs(newLo - lo) + std::abs(newHi - hi) > 2 * BlockSize) {
            window = sum(newLo, newHi);
            lo = newLo;
            hi = newHi;
        }
        while (hi < newHi)
            window.add(m_values[++hi]);
        while (hi > newHi)
            window.remove(m_values[hi--]);
        while (lo > newLo)
            window.add(m_values[--lo]);
        while (lo < newLo)
            window.remove(m_values[lo++]);
        (*values)[m_begin + k] = window.mean(hi - lo + 1);
    }
}

RunningSum WalkedMovingAverage::sum(int lo, int hi) const
{
    const int firstBlock = (lo - m_begin) / BlockSize, lastBlock = (hi - m_begin) / BlockSize;
    RunningSum total;
    if (firstBlock == lastBlock) {
        for (int i = lo; i <= hi; ++i)
            total.add(m_values[i]);
        return total;
    }
    for (int i = lo; i < m_begin + (firstBlock + 1) * BlockSize; ++i)
        total.add(m_values[i]);
    total.add(blocks(firstBlock + 1, lastBlock - 1));
    for (int i = m_begin + lastBlock * BlockSize; i <= hi; ++i)
        total.add(m_values[i]);
    return total;
}

RunningSum WalkedMovingAverage::blocks(int first, int last) const
{
    RunningSum total;
    // Up the tree from both ends, taking in the nodes that lie wholly inside.
    for (int l = m_leaves + first, r = m_leaves + last + 1; l < r; l /= 2, r /= 2) {
        if (l & 1)
            total.add(m_tree[l++]);
        if (r & 1)
            total.add(m_tree[--r]);
    }
    return total;
}
