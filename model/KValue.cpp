#include "KValue.h"

#include <cmath>

KValue::KValue() = default;

KValue::~KValue() = default;

void KValue::init()
{
    type = KValueType::Automatic;
    automaticZeroCrossing = 0;
    manualValue = 0.0;
    regressionLeftMarkerValue = -1e307;
    regressionRightMarkerValue = 1e307;
}

double KValue::kValueInUse() const
{
    if (type == KValueType::Automatic)
        return automatic.kValueAverage;
    if (type == KValueType::FromRegression)
        return regression.kValueAverage;
    return manualValue;
}

bool KValue::kValueOfRows(double* k) const
{
    *k = type == KValueType::Automatic && !automatic.isFit() ? lentAutomatic : kValueInUse();
    return type != KValueType::Automatic || automatic.isFit() || !std::isnan(lentAutomatic);
}

QString KValue::stream()
{
    return "<KValue" + attribute("Type", type) + attribute("ManualValue", manualValue) +
           attribute("RegressionLeftMarkerValue", regressionLeftMarkerValue) +
           attribute("RegressionRightMarkerValue", regressionRightMarkerValue) + ">\n</KValue>\n";
}

bool KValue::parseElement(QString name, QXmlStreamAttributes attributes)
{
    if (name == QLatin1String("KValue")) {
        type = readInt(attributes, "Type");
        manualValue = readDouble(attributes, "ManualValue");
        // A missing marker leaves the regression range unbounded on that side
        // rather than collapsing it at 0.
        regressionLeftMarkerValue = -1e307;
        regressionRightMarkerValue = 1e307;
        readPresent(attributes, "RegressionLeftMarkerValue", &regressionLeftMarkerValue);
        readPresent(attributes, "RegressionRightMarkerValue", &regressionRightMarkerValue);
    }
    return true;
}
