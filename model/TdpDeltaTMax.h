#pragma once

#include "Xml.h"

// How dTmax of one TDP position is found.
namespace TdpDeltaTMaxType
{
enum Value { DailyMaximum = 0, PeriodMaximum = 1, Manual = 2 };
}

// The dTmax setting of one thermal dissipation probe position; held by value,
// one per position, in Settings::tdpDeltaTMaxList.
class TdpDeltaTMax : public Xml
{
public:
    TdpDeltaTMax() = default;
    ~TdpDeltaTMax() override = default;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int type = TdpDeltaTMaxType::DailyMaximum;
    double dailyMaximumStartHour = 0.0; // hour of the day where each daily interval starts
    double manualValue = 0.0;           // mV, used for the whole period when the type is manual
};
