#pragma once

#include "KValueRegression.h"
#include "Xml.h"

#include <limits>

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
    // The K-value the rows of its day are corrected with: the one in use,
    // except that an automatic K-value whose rows gave no fit takes the one
    // the K-value calculation lent it from another day (lentAutomatic).
    // False where there is none: the rows then have no K-value.
    bool kValueOfRows(double* k) const;

    QString stream() override;
    bool parseElement(QString name, QXmlStreamAttributes attributes) override;

    int type = KValueType::Automatic;
    int automaticZeroCrossing = 0;
    double manualValue = 0.0;                  // degrees C
    double regressionLeftMarkerValue = -1e307; // s/a
    double regressionRightMarkerValue = 1e307; // s/a
    KValueRegression regression;
    KValueRegression automatic;
    // The automatic K-value of the nearest day that has one, for a day whose
    // rows gave no fit; not a number where no day has one. Not stored.
    double lentAutomatic = std::numeric_limits<double>::quiet_NaN();
};
