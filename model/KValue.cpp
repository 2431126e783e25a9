/*
 * Chooses the K-value in use from the automatic fit, the regression fit or the manual value, and
 * stores the settings behind that choice as XML. hasKValue decides whether the chosen source is
 * usable, and kValueInUse relies on it before reading the same source.
 */
#include "KValue.h"

#include <cmath>
#include <limits>

KValue::KValue() = default;

KValue::~KValue() = default;

// Resets the settings and the zero crossing; the two fit results keep their contents.
void KValue::init()
{
    type = KValueType::Automatic;
    automaticZeroCrossing = 0;
    manualValue = 0.0;
    regressionLeftMarkerValue = -1e307;
    regressionRightMarkerValue = 1e307;
}

bool KValue::hasKValue() const
{
    // Both tests matter: a default record counts as fitted, and a fitted one may still hold a
    // non-finite average.
    if (type == KValueType::Automatic)
        return automatic.isFit() && std::isfinite(automatic.kValueAverage);
    if (type == KValueType::FromRegression)
        return regression.isFit() && std::isfinite(regression.kValueAverage);
    return std::isfinite(manualValue);
}

double KValue::kValueInUse() const
{
    // Callers that skip hasKValue get NaN, which spreads through their arithmetic instead of
    // passing for a real 0.
    if (!hasKValue())
        return std::numeric_limits<double>::quiet_NaN();
    if (type == KValueType::Automatic)
        return automatic.kValueAverage;
    if (type == KValueType::FromRegression)
        return regression.kValueAverage;
    return manualValue;
}

QString KValue::stream()
{
    // The fits and the zero crossing are not written, so a loaded K-value needs its calculation
    // run again.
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
