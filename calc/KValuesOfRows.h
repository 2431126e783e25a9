#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QVector>

class Period;

// The K-value each day's rows are corrected with, by position: the day's own
// K-value in use where it has one (KValue::hasKValue); where its fit could
// not be made, the nearest earlier day's that has one, and before the first
// such day the nearest later day's, as if that K-value had been typed for it.
// Not a number where no day has one: the rows then have no flux density.
// Every K-value type follows this one rule; only the rows borrow, so the
// pages, graphs and reports show no K-value for such a day.
class KValuesOfRows
{
public:
    // `days` in calendar order; those without an entry of the period's
    // window size have no K-value.
    KValuesOfRows(Period* period, const QList<QDate>& days, int positions);

    // The K-values of `day`'s rows, one per position; null for a day
    // without an entry.
    const QVector<double>* of(const QDate& day) const;

private:
    QHash<QDate, QVector<double>> m_days;
};
