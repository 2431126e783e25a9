#include "RunningSum.h"

#include <cmath>
#include <limits>

namespace
{
// Values below 2^960 in size sum to less than 2^991 however many a window
// holds (fewer than 2^31), and those above, scaled by 2^-960, to less than
// 2^95: neither sum can overflow. The scaling is exact: only the exponent
// changes.
const int HugeExponent = 960;
const double HugeFrom = std::ldexp(1.0, HugeExponent);
} // namespace

void RunningSum::add(const RunningSum& other)
{
    m_ordinary.add(other.m_ordinary);
    m_huge.add(other.m_huge);
    m_hugeCount += other.m_hugeCount;
    m_nan += other.m_nan;
    m_positiveInfinity += other.m_positiveInfinity;
    m_negativeInfinity += other.m_negativeInfinity;
}

double RunningSum::mean(int count) const
{
    // A missing value (NaN) is left out of the mean; a window of nothing
    // else has none.
    count -= m_nan;
    if (count <= 0 || (m_positiveInfinity > 0 && m_negativeInfinity > 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinity > 0)
        return std::numeric_limits<double>::infinity();
    if (m_negativeInfinity > 0)
        return -std::numeric_limits<double>::infinity();
    const double ordinary = m_ordinary.value() / count;
    if (m_hugeCount == 0)
        return ordinary;
    // The huge part's mean is no larger than its largest value: scaled
    // back it stays finite.
    return std::ldexp(m_huge.value() / count, HugeExponent) + ordinary;
}

void RunningSum::change(double v, int sign)
{
    if (std::isnan(v)) {
        m_nan += sign;
    } else if (std::isinf(v)) {
        (v > 0 ? m_positiveInfinity : m_negativeInfinity) += sign;
    } else if (std::abs(v) >= HugeFrom) {
        m_hugeCount += sign;
        // What rounding leaves behind once the last huge value has gone
        // would be huge itself when scaled back: start that sum afresh.
        if (m_hugeCount == 0)
            m_huge = Compensated();
        else
            m_huge.add(sign * std::ldexp(v, -HugeExponent));
    } else {
        m_ordinary.add(sign * v);
    }
}

void RunningSum::Compensated::add(double term)
{
    // Neumaier's summation: the low bits lost in each addition are gathered
    // apart and added back at the end.
    const double total = sum + term;
    if (std::abs(sum) >= std::abs(term))
        compensation += (sum - total) + term;
    else
        compensation += (term - total) + sum;
    sum = total;
}

void RunningSum::Compensated::add(const Compensated& other)
{
    add(other.sum);
    compensation += other.compensation;
}
