#include "BridgedRates.h"

#include <algorithm>
#include <cmath>
#include <limits>

QVector<double> BridgedRates::means(const QVector<double>& rates, const QVector<double>& seconds,
                                    const QVector<QDateTime>& times, QVector<DailyTotals::Span>* gaps)
{
    const int length = std::min({rates.size(), seconds.size() + 1, times.size()});
    QVector<double> result(std::max(0, length - 1), std::numeric_limits<double>::quiet_NaN());
    QVector<int> held;
    for (int j = 0; j < length; ++j)
        if (!std::isnan(rates[j]))
            held.append(j);
    QVector<double> spans(std::max(0, held.size() - 1));
    for (int k = 0; k + 1 < held.size(); ++k) {
        const int a = held[k], b = held[k + 1];
        const double mean = 0.5 * (rates[a] + rates[b]);
        double span = 0.0;
        for (int i = a; i < b; ++i) {
            result[i] = mean;
            span += seconds[i];
        }
        spans[k] = span;
    }
    // Judged as the record's own intervals are, on the row's samples alone:
    // a single missing sample is bridged as a missed one is.
    for (int k : DailyTotals::breaks(spans))
        if (held[k + 1] > held[k] + 1 && spans[k] > 0.0)
            gaps->append({times[held[k]], times[held[k + 1]]});
    return result;
}
