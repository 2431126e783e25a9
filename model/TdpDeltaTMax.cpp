/*
 * Writes one dTmax setting as an element with three attributes and reads the same attributes back.
 */
#include "TdpDeltaTMax.h"

QString TdpDeltaTMax::stream()
{
    return "<TdpDeltaTMax" + attribute("Type", type) +
           attribute("DailyMaximumStartHour", dailyMaximumStartHour) + attribute("ManualValue", manualValue) +
           ">\n</TdpDeltaTMax>\n";
}

bool TdpDeltaTMax::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("TdpDeltaTMax")) {
        // A missing attribute reads as 0, which for Type is DailyMaximum.
        type = readInt(attributes, "Type");
        dailyMaximumStartHour = readDouble(attributes, "DailyMaximumStartHour");
        manualValue = readDouble(attributes, "ManualValue");
    }
    return true;
}
