// HFD: the K-value in use applied to the signals, and sap flux density.
#include "DataContainer.h"
#include "Days.h"
#include "KValuesOfRows.h"
#include "Settings.h"
#include "WoodProperties.h"

#include <cmath>
#include <limits>

namespace
{

const double NaN = std::numeric_limits<double>::quiet_NaN();

// (s - a) + K and a - K of one sample; a sample without a K-value (not a
// number: no fit and none to borrow) gives NaN, never 0 or an old number.
void correct(double k, double sMinusA, double a, double* sMinusAPlusK, double* aMinusK)
{
    if (std::isnan(k)) {
        *sMinusAPlusK = *aMinusK = NaN;
        return;
    }
    *sMinusAPlusK = sMinusA + k;
    *aMinusK = a - k;
}

double valueAt(const DataContainer::Series& series, int p, int j)
{
    return p < series.size() && j < series[p].size() ? series[p][j] : NaN;
}

} // namespace

void DataContainer::calculateSMinusAPlusK_AMinusK()
{
    if (!settings)
        return;
    Period* period = settings->periods.current();
    if (!period)
        return;
    const int n = std::max(0, numPositions);
    sMinusAPlusK.resize(n);
    aMinusK.resize(n);
    if (period->kValuesBasedOn == KValuesBasis::EntirePeriod) {
        for (int p = 0; p < n; ++p) {
            const KValue* kValue = period->kValue(p);
            // The entire period has no other day to borrow from.
            const double k = kValue ? kValue->kValueInUse() : NaN;
            const int samples = p < m_sMinusA.size() ? m_sMinusA[p].size() : 0;
            sMinusAPlusK[p].resize(samples);
            aMinusK[p].resize(samples);
            for (int j = 0; j < samples; ++j)
                correct(k, m_sMinusA[p][j], valueAt(m_asymmetricDegrees, p, j), &sMinusAPlusK[p][j],
                        &aMinusK[p][j]);
        }
        return;
    }
    const int samples = m_dateTimes.size();
    for (int p = 0; p < n; ++p) {
        sMinusAPlusK[p].resize(samples);
        aMinusK[p].resize(samples);
    }
    // A day's K-value applies to the rows its day holds: where the clock goes
    // back across midnight, the rows that show the day before again too.
    const KValuesOfRows kValues(period, datesAll, n);
    QDate day;
    const QVector<double>* ks = nullptr;
    Days(m_clock).eachRow(m_dateTimes.constData(), samples, [&](int j, const QDate& held) {
        if (held != day || j == 0) {
            day = held;
            ks = kValues.of(day);
        }
        for (int p = 0; p < n; ++p)
            correct(ks ? ks->at(p) : NaN, valueAt(m_sMinusA, p, j), valueAt(m_asymmetricDegrees, p, j),
                    &sMinusAPlusK[p][j], &aMinusK[p][j]);
    });
}

void DataContainer::calculateFluxDensity()
{
    if (!settings || m_dateTimes.isEmpty())
        return;
    const double diffusivity = WoodProperties::diffusivityInUse(settings);
    const double h = diffusivity * 3600.0 * settings->axialDistance /
                     (settings->sapWoodDepth * settings->tangentialDistance);
    const double threshold = settings->fluxDensityFormulaSwitchThreshold;
    const int n = std::max(0, numPositions);
    m_fluxDensity.resize(n + 1);
    for (int p = 0; p < n; ++p) {
        const int samples = p < sMinusAPlusK.size() ? sMinusAPlusK[p].size() : 0;
        QVector<double>& row = m_fluxDensity[p];
        row.resize(samples);
        for (int j = 0; j < samples; ++j) {
            // A row without a K-value has no flux density, even where a or
            // s - a is 0 (which gives 0 with any K-value).
            if (std::isnan(sMinusAPlusK[p][j])) {
                row[j] = NaN;
                continue;
            }
            const double s = valueAt(m_symmetricDegrees, p, j);
            if (s >= threshold) {
                const double a = valueAt(m_asymmetricDegrees, p, j);
                row[j] = a == 0.0 ? 0.0 : h * sMinusAPlusK[p][j] / a;
            } else { // reverse flow, and a symmetric value that is not a number
                const double sMinusA = valueAt(m_sMinusA, p, j);
                row[j] = sMinusA == 0.0 ? 0.0 : -h * valueAt(aMinusK, p, j) / sMinusA;
            }
        }
    }
    setMeanRow(&m_fluxDensity, n);
}
