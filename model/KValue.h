#pragma once

#include "KValueRegression.h"
#include "Xml.h"

// Which value is a position's K-value in use.
namespace KValueType
{
enum Value { Automatic = 0, FromRegression = 1, Manual = 2 };
}

// The K-value settings of one measuring position of an HFD sensor (how the
// K-value in use is chosen, the manual value, the regression markers) and the
// two results the K-value calculation computes for it.
class KValue : public Xml
{
public:
    KValue();
    ~KValue() override;

    void init();
    // automatic.kValueAverage for Automatic, regression.kValueAverage for
    // FromRegression, manualValue for any other type.
    double kValueInUse() const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int type = KValueType::Automatic;
    int automaticZeroCrossing = 0;
    double manualValue = 0.0;                  // degrees C
    double regressionLeftMarkerValue = -1e307; // s/a
    double regressionRightMarkerValue = 1e307; // s/a
    KValueRegression regression;
    KValueRegression automatic;
};
