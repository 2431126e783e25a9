// HFD K-values: the zero-flow temperature difference of every position, from
// the relations of a and s - a to s/a extrapolated to s/a = 0.
#include "DataContainer.h"
#include "KValueSubsetSearch.h"
#include "Progress.h"
#include "Settings.h"
#include "TimeSpan.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

// The window of one day of the moving window: its first day to its last,
// whole, on the clock of the record's time line.
TimeSpan dayWindow(const KValuePeriod* window, const TimeLineClock& clock)
{
    return TimeSpan::days(window->beginDate, window->endDate, clock);
}

using SortKey = QPair<double, int>; // (s/a, index of the sample before sorting)

// Puts the samples of keys[k].second at k, for k = first .. last, in each vector.
void permute(std::initializer_list<double*> vectors, const SortKey* keys, int first, int last,
             QVector<double>* buffer)
{
    const int count = last - first + 1;
    buffer->resize(count);
    double* sorted = buffer->data();
    for (double* v : vectors) {
        for (int k = 0; k < count; ++k)
            sorted[k] = v[keys[first + k].second];
        std::copy(sorted, sorted + count, v + first);
    }
}

// Quicksort of first..last by s/a (no NaN among them) with the last element as
// pivot and scans that stop at equal keys, so equal ratios end in the order
// that this partition gives them. It moves (s/a, index) keys; the samples
// follow in one pass at the end, as if each exchange had moved them. The
// smaller part is sorted by recursion and the larger by the loop, which keeps
// the stack shallow without changing the result. Input that keeps the
// partitions lopsided would take quadratic time: past the depth limit the rest
// is sorted by a stable sort.
void quicksort(SortKey* keys, int first, int last, int depthLimit)
{
    while (first < last) {
        if (depthLimit-- <= 0) {
            std::stable_sort(keys + first, keys + last + 1,
                             [](const SortKey& l, const SortKey& r) { return l.first < r.first; });
            return;
        }
        const double pivot = keys[last].first;
        int i = first - 1, j = last;
        for (;;) {
            do
                ++i;
            while (keys[i].first < pivot && i < last);
            do
                --j;
            while (keys[j].first > pivot && j > 0);
            if (i >= j)
                break;
            std::swap(keys[i], keys[j]);
        }
        std::swap(keys[i], keys[last]);
        if (i - first < last - i) {
            quicksort(keys, first, i - 1, depthLimit);
            first = i + 1;
        } else {
            quicksort(keys, i + 1, last, depthLimit);
            last = i - 1;
        }
    }
}

// How many of the n rows, from the first, share the first row's s/a.
int leadingRowsSharingFirst(const double* sOverA, int n)
{
    int count = 1;
    while (count < n && sOverA[count] == sOverA[0])
        ++count;
    return count;
}

} // namespace

void DataContainer::extractDataForKValueCalculation(QDateTime begin, QDateTime end, int position,
                                                    QVector<double>* sOverA, QVector<double>* sMinusA,
                                                    QVector<double>* a)
{
    sOverA->clear();
    sMinusA->clear();
    a->clear();
    if (position < 0 || position >= m_symmetricDegrees.size() || position >= m_asymmetricDegrees.size())
        return;
    const QVector<double>& sRow = m_symmetricDegrees[position];
    const QVector<double>& aRow = m_asymmetricDegrees[position];
    const TimeSpan window(begin, end);
    const int first = window.firstIndex(m_dateTimes);
    const int last = std::min({window.endIndex(m_dateTimes), sRow.size(), aRow.size()});
    const int count = std::max(0, last - first);
    sOverA->resize(count);
    sMinusA->resize(count);
    a->resize(count);
    double* x = sOverA->data();
    double* d = sMinusA->data();
    double* y = a->data();
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        const double s = sRow[first + k], as = aRow[first + k];
        // A sample the file marks missing is no point of the relation: the
        // fits are those of the window without it.
        if (!std::isfinite(s) || !std::isfinite(as))
            continue;
        x[kept] = s / as; // the plain ratio: a = 0 gives an infinite ratio
        d[kept] = s - as;
        y[kept] = as;
        ++kept;
    }
    sOverA->resize(kept);
    sMinusA->resize(kept);
    a->resize(kept);
}

void DataContainer::sortDataForKValueCalculation(QVector<double>* sOverA, QVector<double>* sMinusA,
                                                 QVector<double>* a, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(std::min({sOverA->size(), sMinusA->size(), a->size()})) - 1);
    if (first >= last)
        return;
    const std::initializer_list<double*> vectors{sOverA->data(), sMinusA->data(), a->data()};
    // The scan down from the pivot may look below `first` (never below 0), so
    // the keys mirror the samples from index 0.
    kValueWorkKeys.resize(last + 1);
    SortKey* keys = kValueWorkKeys.data();
    const double* x = sOverA->constData();
    for (int i = 0; i < first; ++i)
        keys[i] = {x[i], i};
    // Ratios that are not numbers order against nothing: they go last, in time order.
    int defined = first;
    for (int i = first; i <= last; ++i)
        if (!std::isnan(x[i]))
            keys[defined++] = {x[i], i};
    for (int i = first, undefined = defined; i <= last; ++i)
        if (std::isnan(x[i]))
            keys[undefined++] = {x[i], i};
    int depthLimit = 16;
    for (int n = defined - first; n > 1; n >>= 1)
        depthLimit += 4;
    quicksort(keys, first, defined - 1, depthLimit);
    permute(vectors, keys, first, last, &kValueWorkSorted);
}

void DataContainer::invertDataForKValueCalculation(QVector<double>* sOverA, QVector<double>* sMinusA,
                                                   QVector<double>* a)
{
    std::reverse(sOverA->begin(), sOverA->end());
    std::reverse(sMinusA->begin(), sMinusA->end());
    std::reverse(a->begin(), a->end());
    for (double& x : *sOverA)
        x = std::fabs(x);
}

KValueRegression DataContainer::doKValueRegression(QVector<double>* sOverA, QVector<double>* sMinusA,
                                                   QVector<double>* a)
{
    KValueRegression result = KValueRegression::none();
    const int n = std::min({sOverA->size(), sMinusA->size(), a->size()});
    if (n < 2)
        return result;
    QVector<double>* sums[] = {&sumSOverA,         &sumSOverASquared,     &sumA,
                               &sumASquared,       &sumSOverATimesA,      &sumSMinusA,
                               &sumSMinusASquared, &sumSOverATimesSMinusA};
    for (QVector<double>* sum : sums)
        sum->resize(n);
    double* out[8];
    for (int k = 0; k < 8; ++k)
        out[k] = sums[k]->data();
    const double* xs = sOverA->constData();
    const double* as = a->constData();
    const double* ds = sMinusA->constData();
    rowsSharingFirstSOverA = leadingRowsSharingFirst(xs, n);
    double running[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const double x = xs[i], y1 = as[i], y2 = ds[i];
        running[0] += x;
        running[1] += x * x;
        running[2] += y1;
        running[3] += y1 * y1;
        running[4] += x * y1;
        running[5] += y2;
        running[6] += y2 * y2;
        running[7] += x * y2;
        for (int k = 0; k < 8; ++k)
            out[k][i] = running[k];
    }
    doKValueRegressionSubset(&result, n);
    return result;
}

// The one rule of every K-value fit, automatic or "from regression": fewer
// than two rows, rows that all share one s/a (all s/a equal, or a = 0 on
// every row), or rows whose sums give no finite K-value make no fit. Such a
// window has no K-value of its own, never the 0 or the rounding noise of a
// division by nothing; its rows borrow another day's (see KValuesOfRows).
void DataContainer::doKValueRegressionSubset(KValueRegression* result, int n)
{
    if (!result)
        return;
    // Rows that all share one s/a give no line, whatever rounding leaves of
    // the sums.
    const bool oneSOverA = n <= rowsSharingFirstSOverA;
    if (n < 2 || n > sumSOverA.size() || oneSOverA) {
        *result = KValueRegression::none();
        return;
    }
    *result = KValueRegression();
    const int i = n - 1;
    const double meanX = sumSOverA[i] / n;
    const double sxx = sumSOverASquared[i] - 2.0 * meanX * sumSOverA[i] + n * meanX * meanX;
    // One straight line of y against s/a from the sums of y, y^2 and x y.
    auto fit = [&](double sumY, double sumY2, double sumXY, double* slope, double* intercept, double* mean,
                   double* residual) {
        const double meanY = sumY / n;
        const double sxy = sumXY - meanX * sumY - meanY * sumSOverA[i] + n * meanX * meanY;
        *slope = sxy / sxx;
        *intercept = meanY - *slope * meanX;
        *mean = meanY;
        *residual =
            std::sqrt(std::fabs(sumY2 + n * meanY * meanY - 2.0 * meanY * sumY - sxy * sxy / sxx) / n);
    };
    fit(sumA[i], sumASquared[i], sumSOverATimesA[i], &result->slopeA, &result->interceptA, &result->meanA,
        &result->residualStdDevA);
    fit(sumSMinusA[i], sumSMinusASquared[i], sumSOverATimesSMinusA[i], &result->slopeSMinusA,
        &result->interceptSMinusA, &result->meanSMinusA, &result->residualStdDevSMinusA);
    result->kValueA = std::fabs(result->interceptA);
    result->kValueSMinusA = std::fabs(result->interceptSMinusA);
    result->kValueAverage = (result->kValueA + result->kValueSMinusA) * 0.5;
    if (!std::isfinite(result->kValueAverage))
        *result = KValueRegression::none();
}

void DataContainer::calculateKValueAutomatic(KValue* kValue, QDateTime begin, QDateTime end, int position)
{
    if (!kValue)
        return;
    QVector<double>& x = kValueWorkSOverA;
    QVector<double>& sMinusA = kValueWorkSMinusA;
    QVector<double>& a = kValueWorkA;
    extractDataForKValueCalculation(begin, end, position, &x, &sMinusA, &a);
    kValue->automaticZeroCrossing = 0;
    if (!x.isEmpty())
        sortDataForKValueCalculation(&x, &sMinusA, &a, 0, x.size() - 1);
    // Ratios that are not numbers (s and a both 0) say nothing
    // about the relation, and the marker fit never takes them either: sorted
    // last, they are left out, so that one of them cannot turn the whole
    // window's fit and subset search into nonsense.
    int n = x.size();
    while (n > 0 && std::isnan(x[n - 1]))
        --n;
    x.resize(n);
    sMinusA.resize(n);
    a.resize(n);
    // One point gives no line: the window has no automatic K-value of its
    // own, never the 0 of a fit that did not happen (see doKValueRegressionSubset).
    if (n < 2) {
        kValue->automatic = KValueRegression::none();
        return;
    }
    const double largest = x[n - 1];
    if (largest < 0)
        invertDataForKValueCalculation(&x, &sMinusA, &a);

    if (x[0] <= 0 && x[n - 1] > 0) {
        // The data cross s/a = 0: the line through the two samples around it.
        kValue->automaticZeroCrossing = 1;
        int i = 0;
        while (i + 1 < n && !(x[i] <= 0 && x[i + 1] > 0))
            ++i;
        QVector<double> x2 = x.mid(i, 2), sMinusA2 = sMinusA.mid(i, 2), a2 = a.mid(i, 2);
        kValue->automatic = doKValueRegression(&x2, &sMinusA2, &a2);
        return;
    }

    KValueRegression best = doKValueRegression(&x, &sMinusA, &a);
    // Subsets of the smallest s/a, from half the samples down, while both fits improve.
    double previousA = best.residualStdDevA, previousSMinusA = best.residualStdDevSMinusA;
    const KValueSubsetSearch search = KValueSubsetSearch::forSamples(n);
    const int patience = search.patience;
    int worse = 0;
    bool found = false;
    for (int j = search.largest; j >= search.smallest; --j) {
        KValueRegression subset;
        doKValueRegressionSubset(&subset, j);
        const double rA = subset.residualStdDevA, rSMinusA = subset.residualStdDevSMinusA;
        if (rA <= previousA && rSMinusA <= previousSMinusA) {
            best = subset;
            found = true;
            worse = 0;
        }
        if (rA > previousA && rSMinusA > previousSMinusA && found)
            ++worse;
        if (worse > patience)
            break;
        previousA = rA;
        previousSMinusA = rSMinusA;
    }
    if (largest < 0) {
        best.slopeA = -best.slopeA;
        best.slopeSMinusA = -best.slopeSMinusA;
    }
    kValue->automatic = best;
}

void DataContainer::calculateKValueRegression(KValue* kValue, QDateTime begin, QDateTime end, int position)
{
    if (!kValue)
        return;
    QVector<double> x, sMinusA, a;
    extractDataForKValueCalculation(begin, end, position, &x, &sMinusA, &a);
    QVector<double> keptX, keptSMinusA, keptA;
    for (int i = 0; i < x.size(); ++i) {
        if (kValue->regressionLeftMarkerValue < x[i] && x[i] < kValue->regressionRightMarkerValue) {
            keptX.append(x[i]);
            keptSMinusA.append(sMinusA[i]);
            keptA.append(a[i]);
        }
    }
    kValue->regression = doKValueRegression(&keptX, &keptSMinusA, &keptA);
}

void DataContainer::calculateKValuesOfPeriod(Period* period, const QString& label)
{
    const int days = datesAll.size();
    const int positions = std::max(0, numPositions);
    ProgressScope progress(label, 0, days * positions);
    auto fit = [this](KValue* kValue, const TimeSpan& window, int position) {
        calculateKValueAutomatic(kValue, window.begin(), window.end(), position);
        if (kValue->type == KValueType::FromRegression)
            calculateKValueRegression(kValue, window.begin(), window.end(), position);
    };
    for (int d = 0; d < days; ++d) {
        const KValuePeriod* window = period->kValuePeriod(datesAll[d]);
        if (!window)
            continue;
        const TimeSpan span = dayWindow(window, m_clock);
        for (int q = 0; q < positions; ++q) {
            if (KValue* kValue = window->kValue(q)) {
                fit(kValue, span, q);
                progress->setValue(d * positions + q + 1);
            }
        }
    }
    progress->setValue(days * positions);
    const TimeSpan entire(period->beginDateTime, period->endDateTime);
    for (int q = 0; q < positions; ++q)
        if (KValue* kValue = period->kValue(q))
            fit(kValue, entire, q);
}

void DataContainer::calculateKValues()
{
    if (!settings)
        return;
    const int count = settings->periods.periods.size();
    for (int p = 0; p < count; ++p)
        if (Period* period = settings->periods.period(p))
            calculateKValuesOfPeriod(
                period, QCoreApplication::translate("DataContainer",
                                                    "Calculating K-values for moving window (Period %1)")
                            .arg(p + 1));
    recalculationRequired = false;
}

void DataContainer::calculateKValuesCurrentPeriod()
{
    if (!settings)
        return;
    if (Period* period = settings->periods.current())
        calculateKValuesOfPeriod(
            period, QCoreApplication::translate("DataContainer", "Calculating K-values for moving window"));
}
