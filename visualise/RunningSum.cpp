#include "RunningSum.h"

#include <cmath>
#include <limits>

void RunningSum::add(const RunningSum& other)
{
    addFinite(other.m_sum);
    m_compensation += other.m_compensation;
    m_nan += other.m_nan;
    m_positiveInfinity += other.m_positiveInfinity;
    m_negativeInfinity += other.m_negativeInfinity;
}

bool RunningSum::isFinite() const
{
    return std::isfinite(m_sum + m_compensation);
}

void RunningSum::rebuild(const QVector<double>& values, int lo, int hi)
{
    *this = RunningSum();
    for (int j = lo; j <= hi; ++j)
        add(values[j]);
}

double RunningSum::value() const
{
    if (m_nan > 0 || (m_positiveInfinity > 0 && m_negativeInfinity > 0))
        return std::numeric_limits<double>::quiet_NaN();
    if (m_positiveInfinity > 0)
        return std::numeric_limits<double>::infinity();
    if (m_negativeInfinity > 0)
        return -std::numeric_limits<double>::infinity();
    return m_sum + m_compensation;
}

double RunningSum::plain(const QVector<double>& values, int lo, int hi)
{
    double sum = 0;
    for (int j = lo; j <= hi; ++j)
        sum += values[j];
    return sum;
}

void RunningSum::change(double v, int sign)
{
    if (std::isnan(v))
        m_nan += sign;
    else if (std::isinf(v))
        (v > 0 ? m_positiveInfinity : m_negativeInfinity) += sign;
    else
        addFinite(sign * v);
}

void RunningSum::addFinite(double term)
{
    // Neumaier's summation: the low bits lost in each addition are gathered
    // apart and added back at the end.
    const double total = m_sum + term;
    if (std::abs(m_sum) >= std::abs(term))
        m_compensation += (m_sum - total) + term;
    else
        m_compensation += (term - total) + m_sum;
    m_sum = total;
}
