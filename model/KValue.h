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
    // Whether the type in use has a K-value of its own: a manual value, or a
    // fit of its type that could be made (an automatic or "from regression"
    // fit of fewer than two rows, or of rows that all share one s/a, is none).
    bool hasKValue() const;
    // automatic.kValueAverage for Automatic, regression.kValueAverage for
    // FromRegression, manualValue for any other type; not a number where
    // the type has no K-value of its own (see hasKValue).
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
