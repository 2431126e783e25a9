/*
 * Trims a time line to its held samples by scanning inward from both ends, so missing samples in
 * between stay inside the record.
 */
#include "HeldRecord.h"

#include <cmath>

HeldRecord::HeldRecord(const QVector<double>& values) : HeldRecord({&values}, values.size()) {}

HeldRecord::HeldRecord(const QVector<const QVector<double>*>& series, int samples)
{
    auto held = [&series](int i) {
        for (const QVector<double>* values : series)
            if (i >= values->size() || std::isnan((*values)[i]))
                return false;
        return true;
    };
    int first = 0;
    while (first < samples && !held(first))
        ++first;
    // Returning here keeps the default bounds 0 and -1, which isEmpty() reads as no sample held.
    if (first == samples)
        return;
    int last = samples - 1;
    while (last > first && !held(last))
        --last;
    m_first = first;
    m_last = last;
}
