/*
 * Holds one process-wide function pointer and forwards lookups to it; the latest registration
 * wins, and nullptr removes it.
 */
#include "SeriesLookup.h"

namespace
{
SeriesLookupFunction s_lookup = nullptr;
}

void setSeriesLookup(SeriesLookupFunction function)
{
    s_lookup = function;
}

bool lookupSeries(const QStringList& path, QVector<QDateTime>* dateTimes, QVector<double>* values,
                  QVector<double>* seconds, TimeLineClock* clock)
{
    return s_lookup && s_lookup(path, dateTimes, values, seconds, clock);
}
