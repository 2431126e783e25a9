/*
 * Fills the K-values in two passes per position, forward then backward, over the days that have an
 * entry, and stores them by date for lookup. Days without an entry are dropped first, so they
 * neither lend nor borrow.
 */
#include "KValuesOfRows.h"

#include "KValue.h"
#include "KValuePeriod.h"
#include "Period.h"

#include <cmath>
#include <limits>

KValuesOfRows::KValuesOfRows(Period* period, const QList<QDate>& days, int positions)
{
    if (!period)
        return;
    const double none = std::numeric_limits<double>::quiet_NaN();
    QList<QDate> held;
    QVector<const KValuePeriod*> entries;
    for (const QDate& day : days)
        if (const KValuePeriod* entry = period->kValuePeriod(day)) {
            held.append(day);
            entries.append(entry);
        }
    QVector<QVector<double>> values(entries.size(), QVector<double>(positions, none));
    for (int q = 0; q < positions; ++q) {
        // Forward: each day's own K-value, or the last one met.
        double lent = none;
        for (int d = 0; d < entries.size(); ++d)
            if (const KValue* kValue = entries[d]->kValue(q)) {
                if (kValue->hasKValue())
                    lent = kValue->kValueInUse();
                // Days before the first K-value get NaN here, the mark the backward pass fills.
                // With K-values none, 1.2, none this pass gives NaN, 1.2, 1.2 and the backward
                // pass turns the first into 1.2.
                values[d][q] = lent;
            }
        // Backward: the days before the first that has one take the next one.
        lent = none;
        for (int d = entries.size() - 1; d >= 0; --d)
            if (const KValue* kValue = entries[d]->kValue(q)) {
                if (kValue->hasKValue())
                    lent = kValue->kValueInUse();
                else if (std::isnan(values[d][q]))
                    values[d][q] = lent;
            }
    }
    for (int d = 0; d < entries.size(); ++d)
        m_days.insert(held[d], values[d]);
}

const QVector<double>* KValuesOfRows::of(const QDate& day) const
{
    const auto it = m_days.constFind(day);
    // The pointer leads into m_days, so it must not outlive this object.
    return it == m_days.constEnd() ? nullptr : &it.value();
}
