// Dynagage stem heat balance: input power, conduction, sheath conductance,
// radial loss, heat carried by the sap, and the sap flow.
#include "DataContainer.h"
#include "Days.h"
#include "HeldRecord.h"
#include "Settings.h"
#include "TimeLineClock.h"

#include <cmath>
#include <limits>

namespace
{

const double Pi = 3.141592653589793;
const double Sensitivity = 0.04; // thermocouple, mV per K
const double SapHeat = 4.186;    // J per g per K

enum ErrorCode { None = 0, InvalidFlow = 1, LowFlow = 2 };

// Seconds from the first sample to an hour of the day that holds it: h x 3600
// seconds, truncated to whole seconds, after the start of that day (01:00
// where the clock skips midnight). Kept in floating point, so that an hour
// that is not a number gives an interval that never holds a sample instead of
// an undefined conversion.
double offsetOfHour(const TimeLineClock& clock, const QDateTime& first, double hour)
{
    Days days(clock);
    return (days.startOf(days.holding(first)) - first.toMSecsSinceEpoch()) / 1000.0 +
           std::trunc(hour * 60 * 60);
}

} // namespace

void DataContainer::calculateDynagage()
{
    if (!settings || m_dateTimes.isEmpty())
        return;
    const Settings& s = *settings;
    const int samples = m_dateTimes.size();
    auto channel = [this](int row, int i) {
        return row < dynagageChannels.size() && i < dynagageChannels[row].size()
                   ? dynagageChannels[row][i]
                   : std::numeric_limits<double>::quiet_NaN();
    };
    for (QVector<double>* out :
         {&m_pin, &m_qv, &m_ksh, &m_kshInUse, &m_qr, &m_qf, &m_dT, &m_errorCodes, &dynagageFlow}) {
        out->clear();
        out->reserve(samples);
    }
    double kshInUse = s.dynagageKshInitial, largestFlow = 0.0, sum = 0.0;
    int count = 0;
    // The daily Ksh intervals count from the record's first sample: one
    // that holds all four channels.
    const QVector<double> lacking;
    QVector<const QVector<double>*> channels;
    for (int row = 0; row < 4; ++row)
        channels << (row < dynagageChannels.size() ? &dynagageChannels.at(row) : &lacking);
    const HeldRecord record(channels, samples);
    const QDateTime origin = m_dateTimes[record.isEmpty() ? 0 : record.first()];
    double start = offsetOfHour(m_clock, origin, s.dynagageKshStartHour);
    double stop = offsetOfHour(m_clock, origin, s.dynagageKshStopHour);

    for (int i = 0; i < samples; ++i) {
        const double ah = channel(0, i), bh = channel(1, i), ch = channel(2, i), vin = channel(3, i);
        // A channel the file marks missing leaves this sample out of the
        // daily Ksh mean and without a flow, as if the file did not hold it.
        const bool missing = std::isnan(ah) || std::isnan(bh) || std::isnan(ch) || std::isnan(vin);
        const double r = s.dimensionsType == DimensionsType::FixedForEntireDataset
                             ? s.stemDiameter() * 0.5
                             : s.xylemRadius(m_dateTimes[i]) + s.barkThickness;
        const double area = Pi * r * r; // cm2
        const double pin = vin * vin / s.dynagageR;
        const double qv = s.dynagageKst * area * (bh - ah) / Sensitivity / s.dynagageDx / 10.0;
        const double dT = (ah + bh) / 2.0 / Sensitivity;
        const double qMin = (s.dynagageMinimalFlowPercentage / 100.0) * largestFlow * dT * SapHeat / 3600.0;
        double ksh = (pin - qv - qMin) / ch;
        if (missing)
            ksh = std::numeric_limits<double>::quiet_NaN();
        else if (!std::isfinite(ksh) || ksh < 0.0)
            ksh = 0.0;

        if (!s.dynagageKshFixed && !missing) {
            // The daily mean of Ksh over [start, stop] is in use from the first sample after stop.
            const double t = origin.msecsTo(m_dateTimes[i]) / 1000.0;
            if (start <= t && t <= stop) {
                sum += ksh;
                ++count;
            } else if (t > stop) {
                if (count > 0)
                    kshInUse = sum / count;
                while (start < t) {
                    // An interval set thousands of days before the data moves on
                    // in large steps rather than a day at a time.
                    const double days = std::floor((t - start) / 86400.0) - 1.0;
                    if (days > 1000.0) {
                        start += days * 86400.0;
                        stop += days * 86400.0;
                        continue;
                    }
                    start += 86400.0;
                    stop += 86400.0;
                }
                sum = 0.0;
                count = 0;
            }
        }

        const double qr = ch * kshInUse;
        const double qf = pin - qr - qv;
        double flow = qf / dT / SapHeat * 3600.0;
        int code = None;
        if (!(flow >= 0.0) || std::isinf(flow)) {
            code = InvalidFlow;
            flow = missing ? std::numeric_limits<double>::quiet_NaN() : 0.0;
        } else if (s.dynagageLowFlow && pin * s.dynagageLowFlowPinPercentage / 100.0 > qf &&
                   s.dynagageLowFlowDtThreshold > dT) {
            code = LowFlow;
            flow = 0.0;
        }
        m_pin.append(pin);
        m_qv.append(qv);
        m_ksh.append(ksh);
        // Outside the record no Ksh is in use: the sensor recorded nothing.
        m_kshInUse.append(record.contains(i) ? kshInUse : std::numeric_limits<double>::quiet_NaN());
        m_qr.append(qr);
        m_qf.append(qf);
        m_dT.append(dT);
        // A sample the file marks missing has no flow to judge, and no code.
        m_errorCodes.append(missing ? std::numeric_limits<double>::quiet_NaN() : code);
        dynagageFlow.append(flow);
        largestFlow = std::max(largestFlow, flow);
    }
}
